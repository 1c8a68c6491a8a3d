/*
 * Undoes posted bills from their stored rows. reverseBill handles sales, purchases and their
 * returns, and undoRepairBill handles repair bills; both read the header, run the same refusals
 * and then take back stock, party balance, account and member card before deleting the posted
 * rows. reverseBill goes on to reopen the order, clear the returned mark and leave a temporary
 * bill or a log line, while undoRepairBill leaves such follow-up to its caller. undoBillStock
 * undoes the stock alone. Some refusals come after rows have been changed, so the caller's
 * transaction must roll back on a Refusal.
 */
#include "reversal.h"

#include "account_book.h"
#include "balances.h"
#include "bill_stock_undo.h"
#include "errors.h"
#include "member_payment.h"
#include "month_end.h"
#include "stock.h"
#include "stored_values.h"
#include "temp_sheet.h"

#include <QSqlQuery>
#include <money_rules.h>

using namespace Qt::Literals::StringLiterals;

namespace posting {

namespace {

// One shape for both sides: the columns that differ between PJ_CK and PJ_RK are mapped by Tables,
// so later steps need not know which table a row came from.
struct StoredHeader
{
    int kind = 0;
    QString party;
    QString partyName;
    int partyKind = 0;
    // Kept as stored text, because the month-end check compares it as text.
    QString date;
    QString warehouse;
    QString handler;
    QString account;
    QString remark;
    QString branch;
    QString returnedBill;
    QString orderId;
    // The open part of the bill is due - paid - discount; `moved` is what is taken back out of the
    // account, and is kept apart from `paid`.
    Currency due, paid, discount, moved;
    qint64 accountSeq = 0;
    // Set on a bill that a return was posted against; reverseBill clears it once its last return
    // is gone.
    bool returnedAgainst = false;
};

// `quantity` counts in the unit of the bill line and `units` in stock units, so 2 boxes of 12 have
// quantity 2 and units 24. Both are held without sign; `kind` tells the direction. Units of 0 mean
// that the line has no stock to undo.
struct StoredLine
{
    qint64 autoId = 0;
    bills::LedgerKind kind = bills::LedgerKind::Sale;
    QString part;
    QString warehouse;
    double quantity = 0;
    double units = 0;
    Currency unitPrice;
    double rate = 1;
    Currency lineCost; // cb, per line unit
    QString unit, barcode, usefulLife, remark, temporaryName;
    bool temporaryPart = false;
};

// Table and column names that differ by side. They are put into the SQL text with arg(), so they
// must stay fixed names from tablesOf and never come from input.
struct Tables
{
    QString header;
    QString party;
    QString returned;
    QString allocations;
    QString due, paid, discount, moved;
    int billKind;
    int returnKind;
};

// The initialisers are positional: their order has to follow the members of Tables, and two
// swapped column names would still compile.
Tables tablesOf(Side side)
{
    if (side == Side::Sales) {
        return {u"PJ_CK"_s,
                u"C_id"_s,
                u"th_zt"_s,
                u"KHFk"_s,
                u"YS_je"_s,
                u"SS_je"_s,
                u"YH_je"_s,
                u"ss"_s,
                int(bills::SalesBillKind::Sale),
                int(bills::SalesBillKind::SalesReturn)};
    }
    return {u"PJ_RK"_s,
            u"Provide_id"_s,
            u"TH_Zt"_s,
            u"GhsFk"_s,
            u"YF_je"_s,
            u"SF_je"_s,
            u"YH_je"_s,
            u"sf"_s,
            int(bills::PurchaseBillKind::Receipt),
            int(bills::PurchaseBillKind::Return)};
}

StoredHeader readHeader(db::SqlRunner &tx, const Tables &t, Side side, const QString &id)
{
    const QString partyName = side == Side::Sales ? u"C_Name"_s : u"Provide_Name"_s;
    // For a purchase a literal 0 is selected in place of the column, so the result has the same
    // positions on both sides.
    const QString partyKind = side == Side::Sales ? u"KhHyZt"_s : u"0"_s;
    // The first arg() call fills %1 to %3 and the second %4 to %9. The values are read by position
    // below, so the SELECT list and the indexes must change together.
    QSqlQuery q = tx.exec(
        u"SELECT Dj_zt, %1, %2, %3, Date_Time, W_Name, Personnel_Name, Settlement, bz, Chain_ID, "
        "TH_ID, DD_ID, %4, %5, %6, %7, %8, Account_Seq FROM %9 WHERE id = ?"_s.arg(t.party, partyName, partyKind)
            .arg(t.due, t.paid, t.discount, t.moved, t.returned, t.header),
        {id});
    if (!q.next()) {
        throw Refusal(u"单据[%1]不存在！"_s.arg(id));
    }
    StoredHeader h;
    h.kind = q.value(0).toInt();
    h.party = q.value(1).toString();
    h.partyName = q.value(2).toString();
    h.partyKind = q.value(3).toInt();
    h.date = q.value(4).toString();
    h.warehouse = q.value(5).toString();
    h.handler = q.value(6).toString();
    h.account = q.value(7).toString();
    h.remark = q.value(8).toString();
    h.branch = q.value(9).toString();
    h.returnedBill = q.value(10).toString();
    h.orderId = q.value(11).toString();
    h.due = storedMoney(q.value(12));
    h.paid = storedMoney(q.value(13));
    h.discount = storedMoney(q.value(14));
    h.moved = storedMoney(q.value(15));
    h.returnedAgainst = q.value(16).toInt() != 0;
    h.accountSeq = q.value(17).toLongLong();
    return h;
}

// The LEFT JOIN keeps a line whose part is no longer in PartBasic. COALESCE then gives 1 for it,
// which counts as not kept in stock, so the line is still returned but moves nothing.
QList<StoredLine> readLines(db::SqlRunner &tx, const QString &id)
{
    QList<StoredLine> lines;
    QSqlQuery q = tx.exec(u"SELECT c.Auto_ID, c.zt, c.P_ID, c.W_Name, c.sl, c.Unit_SL, c.dj, c.dzl, c.cb, c.T_P_Unit, "
                          "c.T_P_Tm, c.Useful_Life, c.bz, c.TempSpxx_Spmc, c.TempSpxx_Kc_SP, c.wx_zt, "
                          "COALESCE(p.Kc_SP, 1) FROM StockChange c LEFT JOIN PartBasic p ON p.P_ID = c.P_ID "
                          "WHERE c.id = ? ORDER BY c.Auto_ID"_s,
                          {id});
    while (q.next()) {
        StoredLine l;
        l.autoId = q.value(0).toLongLong();
        l.kind = bills::LedgerKind(q.value(1).toInt());
        l.part = q.value(2).toString();
        l.warehouse = q.value(3).toString();
        l.quantity = std::abs(q.value(4).toDouble());
        l.units = std::abs(q.value(5).toDouble());
        l.unitPrice = storedMoney(q.value(6));
        l.rate = q.value(7).toDouble();
        l.lineCost = storedMoney(q.value(8));
        l.unit = q.value(9).toString();
        l.barcode = q.value(10).toString();
        l.usefulLife = q.value(11).toString();
        l.remark = q.value(12).toString();
        l.temporaryName = q.value(13).toString();
        l.temporaryPart = q.value(14).toInt() != 0;
        const bool service = q.value(15).toInt() != 0;
        const bool keptInStock = q.value(16).toInt() == 0;
        // Setting units to 0 is the one switch that undoStock and undoStockOf go by. The quantity
        // stays, since the temporary bill still needs it.
        if (l.temporaryPart || service || !keptInStock) {
            l.units = 0; // no stock effect to undo
        }
        lines << l;
    }
    return lines;
}

// Runs before any change. Shortages of stock, card balance or points are not tested here; they
// show up only while those amounts are taken back.
void refuseWhatCannotBeUndone(db::SqlRunner &tx, const Tables &t, const StoredHeader &h, const QString &id,
                              bool repairBill)
{
    if (id.startsWith(bills::frontDeskPrefix)) {
        throw Refusal(u"前台单据不能反结账或删除！"_s);
    }
    // An exchange's taken-back lines have no place on a temporary sale, so it is not undone here.
    if (id.startsWith(bills::numberPrefix(bills::BillKind::Exchange))) {
        throw Refusal(u"换货单[%1]不能反结账或删除！"_s.arg(id));
    }
    // Repair bills pass only through undoRepairBill and the side's own bill and return kinds only
    // through reverseBill, so neither entry point can undo a bill whose follow-up steps it lacks.
    const bool kindReversedHere =
        repairBill ? h.kind == int(bills::SalesBillKind::RepairBill) : h.kind == t.billKind || h.kind == t.returnKind;
    if (!kindReversedHere) {
        throw Refusal(u"单据[%1]不能在此反结账或删除！"_s.arg(id));
    }
    if (h.returnedAgainst) {
        throw Refusal(u"单据[%1]已经有退货，不能反结账或删除！"_s.arg(id));
    }
    // A payment record that points to this bill would be left without its target if the bill were
    // deleted.
    if (tx.scalar(u"SELECT COUNT(*) FROM %1 WHERE FkTo_ID = ?"_s.arg(t.allocations), {id}).toInt() > 0) {
        throw Refusal(u"单据[%1]已经有收付款记录，不能反结账或删除！"_s.arg(id));
    }
    const QString until = closedUntil(tx);
    // Year-first dates sort as text in date order. The last closed day itself is refused, the day
    // after passes, and an empty `until` means that no month is closed.
    if (!until.isEmpty() && h.date.left(10) <= until) {
        throw Refusal(u"单据[%1]所在月份已经月结，不能反结账或删除！"_s.arg(id));
    }
}

// Takes the line's stock effect back out of (or into) its warehouse and corrects KC_sl of the
// newer rows; returns the refusal text of a shortfall, or ''.
QString undoStock(db::SqlRunner &tx, const StoredLine &l, bool mayGoNegative)
{
    if (l.units <= 0) {
        return {};
    }
    const StockKey key{l.part, l.warehouse};
    const StockLevel level = stockLevel(tx, key);
    // Stock units per line unit, needed because cb is a cost per line unit. With 24 units in 2
    // boxes perLine is 12, and a cost of 60 per box becomes 5 per unit. A quantity of 0 falls back
    // to 1 and so avoids the division.
    const qint64 perLine = l.quantity > 0 ? qRound64(l.units / l.quantity) : 1;
    const Currency unitCost = money::share(l.lineCost, perLine);
    const bool cameIn = bills::bringsStockIn(l.kind);
    // The opposite of the original move: with 10 in stock, undoing a sale of 3 gives 13 and
    // undoing a receipt of 3 gives 7.
    const double after = storedQuantity(cameIn ? level.quantity - l.units : level.quantity + l.units);
    // Undoing a receipt removes its units and their cost from the average; undoing an issue blends
    // the units back in at the cost they left at, not at today's average.
    const Currency cost = cameIn ? money::averageWithout(level.quantity, level.unitCost, l.units, unitCost)
                                 : money::movingAverage(level.quantity, level.unitCost, l.units, unitCost);
    // Opening stock and sales are passed on apart from the level. An undone opening line lowers
    // the first, an undone sale of 3 passes -3 as sales, and an undone return of 3 passes 3. Other
    // kinds leave both at 0.
    const double begin = l.kind == bills::LedgerKind::OpeningStock ? -l.units : 0;
    double sales = 0;
    if (l.kind == bills::LedgerKind::Sale || l.kind == bills::LedgerKind::RepairSale ||
        l.kind == bills::LedgerKind::CarCareSale) {
        sales = -l.units;
    } else if (l.kind == bills::LedgerKind::SalesReturn) {
        sales = l.units;
    }
    setStock(tx, key, after, cost, begin, sales);
    const double shift = cameIn ? -l.units : l.units;
    // Each ledger row keeps the stock level in KC_sl, so the rows written later for this part and
    // warehouse move along. After undoing an issue of 3, a later row that said 7 says 10.
    tx.exec(u"UPDATE StockChange SET KC_sl = KC_sl + ? WHERE P_ID = ? AND W_Name = ? AND Auto_ID > ?"_s,
            {shift, l.part, l.warehouse, l.autoId});
    // The stock is already written at this point; the text returned makes undoStockOf throw, and
    // the rollback then removes the change.
    if (after < 0 && !mayGoNegative) {
        return u"配件编号[%1]，库存数量[%2]，需退回数量[%3]"_s.arg(l.part)
            .arg(storedQuantity(level.quantity))
            .arg(l.units);
    }
    return {};
}

// Locks the stock of the lines and undoes them, newest first.
void undoStockOf(db::SqlRunner &tx, const QList<StoredLine> &lines)
{
    QList<StockKey> keys;
    for (const StoredLine &l : lines) {
        if (l.units > 0) {
            keys << StockKey{l.part, l.warehouse};
        }
    }
    // All the stock the bill touches is locked before the first level is read, so no level can
    // change between reading it and writing it back.
    lockStock(tx, keys);
    const bool mayGoNegative = negativeStockAllowed(tx);
    QStringList shortages;
    // Going backwards unwinds lines of the same part in the reverse of the order they were posted
    // in, so quantity and average cost step back the way they came.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if (const QString shortage = undoStock(tx, *it, mayGoNegative); !shortage.isEmpty()) {
            // Shortages are gathered instead of thrown at the first one, so the message names
            // every part that falls short.
            shortages << shortage;
        }
    }
    if (!shortages.isEmpty()) {
        throw Refusal(u"反结账后以下配件库存将小于0：\r"_s + shortages.join(u"\r"_s));
    }
}

