/*
 * Books what a party owed at the start as an opening bill and keeps the party's balance in step
 * with it. Customers' bills live in PJ_CK and suppliers' in PJ_RK, with the same layout under
 * different column names. Restating finds the bill again by party, voucher kind and explanation
 * text, so posting and replacing must use the same text.
 */
#include "opening_balance.h"

#include "bill_number.h"
#include "errors.h"
#include "stored_values.h"

#include <QSqlQuery>
#include <bill_kind.h>

using namespace Qt::Literals::StringLiterals;

namespace posting {

namespace {

constexpr int openingBillKind = 3; // PJ_CK.Dj_zt and PJ_RK.Dj_zt: voucher, and opening balance
static_assert(openingBillKind == int(bills::SalesBillKind::CustomerReceipt) &&
              openingBillKind == int(bills::PurchaseBillKind::SupplierPayment));

// Where a party's opening bill lives.
struct OpeningBillTable
{
    QString table;
    QString party;
    QString debt;
    QString paid;
};

// The names are put into the SQL text because tables and columns cannot be bound as values.
OpeningBillTable openingBillTable(Party party)
{
    if (party == Party::Customer) {
        return {u"PJ_CK"_s, u"C_id"_s, u"YS_je"_s, u"SS_je"_s};
    }
    return {u"PJ_RK"_s, u"Provide_id"_s, u"YF_je"_s, u"SF_je"_s};
}

} // namespace

QString postOpeningBalance(db::SqlRunner &tx, const OpeningBalance &e, const QDateTime &now)
{
    if (e.amount.isZero()) {
        return {};
    }
    const bool customer = e.party == Party::Customer;
    // Locks the party's balance before anything is written and tells at the same time whether the
    // party exists.
    if (!lockBalance(tx, e.party, e.partyId)) {
        throw Refusal(u"%1[%2]不存在！"_s.arg(customer ? u"客户"_s : u"供货商"_s, e.partyId));
    }
    // Opening stock and opening balances share the "QC" numbers: both are what the shop started with.
    const QString id = nextBillNumber(tx, bills::BillKind::OpeningStock, now.date());
    const QString at = storedDateTime(now);
    if (customer) {
        tx.exec(
            u"INSERT INTO PJ_CK (id, Dj_zt, sm, C_id, C_Name, KhHyZt, Date_Time, ck_jrrq, u_name, Chain_ID, "
            "YS_je, SS_je, YH_je, yfk_je, ss, yh, dqje) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0)"_s,
            {id, openingBillKind, openingBalanceText.toString(), e.partyId, e.partyName,
             int(bills::Counterparty::Customer), at, at, e.operatorName, e.branchId, bound(e.amount)});
    } else {
        tx.exec(u"INSERT INTO PJ_RK (id, Dj_zt, sm, Provide_id, Provide_Name, Date_Time, rk_jrrq, u_name, Chain_ID, "
                "YF_je, SF_je, YH_je, yfk_je, sf, yh, dqje) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0)"_s,
                {id, openingBillKind, openingBalanceText.toString(), e.partyId, e.partyName, at, at, e.operatorName,
                 e.branchId, bound(e.amount)});
    }
    addToBalance(tx, e.party, e.partyId, e.amount);
    return id;
}

bool replaceOpeningBalance(db::SqlRunner &tx, const OpeningBalance &e, Currency previous, const QDateTime &now)
{
    const OpeningBillTable t = openingBillTable(e.party);
    QSqlQuery bills =
        tx.exec(u"SELECT id, %1, YH_je FROM %2 WHERE %3 = ? AND Dj_zt = ? AND sm = ?"_s.arg(t.paid, t.table, t.party),
                {e.partyId, openingBillKind, openingBalanceText.toString()});
    QStringList ids;
    while (bills.next()) {
        // A payment or discount on any matching bill ends the call before the first write.
        if (!storedMoney(bills.value(1)).isZero() || !storedMoney(bills.value(2)).isZero()) {
            return false;
        }
        ids << bills.value(0).toString();
    }
    // With several opening bills it is not clear which one `previous` stands for, so this too
    // returns false.
    if (ids.size() > 1) {
        return false;
    }
    // No bill to change: the old amount is taken off and the new one posted in full. For an amount
    // of 0 only the first step has an effect.
    if (ids.isEmpty()) {
        addToBalance(tx, e.party, e.partyId, -previous);
        postOpeningBalance(tx, e, now);
        return true;
    }
    if (e.amount.isZero()) {
        tx.exec(u"DELETE FROM %1 WHERE id = ?"_s.arg(t.table), {ids.first()});
    } else {
        tx.exec(u"UPDATE %1 SET %2 = ? WHERE id = ?"_s.arg(t.table, t.debt), {bound(e.amount), ids.first()});
    }
    // Going from 100 to 80 moves the balance by -20, and to 0 by -100, which matches the bill
    // deleted above.
    addToBalance(tx, e.party, e.partyId, e.amount - previous);
    return true;
}

} // namespace posting
