// Inventory: opening stock, loss, surplus and transfer bills, stocktaking sheets and month-end
// closings, posted through the posting core.
#include "errors.h"
#include "method_table.h"
#include "posting/month_end.h"
#include "posting/opening_stock.h"
#include "posting/packet_row.h"
#include "posting/stock_bill.h"
#include "posting/stocktaking.h"
#include "rightful_write.h"

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

// Inventory rights (group 5): 1 transfer, 2 loss, 3 surplus, 4 stocktaking sheets, 5 posting a
// stocktaking, 15 month-end closing; opening stock is setup position 25.
constexpr Right transfer{5, 1};
constexpr Right loss{5, 2};
constexpr Right surplus{5, 3};
constexpr Right stocktakingSheets{5, 4};
constexpr Right postStocktaking{5, 5};
constexpr Right monthEnd{5, 15};
constexpr Right openingStock{1, 25};

// Widths are compared with QString::size(), so they count UTF-16 code units, not bytes; a Chinese
// character in the basic plane counts as one.
constexpr int idWidth = 50;
constexpr int monthWidth = 7;
constexpr int sheetIdWidth = 20;

// Shared path of the loss, surplus and transfer bills, which differ only in the rules and the
// right passed in. The right is checked before the packets are parsed, and parsing and the
// operator name are settled before the write transaction starts, so a bill that cannot be read
// never opens one. The number is returned after the commit, so a throw on the way leaves the
// caller's djid unassigned.
QString saveStockBill(MethodContext &ctx, const posting::StockBillRules &rules, Right right, const DataPacket &lines,
                      const DataPacket &header)
{
    requireRights(ctx, {right});
    posting::Bill bill = posting::readBill(lines, header);
    bill.header.operatorName = sessionOperator(ctx, bill.header.operatorName);
    db::Transaction &tx = ctx.beginWrite();
    const QString number = posting::postStockBill(tx, rules, bill, ctx.now());
    tx.commit();
    return number;
}

// Trims first and measures afterwards, so surrounding blanks never count: with width 7, seven
// characters between spaces pass and eight throw BadParameters. An empty or all-blank value passes
// as an empty string. The text in what names the field in the message and must be zero-terminated,
// as fromUtf16 gets no length.
QString boundedText(const QString &value, int width, const char16_t *what)
{
    const QString trimmed = value.trimmed();
    if (trimmed.size() > width) {
        throw BadParameters(u"%1超过 %2 个字符"_s.arg(QString::fromUtf16(what)).arg(width));
    }
    return trimmed;
}

// Returns 0 and leaves Result_Str untouched; failures leave by exception, which skips the commit.
int Spxx_Qcjz(MethodContext &ctx, QString &Result_Str, const DataPacket &v0)
{
    requireRights(ctx, {openingStock});
    const posting::PacketRow row = posting::PacketRow::onlyRow(v0, u"期初建账数据包");
    posting::OpeningStock entry;
    entry.warehouse = row.text(u"W_Name", idWidth, posting::Need::Required);
    entry.partId = row.text(u"P_id", idWidth, posting::Need::Required);
    entry.unitCost = row.money(u"Part_CB", posting::Need::Required);
    entry.quantity = row.number(u"Part_Sl", posting::Need::Required);
    entry.operatorName = sessionOperator(ctx, row.text(u"u_name", idWidth));
    entry.unit = row.text(u"P_unit", idWidth);
    // The barcode shares the 20-character limit of the sheet number, so changing sheetIdWidth
    // changes this field too.
    entry.barcode = row.text(u"P_tm", sheetIdWidth);
    entry.branchId = row.text(u"Chain_ID", idWidth);
    db::Transaction &tx = ctx.beginWrite();
    posting::postOpeningStock(tx, entry, ctx.now());
    tx.commit();
    return 0;
}

// The rules and the right must be changed as a pair: they alone make this a loss bill rather than
// a surplus or transfer.
int Save_KcBs(MethodContext &ctx, QString &Result_Str, QString &djid, const DataPacket &v1, const DataPacket &v2)
{
    djid = saveStockBill(ctx, posting::lossBill, loss, v1, v2);
    return 0;
}

int Save_KcBy(MethodContext &ctx, QString &Result_Str, QString &djid, const DataPacket &v1, const DataPacket &v2)
{
    djid = saveStockBill(ctx, posting::surplusBill, surplus, v1, v2);
    return 0;
}

