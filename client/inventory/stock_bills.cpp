/*
 * Supplies the non-visual half of a loss, surplus or transfer bill: its texts, its packets, its
 * checks and the part query of the line dialog. Callers pass the kind and a filled header; nothing
 * is kept between calls but the constant texts. saveRefusal belongs before headerPacket, which
 * copies the header as it stands and tests nothing. For the line dialog, linePartSql gives the
 * query whose result row editPriceOptions then reads by field name.
 */
#include "inventory/stock_bills.h"

#include "pickers/picked_lines.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace inventory {

// The three text sets are built on the first call and live until the program ends, so the returned
// reference may be kept.
const StockBillTexts &textsOf(StockBillKind kind)
{
    static const StockBillTexts loss{u"F_Bsd"_s,
                                     u"报损单"_s,
                                     u"商品报损"_s,
                                     u"报损仓库："_s,
                                     u"请选择报损仓库！"_s,
                                     u"报损单价："_s,
                                     u"有商品正在进行报损是否确认要退出?"_s,
                                     u"bsd.xml"_s};
    static const StockBillTexts surplus{u"F_Byd"_s,
                                        u"报溢单"_s,
                                        u"商品报溢"_s,
                                        u"报溢仓库："_s,
                                        u"请选择报溢仓库！"_s,
                                        u"报溢单价："_s,
                                        u"有商品正在进行报溢是否确认要退出?"_s,
                                        u"byd.xml"_s};
    // The trailing false turns `designable` off for the transfer; the other two sets leave it at
    // its default of true.
    static const StockBillTexts transfer{u"F_KC_Change"_s,
                                         u"库存调拔"_s,
                                         u"仓库调拨"_s,
                                         u"发货仓库："_s,
                                         u"请选择发货仓库！"_s,
                                         u"调拨单价："_s,
                                         u"有商品正在进行调拔是否确认要退出?"_s,
                                         u"dbd.xml"_s,
                                         false};
    switch (kind) {
    case StockBillKind::Loss:
        return loss;
    case StockBillKind::Surplus:
        return surplus;
    // Leaves the switch for the return below it, so the function ends in a return on every path.
    case StockBillKind::Transfer:
        break;
    }
    return transfer;
}

QList<FieldDef> billLineFields()
{
    return pickers::billLineFields();
}

// 5 March 2024 with 9:07 gives "2024-03-05 09:07". An invalid date or time contributes an empty
// text, and the blank between them stays.
QString billDateText(const QDate &date, const QTime &clock)
{
    return date.toString(u"yyyy-MM-dd"_s) + u' ' + clock.toString(u"hh:mm"_s);
}

DataPacket headerPacket(StockBillKind kind, const StockBillHeader &h)
{
    const bool transfer = kind == StockBillKind::Transfer;
    QList<FieldDef> fields = pickers::settledHeaderFields(transfer ? u"ghs_id"_s : u"Ghs_id"_s);
    // Appended last because column 19 below is meant to be this field, which holds while
    // settledHeaderFields returns nineteen fields. A change to that list shifts the column numbers
    // used here.
    fields.append({transfer ? u"ckmc1"_s : u"TH_ID"_s, FieldType::String, transfer ? 50 : 20});
    DataPacket packet(fields);
    const int row = packet.appendRow();
    for (int column : {0, 1, 5, 10, 18}) {
        packet.setText(row, column, QString());
    }
    packet.setText(row, 2, billDateText(h.date, h.clock));
    packet.setText(row, 3, h.warehouse);
    packet.setText(row, 4, h.handler);
    packet.setText(row, 6, h.remark);
    packet.setText(row, 7, h.operatorName);
    packet.setText(row, 8, h.branchId);
    packet.setText(row, 9, h.operatorId);
    for (int column : {11, 12, 13, 14}) {
        packet.setNumber(row, column, 0);
    }
    packet.setBoolean(row, 15, false);
    // A loss or surplus bill sends this field empty, even if the header carries a receiving
    // warehouse.
    packet.setText(row, 19, transfer ? h.receivingWarehouse : QString());
    return packet;
}

BillRefusal saveRefusal(StockBillKind kind, int lineCount, const StockBillHeader &h)
{
    if (lineCount == 0) {
        return {u"请选择商品信息！"_s, BillFocus::Lines};
    }
    if (h.warehouse.isEmpty()) {
        return {textsOf(kind).missingWarehouse, BillFocus::Warehouse};
    }
    if (kind == StockBillKind::Transfer) {
        if (h.receivingWarehouse.isEmpty()) {
            return {u"请选择收货仓库！"_s, BillFocus::ReceivingWarehouse};
        }
        // Both names are known to be filled here, so two empty boxes are reported as a missing
        // warehouse and not as equal ones.
        if (h.receivingWarehouse == h.warehouse) {
            return {u"发货仓库与收货仓库不能相同！"_s, BillFocus::ReceivingWarehouse};
        }
    }
    if (h.handler.isEmpty()) {
        return {u"请选择经办人！"_s, BillFocus::Handler};
    }
    return {};
}

QString linePartSql(const QString &partId)
{
    return u"SELECT P_RetailPrice, P_A_RetailPrice, P_A_Unit, Unit_Connec_BZ, P_Tm, P_Tm1, P_Unit, P_TradePrice1, "
           "P_TradePrice2, P_TradePrice3 FROM PartBasic WHERE P_ID = %1"_s.arg(sql::quoted(partId));
}

QList<master_data::PriceOption> editPriceOptions(ClientDataSet &part)
{
    // An amount that Currency cannot take becomes zero, so the dialog still gets its four options.
    const auto price = [&part](QStringView field) {
        return Currency::fromDouble(part.FieldByName(field).asFloat()).value_or(Currency());
    };
    return {
        {u"批发价格1："_s, price(u"P_TradePrice1")},
        {u"批发价格2："_s, price(u"P_TradePrice2")},
        {u"批发价格3："_s, price(u"P_TradePrice3")},
        {u"零售价格："_s, price(u"P_RetailPrice")},
    };
}

} // namespace inventory