bills::TempSheetKind temporaryKind(Side side, bool isReturn)
{
    if (side == Side::Sales) {
        return isReturn ? bills::TempSheetKind::SalesReturn : bills::TempSheetKind::Sale;
    }
    return isReturn ? bills::TempSheetKind::PurchaseReturn : bills::TempSheetKind::PurchaseReceipt;
}

// Works only from rows read earlier, because the posted header and lines are already deleted when
// it runs; the sheet takes over the number of the bill.
void writeTemporaryBill(db::SqlRunner &tx, const ReversalRequest &r, const StoredHeader &h, bool isReturn,
                        const QList<StoredLine> &lines)
{
    TempSheetHeader sheet;
    sheet.kind = temporaryKind(r.side, isReturn);
    sheet.counterpartyId = h.party;
    sheet.counterpartyName = h.partyName;
    sheet.counterpartyKind = h.partyKind;
    sheet.date = QDateTime::fromString(h.date, u"yyyy-MM-dd HH:mm:ss"_s);
    sheet.handler = h.handler;
    sheet.account = h.account;
    // A deleted bill shows the reason for deletion in place of its own remark. Only purchases get
    // here with Delete, since reverseBill logs a deleted sale and returns first.
    sheet.remark = r.mode == ReversalMode::Delete ? r.reason : h.remark;
    sheet.operatorName = r.operatorName;
    sheet.branchId = h.branch;
    // A return keeps the bill it was made against in DD_ID, as a temporary return does.
    sheet.linkedId = isReturn ? h.returnedBill : h.orderId;
    QList<BillLine> sheetLines;
    for (const StoredLine &l : lines) {
        BillLine line;
        line.partId = l.part;
        line.partName = l.temporaryName;
        line.unit = l.unit;
        line.barcode = l.barcode;
        line.unitPrice = l.unitPrice;
        line.quantity = l.quantity;
        line.remark = l.remark;
        line.discountRate = l.rate;
        line.usefulLife = l.usefulLife;
        line.warehouse = l.warehouse;
        line.typedCost = l.lineCost;
        sheetLines << line;
    }
    writeTempSheet(tx, r.billId, sheet, sheetLines, r.now);
}

