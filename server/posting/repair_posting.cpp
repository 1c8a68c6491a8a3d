/*
 * Saves a quick repair order either as a settled bill or as an open temporary sheet. For a bill,
 * postRepairBill checks first, books bought-in parts as goods receipts, lets postBill write the
 * sale and give it a number, and then adds under that number the vehicle fields, service lines,
 * commissions and the quotation's state. For a sheet, keepRepairSheet takes a number and
 * writeRepairSheet stores the order in TempSheet and Temp_Ygtc. Everything runs in the caller's
 * transaction, so undoing a save refused halfway is left to the caller's rollback.
 */
#include "repair_posting.h"

#include "balances.h"
#include "bill_posting.h"
#include "errors.h"
#include "stored_values.h"
#include "temp_sheet.h"

#include <QHash>
#include <QSqlQuery>
#include <bill_kind.h>
#include <money_rules.h>

using namespace Qt::Literals::StringLiterals;

namespace posting {

namespace {

constexpr int staffListWidth = 50; // StockChange.Personnel_Name_wx; the commission rows keep every name
constexpr int creditAsks = 0;      // Sys_Setup.Setup_Xyed: the screen asked and the operator went on
constexpr int creditRefuses = 1;

// An empty date or time is stored as '' (the columns' default).
QString timeText(const QDateTime &time)
{
    return time.isValid() ? storedDateTime(time) : QString();
}

QString dayText(const QDate &day)
{
    return day.isValid() ? day.toString(u"yyyy-MM-dd"_s) : QString();
}

const QString fixedAmount = u"按固定金额"_s;

// The temporary bill the order completes must be an open repair bill; its quotation is the one the
// order settles when the packet names none.
QString quotationBehind(db::SqlRunner &tx, const RepairHeader &h)
{
    if (h.bill.replacedId.isEmpty()) {
        return h.quotationId;
    }
    QSqlQuery q = tx.exec(u"SELECT zt, DD_ID FROM TempSheet WHERE id = ? LIMIT 1"_s, {h.bill.replacedId});
    if (q.next() && q.value(0).toInt() != int(bills::TempSheetKind::QuickRepair)) {
        throw Refusal(u"单据[%1]不是临时维修单！"_s.arg(h.bill.replacedId));
    }
    // The packet's quotation wins over the sheet's DD_ID. isValid() is true only when next() above
    // found the row, which keeps value() from reading without a record.
    return h.quotationId.isEmpty() && q.isValid() ? q.value(1).toString() : h.quotationId;
}

} // namespace

void checkTransfers(const QList<RepairPartLine> &parts)
{
    for (const RepairPartLine &p : parts) {
        if (!p.transfer) {
            continue;
        }
        const Transfer &t = *p.transfer;
        if (t.quantity <= 0 || t.unitCost < Currency()) {
            throw Refusal(u"调货配件[%1]的调入数量必须大于0，进货单价不能为负数！"_s.arg(p.line.partId));
        }
        // A line may not sell more than was bought for it: 3 out of 2 is refused, while 2 out of 5
        // passes and 3 are left over. Both sides go through quantityUnits so that they are
        // compared on the same scale.
        if (money::quantityUnits(p.line.quantity) > money::quantityUnits(t.quantity)) {
            throw Refusal(u"调货配件[%1]的出库数量[%2]超过调入数量[%3]！"_s.arg(p.line.partId)
                              .arg(p.line.quantity)
                              .arg(t.quantity));
        }
        if (!t.onAccount && t.account.isEmpty()) {
            throw Refusal(u"调货配件[%1]没有选择付款方式！"_s.arg(p.line.partId));
        }
    }
}

namespace {

// "50", "50.5": the limit as the screen writes it.
QString plainAmount(Currency amount)
{
    // 50.0000 loses its zeros, then the point, and ends as 50; 50.5000 ends as 50.5. The point
    // stops the loop, so the zeros of 100 stay.
    QString text = amount.toString(4);
    while (text.endsWith(u'0')) {
        text.chop(1);
    }
    if (text.endsWith(u'.')) {
        text.chop(1);
    }
    return text;
}

// A customer's debt beyond the credit limit is kept only when the shop lets the operator decide.
void checkCredit(db::SqlRunner &tx, const BillHeader &h)
{
    // What this bill leaves unpaid: due 500, paid 200, discount 20 and prepayment 80 leave 200.
    // Members and bills without a debt skip the limit.
    const Currency debt = h.due - h.paid - h.discount - h.prepaymentUsed;
    if (h.counterparty != bills::Counterparty::Customer || debt <= Currency()) {
        return;
    }
    QSqlQuery q = tx.exec(u"SELECT C_Money, C_Xyed FROM CustomerBasic WHERE C_ID = ?"_s, {h.counterpartyId});
    if (!q.next()) {
        return; // postBill refuses the unknown customer
    }
    const Currency limit = storedMoney(q.value(1));
    // A limit of 0 or less means no limit. Reaching the limit already counts: a balance of 800
    // plus a debt of 200 against 1000 goes on to the setting, while a debt of 199 returns. A
    // prepayment is a negative balance and so gives more room.
    if (limit <= Currency() || storedMoney(q.value(0)) + debt < limit) {
        return;
    }
    const int setting = tx.scalar(u"SELECT Setup_Xyed FROM Sys_Setup"_s).toInt();
    if (setting == creditAsks) {
        return;
    }
    if (setting == creditRefuses) {
        throw Refusal(u"欠款金额已经达到该客户的信用额度[%1]元，该单据不能保存。"_s.arg(plainAmount(limit)));
    }
    throw Refusal(u"信用额度处理方式设置不正确，该单据不能保存。"_s);
}

} // namespace

// p.transfer must be set, as it is dereferenced without a test. Each call posts a goods receipt of
// its own with a single line, so two parts from one supplier make two receipts.
void receiveTransfer(db::SqlRunner &tx, const BillHeader &h, const RepairPartLine &p, const QDateTime &now)
{
    const Transfer &t = *p.transfer;
    Bill receipt;
    BillHeader &r = receipt.header;
    r.counterpartyId = t.supplierId;
    r.counterpartyName = t.supplierName;
    r.date = h.date;
    r.warehouse = p.line.warehouse;
    r.handler = h.handler;
    r.operatorName = h.operatorName;
    r.branchId = h.branchId;
    r.remark = u"快修单调货"_s;
    // 3 bought at 40 make 120 due. On account nothing is paid and the 120 stay a debt to the
    // supplier; otherwise all 120 are paid from t.account.
    r.due = money::lineTotal(t.unitCost, 1, t.quantity);
    r.paid = t.onAccount ? Currency() : r.due;
    r.paymentMethod = t.onAccount ? QString() : t.account;
    BillLine line;
    line.partId = p.line.partId;
    line.partName = p.line.partName;
    line.unit = p.line.unit;
    line.unitPrice = t.unitCost;
    line.quantity = t.quantity;
    // The same warehouse as the sale line, so that the part comes in where the sale takes it out.
    line.warehouse = p.line.warehouse;
    receipt.lines << line;
    postBill(tx, goodsReceipt, receipt, now);
}

namespace {

void writeRepairHeader(db::SqlRunner &tx, const QString &number, const RepairBill &bill)
{
    const RepairHeader &h = bill.header;
    const RepairVehicle &v = h.vehicle;
    tx.execLater(
        u"UPDATE PJ_CK SET CarNO = ?, CType = ?, Car_Ys = ?, Linkman = ?, Tel = ?, wxlb = ?, Begin_Date_Time = ?, "
        "End_Date_Time = ?, yl = ?, lcs = ?, next_by = ?, Next_Lc = ?, sxr_Tel = ?, gzms = ?, fdjh = ?, cjh = ?, "
        "Bxgs = ?, Bxgs_Dsy = ?, Glf = ?, Sjje = ?, Other_je = ?, pj_je = ?, wx_je = ?, Wx_Jdy = ?, "
        "HK_Date_Time = ?, Quotations_ID = ? WHERE id = ?"_s,
        {v.plate,
         v.brandAndModel,
         v.colour,
         v.linkman,
         v.phone,
         v.category,
         timeText(v.begin),
         timeText(v.end),
         v.fuel,
         v.mileage,
         dayText(v.nextService),
         v.nextMileage,
         v.senderPhone,
         v.fault,
         v.engineNo,
         v.vin,
         v.insurer,
         v.assessor,
         bound(h.fee),
         bound(h.tax),
         bound(h.otherCharges),
         bound(h.partsTotal),
         bound(h.labourTotal),
         v.receptionist,
         dayText(h.repaymentDate),
         h.quotationId,
         number});
    // Reaches the part rows postBill wrote under this number; the service rows are written later
    // and carry the plate themselves.
    tx.execLater(u"UPDATE StockChange SET Car_NO = ? WHERE id = ?"_s, {v.plate, number});
}

void writeServiceLines(db::SqlRunner &tx, const QString &number, const RepairBill &bill, const QDateTime &now)
{
    const BillHeader &h = bill.header.bill;
    QHash<qint64, Currency> commissionOf;
    for (const StaffCommission &c : bill.commissions) {
        // Two staff members with 30 and 20 on key 7 give that line a tcje of 50.
        commissionOf[c.key] += c.amount;
    }
    const QHash<qint64, QString> staffOf = staffListsOf(bill.commissions);
    for (const ServiceLine &s : bill.services) {
        // Service rows stand beside the part rows with wx_zt 1, no warehouse and 0 for cost and
        // stock, as labour moves no stock (posting.h invariant 1). tc_id holds the line key, by
        // which the rows of Items_Ygtc are matched to their service.
        tx.execLater(
            u"INSERT INTO StockChange (id, zt, ztsm, wx_zt, Date_Time, jrrq, P_ID, sl, Unit_SL, dj, dzl, cb, "
            "KC_sl, W_Name, DW_ID, DW_Name, KhHyZt, Personnel_Name, Personnel_Name_wx, U_Name, Settlement, bz, "
            "Chain_ID, Car_NO, TempSpxx_Kc_SP, LldYjzt, tc_id, tcje) "
            "VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, 0, 0, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?)"_s,
            {number,
             int(bills::LedgerKind::RepairSale),
             bills::ledgerKindText(bills::LedgerKind::RepairSale),
             storedDateTime(h.date),
             storedDateTime(now),
             s.itemId,
             storedQuantity(s.quantity),
             storedQuantity(s.quantity),
             bound(s.unitPrice),
             s.discountRate,
             h.counterpartyId,
             h.counterpartyName,
             int(h.counterparty),
             h.handler,
             staffOf.value(s.key).left(staffListWidth),
             h.operatorName,
             h.paymentMethod,
             s.remark,
             h.branchId,
             bill.header.vehicle.plate,
             s.key,
             bound(commissionOf.value(s.key))});
    }
}

void writeCommissions(db::SqlRunner &tx, const QString &number, const RepairBill &bill)
{
    // Commissions an earlier reverse settlement kept under the temporary bill are this bill's now.
    if (!bill.header.bill.replacedId.isEmpty()) {
        tx.execLater(u"DELETE FROM Items_Ygtc WHERE djid = ?"_s, {bill.header.bill.replacedId});
    }
    // An empty kind is stored as a fixed amount.
    for (const StaffCommission &c : bill.commissions) {
        tx.execLater(
            u"INSERT INTO Items_Ygtc (djid, tc_id, ygid, ygmc, tcje, tczt, tcbl, bz) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {number, c.key, c.staffId, c.staffName, bound(c.amount), c.kind.isEmpty() ? fixedAmount : c.kind, c.rate,
             c.remark});
    }
}

void settleQuotation(db::SqlRunner &tx, const QString &quotation, const QString &number)
{
    if (quotation.isEmpty()) {
        return;
    }
    // Throws if the quotation was settled before, which keeps it from being billed twice. Wxdid
    // below then names the bill that settled it.
    advanceQuotation(tx, quotation, JobState::Settled);
    tx.execLater(u"UPDATE Quotations SET Wxdid = ? WHERE id = ?"_s, {number, quotation});
}

// The vehicle of exactly this plate (trimmed, any case) and owner.
void noteVehicle(db::SqlRunner &tx, const RepairBill &bill)
{
    const RepairVehicle &v = bill.header.vehicle;
    if (v.plate.isEmpty()) {
        return;
    }
    // Customers and members are matched in different columns. Only this fixed column name goes
    // into the SQL text; the values are bound.
    const QString owner = bill.header.bill.counterparty == bills::Counterparty::Member ? u"M_ID"_s : u"C_ID"_s;
    tx.execLater(
        u"UPDATE C_CarBasic SET c_lcs = ?, c_yl = ? WHERE lower(trim(C_CarNO)) = lower(?) AND %1 = ?"_s.arg(owner),
        {v.mileage, v.fuel, v.plate, bill.header.bill.counterpartyId});
}

} // namespace

