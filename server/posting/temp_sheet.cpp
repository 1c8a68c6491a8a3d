/*
 * Stores orders and temporary bills in TempSheet, one row per line with the header repeated in
 * each, so a single row tells a sheet's kind and what it is linked to. To save, takeSheetNumber
 * clears the earlier rows or draws a new number, and writeTempSheet inserts the lines under it. To
 * delete, openTemporaryKind checks and locks, and deleteTempSheet removes. Two lookups follow
 * DD_ID, whose meaning depends on the kind of sheet. The steps of a save or a delete belong in one
 * transaction, or the check and the write could come apart.
 */
#include "temp_sheet.h"

#include "bill_number.h"
#include "errors.h"
#include "stored_values.h"

#include <QSqlQuery>
#include <money_rules.h>

using namespace Qt::Literals::StringLiterals;

namespace posting {

namespace {

bool isOrder(int kind)
{
    return kind == int(bills::TempSheetKind::SalesOrder) || kind == int(bills::TempSheetKind::PurchaseOrder);
}

// MAX gives one row even for an unknown part, and COALESCE turns its null into 0, so a missing
// part is not refused here.
int stockFlag(db::SqlRunner &tx, const BillLine &line)
{
    if (line.isTemporaryPart()) {
        return 0;
    }
    return tx.scalar(u"SELECT COALESCE(MAX(Kc_SP), 0) FROM PartBasic WHERE P_ID = ?"_s, {line.partId}).toInt();
}

} // namespace

// Returns the number to save under. An existing sheet keeps its number and loses its rows at once,
// so writeTempSheet has to follow in the same transaction. A replacedId that matches no row is not
// reused: the sheet gets a fresh number.
QString takeSheetNumber(db::SqlRunner &tx, const QString &replacedId, bills::TempSheetKind kind,
                        bills::BillKind numbering, const QDate &day)
{
    if (!replacedId.isEmpty()) {
        // The row lock keeps another transaction from posting the sheet between the state check
        // and the DELETE. SQLite has no FOR UPDATE clause.
        const QString lock = tx.backend() == db::Backend::PostgreSQL ? u" FOR UPDATE"_s : QString();
        QSqlQuery q = tx.exec(u"SELECT zt, SaveZT FROM TempSheet WHERE id = ?"_s + lock, {replacedId});
        if (q.next()) {
            const bool order = isOrder(q.value(0).toInt());
            // A number may be saved over only by the same kind, so a purchase order cannot wipe
            // out a sales order.
            if (q.value(0).toInt() != int(kind)) {
                throw Refusal(u"单据[%1]不是同一类单据，不能覆盖保存！"_s.arg(replacedId));
            }
            if (q.value(1).toInt() != bills::tempSheetOpen) {
                throw Refusal(order ? u"订单[%1]已经转为正式单据，不能再修改！"_s.arg(replacedId)
                                    : u"临时单据[%1]已经过账，不能再修改！"_s.arg(replacedId));
            }
            tx.exec(u"DELETE FROM TempSheet WHERE id = ?"_s, {replacedId});
            return replacedId;
        }
    }
    return nextBillNumber(tx, numbering, day);
}

// Inserts without looking for earlier rows, and writes nothing when there are no lines. The
// deposit is repeated on each row, so summing yfje over a sheet of 3 lines would give three times
// the amount.
void writeTempSheet(db::SqlRunner &tx, const QString &id, const TempSheetHeader &h, const QList<BillLine> &lines,
                    const QDateTime &now)
{
    for (const BillLine &line : lines) {
        const Currency total = money::lineTotal(line.unitPrice, line.discountRate, line.quantity);
        // The order must match the column list of the INSERT below. There are 30 values for 31
        // columns, because wx_zt is a literal 0 in the statement.
        QVariantList values{id,
                            int(h.kind),
                            bills::tempSheetOpen,
                            h.counterpartyId,
                            h.counterpartyName,
                            h.counterpartyKind,
                            storedDateTime(h.date),
                            storedDateTime(now),
                            line.warehouse,
                            h.handler,
                            h.account,
                            h.remark,
                            h.operatorName,
                            h.branchId,
                            h.linkedId,
                            bound(h.deposit),
                            line.partId,
                            line.unit,
                            line.barcode,
                            bound(line.unitPrice),
                            storedQuantity(line.quantity),
                            line.discountRate,
                            bound(total),
                            line.remark,
                            stockFlag(tx, line),
                            line.usefulLife,
                            line.category,
                            line.isTemporaryPart() ? 1 : 0,
                            line.isTemporaryPart() ? line.partName : QString(),
                            bound(line.typedCost)};
        // Without a delivery date the column keeps its default.
        QString deliveryColumn;
        QString deliveryValue;
        // Column name, placeholder and value have to be added together, and last in their lists;
        // one without the others would break the statement.
        if (h.deliveryDate.isValid()) {
            deliveryColumn = u", JhRQ"_s;
            deliveryValue = u", ?"_s;
            values << h.deliveryDate.toString(u"yyyy-MM-dd"_s);
        }
        tx.exec(u"INSERT INTO TempSheet (id, zt, SaveZT, Provide_id, Provide_Name, KhHyZt, Date_Time, Temp_DateTime, "
                "W_Name, Personnel_Name, Settlement, dj_bz, U_Name, Chain_ID, DD_ID, yfje, P_ID, wx_zt, "
                "T_P_Unit, T_P_Tm, dj, sl, dzl, zje, bz, Kc_SP, Useful_Life, Cx, TempSpxx_Kc_SP, TempSpxx_Spmc, "
                "TempSpxx_Cb%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?, ?, ?, ?, ?%2)"_s.arg(deliveryColumn, deliveryValue),
                values);
    }
}

// Finds the order a sheet stems from: an order is its own answer, a sale or purchase receipt gives
// its DD_ID, which may be empty, and anything else gives an empty string.
QString orderBehind(db::SqlRunner &tx, const QString &sheetId)
{
    if (sheetId.isEmpty()) {
        return {};
    }
    QSqlQuery q = tx.exec(u"SELECT zt, DD_ID FROM TempSheet WHERE id = ? LIMIT 1"_s, {sheetId});
    if (!q.next()) {
        return {};
    }
    if (isOrder(q.value(0).toInt())) {
        return sheetId;
    }
    const QString linked = q.value(1).toString();
    const int kind = q.value(0).toInt();
    // A return's DD_ID is the sale it goes against, not an order.
    if (kind == int(bills::TempSheetKind::Sale) || kind == int(bills::TempSheetKind::PurchaseReceipt)) {
        return linked;
    }
    return {};
}

// The counterpart of orderBehind for the two kinds of return, where DD_ID names the bill being
// returned. Other kinds give an empty string, so an order number is not mistaken for a bill.
QString billBehindTemporaryReturn(db::SqlRunner &tx, const QString &sheetId)
{
    if (sheetId.isEmpty()) {
        return {};
    }
    QSqlQuery q = tx.exec(u"SELECT zt, DD_ID FROM TempSheet WHERE id = ? LIMIT 1"_s, {sheetId});
    if (!q.next()) {
        return {};
    }
    const int kind = q.value(0).toInt();
    if (kind != int(bills::TempSheetKind::SalesReturn) && kind != int(bills::TempSheetKind::PurchaseReturn)) {
        return {};
    }
    return q.value(1).toString();
}

// Guards the deletion of a temporary bill and tells the caller its kind. Orders are turned away
// whatever their state.
int openTemporaryKind(db::SqlRunner &tx, const QString &id)
{
    const QString lock = tx.backend() == db::Backend::PostgreSQL ? u" FOR UPDATE"_s : QString();
    QSqlQuery q = tx.exec(u"SELECT zt, SaveZT FROM TempSheet WHERE id = ?"_s + lock, {id});
    if (!q.next()) {
        throw Refusal(u"临时单据[%1]不存在！"_s.arg(id));
    }
    const int kind = q.value(0).toInt();
    if (isOrder(kind)) {
        throw Refusal(u"单据[%1]是订单，请在订单中删除！"_s.arg(id));
    }
    // The first row was already fetched by the test above, hence the loop that checks before it
    // advances. One posted row is enough to refuse.
    do {
        if (q.value(1).toInt() != bills::tempSheetOpen) {
            throw Refusal(u"临时单据[%1]已经过账，不能删除！"_s.arg(id));
        }
    } while (q.next());
    return kind;
}

// Removes the rows whatever their kind or state, so openTemporaryKind should have passed in the
// same transaction.
void deleteTempSheet(db::SqlRunner &tx, const QString &id)
{
    tx.exec(u"DELETE FROM TempSheet WHERE id = ?"_s, {id});
}

} // namespace posting