// The order the bill completed is open again, unless another posted bill still completes it.
void reopenOrder(db::SqlRunner &tx, Side side, const Tables &t, const StoredHeader &h, bool isReturn)
{
    // Only a bill that completed an order has something to reopen; a return never does.
    if (isReturn || h.orderId.isEmpty()) {
        return;
    }
    // The reversed bill's own header row is gone by now, so this counts only other bills of the
    // order. Called before the deletion, it would find the bill itself and never reopen the order.
    if (tx.scalar(u"SELECT COUNT(*) FROM %1 WHERE DD_ID = ? AND Dj_zt = ?"_s.arg(t.header), {h.orderId, t.billKind})
            .toInt() > 0) {
        return;
    }
    tx.exec(u"UPDATE TempSheet SET SaveZT = ? WHERE id = ? AND zt = ?"_s,
            {bills::tempSheetOpen, h.orderId,
             int(side == Side::Sales ? bills::TempSheetKind::SalesOrder : bills::TempSheetKind::PurchaseOrder)});
}

// A member's bill gives the card back what it took (or takes back what it refunded), lowers the
// member's totals and points by what it raised them, and hides its card record (invariants 10,
// 11, 14 and 20).
void reverseMemberCard(db::SqlRunner &tx, const StoredHeader &h, const QString &billId)
{
    // Bills of customers and suppliers have no card, totals or points to restore.
    if (h.partyKind != int(bills::Counterparty::Member)) {
        return;
    }
    QSqlQuery row = tx.exec(u"SELECT id, czk, YS, SS, YH FROM Member_Account WHERE DJ_ID = ? AND Member_ID = ? "
                            "AND Consumption_ZT <> 0"_s,
                            {billId, h.party});
    while (row.next()) {
        // The sign carries the direction: a bill that took 100 from the card gives 100 back, and a
        // refund of 100, stored as -100, is taken off again. The refusal text negates it, so the
        // amount shown is positive.
        const Currency card = storedMoney(row.value(1));
        moveCardBalance(tx, h.party, card,
                        u"会员卡内余额不足%1元，单据[%2]不能反结账或删除！"_s.arg((-card).toString(2), billId));
        raiseMemberTotals(tx, h.party, -storedMoney(row.value(2)), -storedMoney(row.value(3)),
                          -storedMoney(row.value(4)));
        // The query above asks for Consumption_ZT <> 0, so a card record hidden here is not given
        // back a second time.
        tx.exec(u"UPDATE Member_Account SET Consumption_ZT = 0 WHERE id = ?"_s, {row.value(0)});
    }
    // Read from PJ_CK, so the header row must still exist; undoStockAndMoney deletes it only
    // afterwards.
    const qint64 points = tx.scalar(u"SELECT jf FROM PJ_CK WHERE id = ?"_s, {billId}).toLongLong();
    if (points == 0) {
        return;
    }
    // Test and subtraction are one statement, so points spent at the same moment cannot slip in
    // between. With 30 points left and 50 to take back, 30 - 50 is below 0, no row comes back and
    // the bill is refused. Negative points, as a return may carry, are added.
    QSqlQuery taken = tx.exec(u"UPDATE Member SET M_Integral = M_Integral - ? WHERE M_ID = ? AND M_Integral - ? >= 0 "
                              "RETURNING M_Integral"_s,
                              {points, h.party, points});
    if (!taken.next()) {
        throw Refusal(u"会员积分已经使用，单据[%1]不能反结账或删除！"_s.arg(billId));
    }
}

