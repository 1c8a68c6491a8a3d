// The loss, surplus and transfer bills as their shared entry screen composes them: the texts that
// differ by kind, the line and header packets, the checks before a save in their order and the
// part prices of the line dialog. No widgets.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <client_dataset.h>
#include <data_packet.h>
#include <master_data/line_entry.h>

namespace inventory {

enum class StockBillKind { Loss, Surplus, Transfer };

// What differs between the three bills, as captions, names and messages.
struct StockBillTexts
{
    QString formName;         // "F_Bsd": settings and grid-layout section
    QString caption;          // "报损单"
    QString titleStrip;       // "商品报损"
    QString warehouseLabel;   // "报损仓库："
    QString missingWarehouse; // "请选择报损仓库！"
    QString priceCaption;     // "报损单价："
    QString closeQuestion;    // "有商品正在进行报损是否确认要退出?"
    QString templateFile;     // "bsd.xml"; designed from the screen unless `designable` is false
    bool designable = true;
};
const StockBillTexts &textsOf(StockBillKind kind);

// The seventeen fields of a bill's lines, in the order the server reads them.
QList<FieldDef> billLineFields();

// The header of the bill as the screen shows it.
struct StockBillHeader
{
    QDate date;
    QTime clock;                // the time of the save
    QString warehouse;          // the sending warehouse of a transfer
    QString receivingWarehouse; // a transfer's
    QString handler;
    QString remark;
    QString operatorName, operatorId, branchId;
};
// "yyyy-mm-dd hh:mm": the date of the picker with the clock time of the save.
QString billDateText(const QDate &date, const QTime &clock);
DataPacket headerPacket(StockBillKind kind, const StockBillHeader &header);

// Which control a refusal sends the focus to.
enum class BillFocus { None, Lines, Warehouse, ReceivingWarehouse, Handler };
struct BillRefusal
{
    QString text; // empty: the bill may be saved
    BillFocus focus = BillFocus::None;
};
// The checks before a save, first failure only: lines, warehouse(s), equal warehouses of a
// transfer, handler.
BillRefusal saveRefusal(StockBillKind kind, int lineCount, const StockBillHeader &header);

// The prices and units of a line's part for the line dialog: trade prices 1–3 and the retail price.
QString linePartSql(const QString &partId);
QList<master_data::PriceOption> editPriceOptions(ClientDataSet &part);

} // namespace inventory