// The order of steps matters. The checks on lines, transfers and credit come before the first
// write. The receipts come before the sale, so that bought-in parts are in stock when postBill
// takes them out. The repair writes follow postBill because they need its number. The quotation is
// advanced last but one, and a refusal there must still undo the receipts and the sale, so the
// caller may not commit after it.
QString postRepairBill(db::SqlRunner &tx, const RepairBill &bill, const QDateTime &now)
{
    checkRepairLines(bill);
    checkTransfers(bill.parts);
    checkCredit(tx, bill.header.bill);
    const QString quotation = quotationBehind(tx, bill.header);
    for (const RepairPartLine &p : bill.parts) {
        if (p.transfer) {
            receiveTransfer(tx, bill.header.bill, p, now);
        }
    }
    Bill sale;
    sale.header = bill.header.bill;
    for (const RepairPartLine &p : bill.parts) {
        sale.lines << p.line;
    }
    const QString number = postBill(tx, repairBill, sale, now);
    writeRepairHeader(tx, number, bill);
    writeServiceLines(tx, number, bill, now);
    writeCommissions(tx, number, bill);
    settleQuotation(tx, quotation, number);
    noteVehicle(tx, bill);
    return number;
}

// Keeps the order open without posting it: the lines must be consistent, but credit, transfers and
// the quotation's state are tested only by postRepairBill. takeSheetNumber is given replacedId,
// the sheet this save replaces.
QString keepRepairSheet(db::SqlRunner &tx, const RepairBill &bill, const QDateTime &now)
{
    checkRepairLines(bill);
    const BillHeader &b = bill.header.bill;
    const QString number = takeSheetNumber(tx, b.replacedId, bills::TempSheetKind::QuickRepair,
                                           bills::BillKind::TemporaryBill, now.date());
    writeRepairSheet(tx, number, bill, now);
    return number;
}