// Stock, balance, account and member card back from the stored rows; the header and ledger rows go.
void undoStockAndMoney(db::SqlRunner &tx, Side side, const Tables &t, const StoredHeader &h,
                       const QList<StoredLine> &lines, const QString &billId)
{
    undoStockOf(tx, lines);

    const Party party = side == Side::Sales ? Party::Customer : Party::Supplier;
    // Only what the bill left open went to the balance: 500 due, 300 paid and 20 discount change
    // it by -180. A member's bill is left out here and handled by reverseMemberCard.
    if (h.partyKind == int(bills::Counterparty::Customer) && lockBalance(tx, party, h.party)) {
        addToBalance(tx, party, h.party, -(h.due - h.paid - h.discount));
    }
    if (!h.account.isEmpty()) {
        // A sale brought money into the account and a purchase took it out, so the sign turns with
        // the side. Returns need no case of their own here.
        removeFromAccount(tx, h.account, h.accountSeq, side == Side::Sales ? h.moved : -h.moved);
    }
    reverseMemberCard(tx, h, billId);

    // The deletions come last, because reverseMemberCard still reads the points from the header
    // row.
    tx.exec(u"DELETE FROM StockChange WHERE id = ?"_s, {billId});
    tx.exec(u"DELETE FROM %1 WHERE id = ?"_s.arg(t.header), {billId});
}

} // namespace

