/*
 * Turns a settled repair bill back into an open temporary one. The whole bill (header, service
 * lines, part lines, commissions) and the state its job had before settlement are first read into
 * memory. Only then are the posted rows undone, because undoing deletes the header and ledger rows
 * that all of this comes from. The quotation is then released, and the bill held in memory is
 * written as a repair sheet under the same number. All steps run on the caller's SqlRunner, so
 * they belong in one transaction.
 */
#include "repair_reversal.h"

#include "errors.h"
#include "repair_posting.h"
#include "stored_values.h"

#include <QSqlQuery>
#include <bill_kind.h>

using namespace Qt::Literals::StringLiterals;

namespace posting {

namespace {

// Expects a full date with seconds; null, empty or differently shaped text gives an invalid
// QDateTime, not an error.
QDateTime storedTime(const QVariant &value)
{
    return QDateTime::fromString(value.toString(), u"yyyy-MM-dd HH:mm:ss"_s);
}

// Only the first ten characters are parsed, so a stored day reads the same with or without a time
// behind it.
QDate storedDay(const QVariant &value)
{
    return QDate::fromString(value.toString().left(10), u"yyyy-MM-dd"_s);
}

// The fields are read by position, so a column added to or moved in the SELECT shifts the indexes
// below. The row lock is taken here, before anything else of the bill is read, and a bill of
// another kind is refused just like a missing one.
RepairHeader readStoredHeader(db::SqlRunner &tx, const QString &id)
{
    QSqlQuery q = tx.exec(
        u"SELECT Dj_zt, C_id, C_Name, KhHyZt, Date_Time, Personnel_Name, Settlement, bz, U_Name, Chain_ID, YS_je, "
        "SS_je, YH_je, yfk_je, CarNO, CType, Car_Ys, Linkman, Tel, wxlb, Begin_Date_Time, End_Date_Time, yl, lcs, "
        "next_by, Next_Lc, sxr_Tel, gzms, fdjh, cjh, Bxgs, Bxgs_Dsy, Glf, Sjje, Other_je, pj_je, wx_je, Wx_Jdy, "
        "HK_Date_Time, Quotations_ID FROM PJ_CK WHERE id = ?"_s +
            rowLock(tx),
        {id});
    if (!q.next() || q.value(0).toInt() != int(bills::SalesBillKind::RepairBill)) {
        throw Refusal(u"维修单[%1]不存在！"_s.arg(id));
    }
    RepairHeader h;
    BillHeader &b = h.bill;
    b.counterpartyId = q.value(1).toString();
    b.counterpartyName = q.value(2).toString();
    b.counterparty = bills::Counterparty(q.value(3).toInt());
    b.date = storedTime(q.value(4));
    b.handler = q.value(5).toString();
    b.paymentMethod = q.value(6).toString();
    b.remark = q.value(7).toString();
    b.operatorName = q.value(8).toString();
    b.branchId = q.value(9).toString();
    b.due = storedMoney(q.value(10));
    b.paid = storedMoney(q.value(11));
    b.discount = storedMoney(q.value(12));
    b.prepaymentUsed = storedMoney(q.value(13));
    RepairVehicle &v = h.vehicle;
    v.plate = q.value(14).toString();
    v.brandAndModel = q.value(15).toString();
    v.colour = q.value(16).toString();
    v.linkman = q.value(17).toString();
    v.phone = q.value(18).toString();
    v.category = q.value(19).toString();
    v.begin = storedTime(q.value(20));
    v.end = storedTime(q.value(21));
    v.fuel = q.value(22).toString();
    v.mileage = q.value(23).toLongLong();
    v.nextService = storedDay(q.value(24));
    v.nextMileage = q.value(25).toLongLong();
    v.senderPhone = q.value(26).toString();
    v.fault = q.value(27).toString();
    v.engineNo = q.value(28).toString();
    v.vin = q.value(29).toString();
    v.insurer = q.value(30).toString();
    v.assessor = q.value(31).toString();
    h.fee = storedMoney(q.value(32));
    h.tax = storedMoney(q.value(33));
    h.otherCharges = storedMoney(q.value(34));
    h.partsTotal = storedMoney(q.value(35));
    h.labourTotal = storedMoney(q.value(36));
    v.receptionist = q.value(37).toString();
    h.repaymentDate = storedDay(q.value(38));
    h.quotationId = q.value(39).toString();
    return h;
}

// Splits the ledger rows back into services and parts. Ordering by Auto_ID keeps each of the two
// lists in the order its rows were written.
void readStoredLines(db::SqlRunner &tx, const QString &id, RepairBill &bill)
{
    QSqlQuery q = tx.exec(u"SELECT wx_zt, P_ID, TempSpxx_Spmc, T_P_Unit, T_P_Tm, dj, sl, dzl, W_Name, bz, cb, "
                          "Useful_Life, tc_id FROM StockChange WHERE id = ? ORDER BY Auto_ID"_s,
                          {id});
    while (q.next()) {
        if (q.value(0).toInt() != 0) {
            ServiceLine s;
            s.itemId = q.value(1).toString();
            s.unitPrice = storedMoney(q.value(5));
            // The sign of the ledger quantity is dropped: a row stored as -2 becomes a bill line
            // of 2.
            s.quantity = std::abs(q.value(6).toDouble());
            s.discountRate = q.value(7).toDouble();
            s.remark = q.value(9).toString();
            // The key ties the service to its commissions: readStoredCommissions reads the same
            // tc_id into StaffCommission::key.
            s.key = q.value(12).toLongLong();
            bill.services << s;
            continue;
        }
        RepairPartLine p;
        BillLine &l = p.line;
        l.partId = q.value(1).toString();
        l.partName = q.value(2).toString();
        l.unit = q.value(3).toString();
        l.barcode = q.value(4).toString();
        l.unitPrice = storedMoney(q.value(5));
        l.quantity = std::abs(q.value(6).toDouble());
        l.discountRate = q.value(7).toDouble();
        l.warehouse = q.value(8).toString();
        l.remark = q.value(9).toString();
        // Only a temporary part takes its cost from the stored row; for other parts the typed cost
        // stays zero. partId is filled in above, before isTemporaryPart is asked.
        l.typedCost = l.isTemporaryPart() ? storedMoney(q.value(10)) : Currency();
        l.usefulLife = q.value(11).toString();
        bill.parts << p;
    }
}

void readStoredCommissions(db::SqlRunner &tx, const QString &id, RepairBill &bill)
{
    QSqlQuery q = tx.exec(
        u"SELECT tc_id, ygid, ygmc, tcje, tczt, tcbl, bz FROM Items_Ygtc WHERE djid = ? ORDER BY tc_id, ygid"_s, {id});
    while (q.next()) {
        StaffCommission c;
        c.key = q.value(0).toLongLong();
        c.staffId = q.value(1).toString();
        c.staffName = q.value(2).toString();
        c.amount = storedMoney(q.value(3));
        c.kind = q.value(4).toString();
        c.rate = q.value(5).toDouble();
        c.remark = q.value(6).toString();
        bill.commissions << c;
    }
}

// What the bill took of its job: requisitioned lines, else a dispatch the cost settlement noted.
JobState stateBefore(db::SqlRunner &tx, const QString &id)
{
    // Requisitioned lines are tested first, so a job that had both a dispatch and issued parts
    // counts as PartsIssued. Both queries read rows that undoRepairBill deletes, so this has to
    // run before it.
    if (tx.scalar(u"SELECT COUNT(*) FROM StockChange WHERE id = ? AND LldYjzt = 1"_s, {id}).toInt() > 0) {
        return JobState::PartsIssued;
    }
    if (!tx.scalar(u"SELECT COALESCE(DD_ID, '') FROM PJ_CK WHERE id = ?"_s, {id}).toString().isEmpty()) {
        return JobState::Dispatched;
    }
    return JobState::Open;
}

} // namespace

void reverseRepairBill(db::SqlRunner &tx, const ReversalRequest &r)
{
    RepairBill bill;
    bill.header = readStoredHeader(tx, r.billId);
    readStoredLines(tx, r.billId, bill);
    readStoredCommissions(tx, r.billId, bill);
    const JobState state = stateBefore(tx, r.billId);

    // Makes all the refusals and removes the PJ_CK and StockChange rows. It does not touch
    // commissions or the quotation, which is why both are handled right after it.
    undoRepairBill(tx, r.billId);
    tx.exec(u"DELETE FROM Items_Ygtc WHERE djid = ?"_s, {r.billId});
    const QString quotation = bill.header.quotationId;
    if (!quotation.isEmpty()) {
        // Clearing Wxdid along with the state drops the quotation's link to the bill number that
        // no longer stands as settled.
        tx.exec(u"UPDATE Quotations SET XS_ZT = ?, Wxdid = '' WHERE id = ?"_s, {int(state), quotation});
    }
    // The sheet carries the operator who reverses the bill, not the one who settled it.
    bill.header.bill.operatorName = r.operatorName;
    writeRepairSheet(tx, r.billId, bill, r.now);
}

} // namespace posting