// The number must already be taken. The vehicle update near the end goes by id, so it has to
// follow the part and service inserts to reach all their rows.
void writeRepairSheet(db::SqlRunner &tx, const QString &number, const RepairBill &bill, const QDateTime &now)
{
    const RepairHeader &rh = bill.header;
    const BillHeader &b = rh.bill;
    // The commissions are inserted afresh below; rows of an earlier save under this number would
    // otherwise be doubled.
    tx.exec(u"DELETE FROM Temp_Ygtc WHERE djid = ?"_s, {number});
    TempSheetHeader h;
    h.kind = bills::TempSheetKind::QuickRepair;
    h.counterpartyId = b.counterpartyId;
    h.counterpartyName = b.counterpartyName;
    h.counterpartyKind = int(b.counterparty);
    h.date = b.date;
    h.handler = b.handler;
    h.account = b.paymentMethod;
    h.remark = b.remark;
    h.operatorName = b.operatorName;
    h.branchId = b.branchId;
    h.linkedId = rh.quotationId;
    h.deposit = b.due;
    QList<BillLine> parts;
    for (const RepairPartLine &p : bill.parts) {
        parts << p.line;
    }
    writeTempSheet(tx, number, h, parts, now);
    for (const ServiceLine &s : bill.services) {
        // The header fields are repeated on each service row. wx_zt 1 marks it as a service and
        // Tc_ID keeps its line key for the commissions; zje is worked out again, not taken from
        // the packet.
        tx.exec(u"INSERT INTO TempSheet (id, zt, SaveZT, Provide_id, Provide_Name, KhHyZt, Date_Time, Temp_DateTime, "
                "W_Name, Personnel_Name, Settlement, dj_bz, U_Name, Chain_ID, DD_ID, yfje, P_ID, wx_zt, Tc_ID, dj, sl, "
                "dzl, zje, bz, Kc_SP, TempSpxx_Kc_SP) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, 1, 0)"_s,
                {number,
                 int(h.kind),
                 bills::tempSheetOpen,
                 h.counterpartyId,
                 h.counterpartyName,
                 h.counterpartyKind,
                 storedDateTime(h.date),
                 storedDateTime(now),
                 h.handler,
                 h.account,
                 h.remark,
                 h.operatorName,
                 h.branchId,
                 h.linkedId,
                 bound(h.deposit),
                 s.itemId,
                 s.key,
                 bound(s.unitPrice),
                 storedQuantity(s.quantity),
                 s.discountRate,
                 bound(money::lineTotal(s.unitPrice, s.discountRate, s.quantity)),
                 s.remark});
    }
    const RepairVehicle &v = rh.vehicle;
    tx.exec(u"UPDATE TempSheet SET CarNO = ?, Temp_Lxr = ?, Temp_Lxdh = ?, Begin_Date_Time = ?, End_Date_Time = ?, "
            "yl = ?, lcs = ?, wxlb = ?, gzms = ?, fdjh = ?, cjh = ?, sxr_Tel = ?, CarType = ?, Other_je = ?, Glf = ?, "
            "Sjje = ?, Glf_Bl = ?, Sjje_Bl = ?, Wx_Jdy = ?, Car_Ys = ?, Bxgs = ?, Bxgs_Dsy = ?, Next_by = ?, "
            "Next_Lc = ?, HK_Date_Time = ? WHERE id = ?"_s,
            {v.plate,
             v.linkman,
             v.phone,
             timeText(v.begin),
             timeText(v.end),
             v.fuel,
             v.mileage,
             v.category,
             v.fault,
             v.engineNo,
             v.vin,
             v.senderPhone,
             v.brandAndModel,
             bound(rh.otherCharges),
             bound(rh.fee),
             bound(rh.tax),
             rh.feeRate,
             rh.taxRate,
             v.receptionist,
             v.colour,
             v.insurer,
             v.assessor,
             dayText(v.nextService),
             v.nextMileage,
             dayText(rh.repaymentDate),
             number});
    // The kind is kept as it came, even when empty; writeCommissions fills in the default on
    // settlement.
    for (const StaffCommission &c : bill.commissions) {
        tx.exec(u"INSERT INTO Temp_Ygtc (djid, Tc_ID, ygid, ygmc, tcje, mcjm, R_Expense, R_FetchMoney, R_BZ, tczt, "
                "tcbl, bz) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {number, c.key, c.staffId, c.staffName, bound(c.amount), c.code, bound(c.expense), bound(c.fetchMoney),
                 c.itemRemark, c.kind, c.rate, c.remark});
    }
}