// The caller must read whatever it still needs from the bill first, since its header and ledger
// rows are gone afterwards. Commissions and the quotation are left as they are.
void undoRepairBill(db::SqlRunner &tx, const QString &billId)
{
    const Tables t = tablesOf(Side::Sales);
    const StoredHeader h = readHeader(tx, t, Side::Sales, billId);
    refuseWhatCannotBeUndone(tx, t, h, billId, true);
    undoStockAndMoney(tx, Side::Sales, t, h, readLines(tx, billId), billId);
}

void reverseBill(db::SqlRunner &tx, const ReversalRequest &r)
{
    const Tables t = tablesOf(r.side);
    const StoredHeader h = readHeader(tx, t, r.side, r.billId);
    refuseWhatCannotBeUndone(tx, t, h, r.billId, false);
    const bool isReturn = h.kind == t.returnKind;
    // Read before the undo deletes them; the temporary bill is built from this same list.
    const QList<StoredLine> lines = readLines(tx, r.billId);

    undoStockAndMoney(tx, r.side, t, h, lines, r.billId);
    reopenOrder(tx, r.side, t, h, isReturn);
    // The bill returned against loses its mark only when no other return names it: with two
    // returns, undoing the first keeps the mark and undoing the second clears it. The count is
    // right because this return's own row is already deleted.
    if (!h.returnedBill.isEmpty() &&
        tx.scalar(u"SELECT COUNT(*) FROM %1 WHERE TH_ID = ?"_s.arg(t.header), {h.returnedBill}).toInt() == 0) {
        tx.exec(u"UPDATE %1 SET %2 = 0 WHERE id = ?"_s.arg(t.header, t.returned), {h.returnedBill});
    }

    // A deleted sale is gone with a log line; every other reversal leaves an open temporary bill.
    if (r.mode == ReversalMode::Delete && r.side == Side::Sales) {
        tx.exec(
            u"INSERT INTO UseLog (Date_Time, U_Name, Content) VALUES (?, ?, ?)"_s,
            {storedDateTime(r.now), r.operatorName,
             u"删除单据%1，应收%2，实收%3，原因：%4"_s.arg(r.billId, h.due.toString(2), h.paid.toString(2), r.reason)});
        return;
    }
    writeTemporaryBill(tx, r, h, isReturn, lines);
}

// Undoes the stock and ledger rows only. The header, balance, account and card are not touched and
// the refusals for closed months or applied payments are not run, so both are up to the caller. A
// shortfall of stock is still refused.
void undoBillStock(db::SqlRunner &tx, const QString &billId)
{
    undoStockOf(tx, readLines(tx, billId));
    tx.exec(u"DELETE FROM StockChange WHERE id = ?"_s, {billId});
}

} // namespace posting