int Save_KcDb(MethodContext &ctx, QString &Result_Str, QString &djid, const DataPacket &v1, const DataPacket &v2)
{
    djid = saveStockBill(ctx, posting::transferBill, transfer, v1, v2);
    return 0;
}

// Stores a sheet under the sheet-keeping right; posting it goes through Save_KcPd, which asks for
// a separate right and uses a different reader.
int Update_Kcpd_Temp(MethodContext &ctx, QString &Result_Str, const DataPacket &v1, const DataPacket &v2)
{
    requireRights(ctx, {stocktakingSheets});
    posting::Sheet sheet = posting::readOpenSheet(v1, v2);
    sheet.operatorName = sessionOperator(ctx, sheet.operatorName);
    db::Transaction &tx = ctx.beginWrite();
    posting::saveOpenSheet(tx, sheet, ctx.now());
    tx.commit();
    return 0;
}

// The sheet number travels in the header's DD_ID, so that the sheet is posted once.
int Save_KcPd(MethodContext &ctx, QString &Result_Str, QString &djid, const DataPacket &v1, const DataPacket &v2)
{
    requireRights(ctx, {postStocktaking});
    posting::Sheet sheet = posting::readPostedSheet(v1, v2);
    sheet.operatorName = sessionOperator(ctx, sheet.operatorName);
    db::Transaction &tx = ctx.beginWrite();
    // djid is filled before the commit, so it stands for a posted sheet only once the method has
    // returned 0.
    djid = posting::postSheet(tx, sheet, ctx.now());
    tx.commit();
    return 0;
}

int Delete_Kcpd_Temp(MethodContext &ctx, QString &Result_Str, const QString &PD_ID)
{
    // The length check comes first, so an overlong number is rejected before the session is looked
    // at or a transaction begun.
    const QString sheetId = boundedText(PD_ID, sheetIdWidth, u"盘点单号");
    ctx.requireSession();
    db::Transaction &tx = beginWriteUnder(ctx, {stocktakingSheets});
    posting::deleteOpenSheet(tx, sheetId);
    tx.commit();
    return 0;
}

int Update_Yj(MethodContext &ctx, QString &Result_Str, const QString &Yf, const QString &Ksrq, const QString &Jzrq,
              const QString &U_Name)
{
    // Braced initialisers run left to right, so the month is checked before the operator name, and
    // both before the write transaction. QDate::fromString does not throw: text that is no real
    // date, such as 2023-02-30, becomes an invalid QDate and reaches closeMonth that way.
    const posting::ClosingRequest request{
        boundedText(Yf, monthWidth, u"月结月份"),
        QDate::fromString(Ksrq.trimmed(), u"yyyy-MM-dd"_s),
        QDate::fromString(Jzrq.trimmed(), u"yyyy-MM-dd"_s),
        sessionOperator(ctx, boundedText(U_Name, idWidth, u"操作员")),
        ctx.now(),
    };
    db::Transaction &tx = beginWriteUnder(ctx, {monthEnd});
    posting::closeMonth(tx, request);
    tx.commit();
    return 0;
}

int Delete_Yj(MethodContext &ctx, QString &Result_Str, const QString &Yf)
{
    // Only the length is checked here, not the form of the month.
    const QString month = boundedText(Yf, monthWidth, u"月结月份");
    ctx.requireSession();
    db::Transaction &tx = beginWriteUnder(ctx, {monthEnd});
    posting::deleteLatestClosing(tx, month);
    tx.commit();
    return 0;
}

} // namespace

// The methods sit in an unnamed namespace, so this table is how code elsewhere reaches them; the
// strings are the lookup names and need not follow a renamed function.
void addInventoryMethods(MethodTable &table)
{
    table.add("Spxx_Qcjz", Spxx_Qcjz);
    table.add("Save_KcBs", Save_KcBs);
    table.add("Save_KcBy", Save_KcBy);
    table.add("Save_KcDb", Save_KcDb);
    table.add("Update_Kcpd_Temp", Update_Kcpd_Temp);
    table.add("Save_KcPd", Save_KcPd);
    table.add("Delete_Kcpd_Temp", Delete_Kcpd_Temp);
    table.add("Update_Yj", Update_Yj);
    table.add("Delete_Yj", Delete_Yj);
}

} // namespace methods