void deleteRepairSheetCommissions(db::SqlRunner &tx, const QString &sheetId)
{
    tx.exec(u"DELETE FROM Temp_Ygtc WHERE djid = ?"_s, {sheetId});
    // Items_Ygtc also holds the commissions of settled bills under their own numbers, so its rows
    // go only when no PJ_CK bill has this id.
    tx.exec(u"DELETE FROM Items_Ygtc WHERE djid = ? AND NOT EXISTS (SELECT 1 FROM PJ_CK WHERE id = ?)"_s,
            {sheetId, sheetId});
}

// SQLite has no FOR UPDATE clause, and its writers already run one after another (posting.h,
// LOCKING), so the suffix is empty there.
QString rowLock(db::SqlRunner &tx)
{
    return tx.backend() == db::Backend::PostgreSQL ? u" FOR UPDATE"_s : QString();
}

// Moves a quotation forward, never back: a state at or beyond the requested one is left alone. On
// PostgreSQL the row lock holds from the read through the update, so two bills cannot both find it
// unsettled.
void advanceQuotation(db::SqlRunner &tx, const QString &quotation, JobState state)
{
    if (quotation.isEmpty()) {
        return;
    }
    const QString lock = rowLock(tx);
    QSqlQuery q = tx.exec(u"SELECT XS_ZT FROM Quotations WHERE id = ?"_s + lock, {quotation});
    // The id may match several rows, and the furthest state among them counts. Starting at -1
    // tells a quotation without rows from one in state 0.
    int now = -1;
    while (q.next()) {
        now = std::max(now, q.value(0).toInt());
    }
    if (now < 0) {
        throw Refusal(u"报价单[%1]不存在！"_s.arg(quotation));
    }
    if (now >= int(JobState::Settled)) {
        throw Refusal(u"报价单[%1]已经结算，不能再次结算！"_s.arg(quotation));
    }
    if (now < int(state)) {
        tx.exec(u"UPDATE Quotations SET XS_ZT = ? WHERE id = ?"_s, {int(state), quotation});
    }
}

} // namespace posting
