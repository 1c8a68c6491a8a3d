/*
 * Books a new party's opening debt as an unpaid voucher in the table of its side, then raises the
 * party's balance by the same amount.
 */
#include "opening_debt.h"

#include "balances.h"
#include "bill_number.h"
#include "stored_values.h"

using namespace Qt::Literals::StringLiterals;

namespace posting {

QString postOpeningDebt(db::SqlRunner &tx, const OpeningDebt &debt, const QDateTime &now)
{
    if (debt.amount.isZero()) {
        return {};
    }
    const bool sales = debt.side == Side::Sales;
    // The number comes from the receipt or payment series of the side, not from the opening stock
    // series.
    const QString number =
        nextBillNumber(tx, sales ? bills::BillKind::CustomerReceipt : bills::BillKind::SupplierPayment, now.date());
    const int voucherKind =
        sales ? int(bills::SalesBillKind::CustomerReceipt) : int(bills::PurchaseBillKind::SupplierPayment);
    const QString time = storedDateTime(now);
    // Only table and column names differ by side; the values keep one order. A debt of 500 is
    // stored as 500 due, with nothing paid or discounted.
    tx.exec(u"INSERT INTO %1 (id, Dj_zt, sm, %2, %3, Date_Time, %4, u_name, %5, %6, YH_je, yfk_je, %7, yh, dqje) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0)"_s.arg(
                sales ? u"PJ_CK"_s : u"PJ_RK"_s, sales ? u"C_id"_s : u"Provide_id"_s,
                sales ? u"C_Name"_s : u"Provide_Name"_s, sales ? u"ck_jrrq"_s : u"rk_jrrq"_s,
                sales ? u"YS_je"_s : u"YF_je"_s, sales ? u"SS_je"_s : u"SF_je"_s, sales ? u"ss"_s : u"sf"_s),
            {number, voucherKind, u"期初建账"_s, debt.partyId, debt.partyName, time, time, debt.operatorName,
             bound(debt.amount)});
    addToBalance(tx, sales ? Party::Customer : Party::Supplier, debt.partyId, debt.amount);
    return number;
}

} // namespace posting
