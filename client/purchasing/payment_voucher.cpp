/*
 * Works out how a supplier payment falls on the open bills and packs the voucher's header row.
 * Shares reach a bill through tick, which gives it the whole debt, or through allocateByAmount,
 * which spreads two totals over the list; appliedByBills checks and sums what the ticked bills
 * hold. The caller keeps the bill list between these calls. An empty refusal text means the step
 * succeeded.
 */
#include "purchasing/payment_voucher.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace purchasing {

namespace {

// A voucher of kind 3 is paid off only when it is an opening balance.
constexpr auto openingBalance = u"期初建账";

// One text serves the selected debt and the test for open bills, so the two cannot differ. Due
// 100, paid 60, discount 5 and deduction 0 leave 35.
const QString debtSql = u"(YF_je - SF_je - YH_je - yfk_je)"_s;

} // namespace

QString voucherSupplierSql(const QString &supplierId)
{
    return u"SELECT Provide_ID, Provide_Name, Provide_Linkman, Provide_Tel FROM ProvideBasic WHERE Provide_id = "_s +
           sql::quoted(supplierId);
}

QString supplierTotalsSql(const QString &supplierId)
{
    // SUM over no rows is NULL, so a supplier without headers needs COALESCE to read as four
    // zeros.
    return u"SELECT COALESCE(SUM(YF_je), 0) AS YF_je, COALESCE(SUM(SF_je), 0) AS SF_je, "
           "COALESCE(SUM(YH_je), 0) AS YH_je, COALESCE(SUM(yfk_je), 0) AS yfk_je FROM PJ_RK WHERE Provide_id = "_s +
           sql::quoted(supplierId);
}

QString openBillsSql(const QString &supplierId)
{
    // The test is for any debt but zero, so bills with a negative debt are listed too. Where the
    // rows are handed on as read, their order decides which bill allocateByAmount serves first.
    return u"SELECT Dj_zt, id, Date_Time, %1 AS T_QK_je, YH_je AS T_YH_je, SF_je AS T_SF_je, YF_je, SF_je, YH_je, "
           "yfk_je, Settlement, bz, %1 AS qk FROM PJ_RK WHERE Provide_id = %2 AND Dj_zt IN (1, 2, 3) AND %1 <> 0 "
           "AND (Dj_zt <> 3 OR sm = %3) ORDER BY Date_Time, id"_s.arg(debtSql, sql::quoted(supplierId),
                                                                      sql::quoted(openingBalance));
}

QList<FieldDef> openBillFields()
{
    const auto money = [](const QString &name) { return FieldDef{name, FieldType::Currency, 0}; };
    return {{u"fk_zt"_s, FieldType::Boolean, 0},
            {u"Dj_zt"_s, FieldType::Integer, 0},
            {u"id"_s, FieldType::String, 20},
            {u"Date_Time"_s, FieldType::String, 20},
            money(u"T_QK_je"_s),
            money(u"T_YH_je"_s),
            money(u"T_SF_je"_s),
            money(u"YF_je"_s),
            money(u"SF_je"_s),
            money(u"YH_je"_s),
            money(u"yfk_je"_s),
            {u"Settlement"_s, FieldType::String, 50},
            {u"bz"_s, FieldType::String, 200},
            money(u"qk"_s),
            money(u"hkje"_s),
            money(u"yhje"_s)};
}

Currency amountOf(const QString &text)
{
    QString digits = text.trimmed();
    digits.remove(u',');
    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (!ok) {
        return {};
    }
    // Text that is no number and a value Currency cannot take both end as 0, the same as a typed
    // 0; "1,234.50" gives 1234.5.
    return Currency::fromDouble(value).value_or(Currency());
}

void tick(OpenBill &bill, bool ticked)
{
    bill.ticked = ticked;
    bill.paid = ticked ? bill.debt : Currency();
    bill.discount = Currency();
}

// With debts 100, 50 and 80, payment 120 and discount 40, the first bill is paid 100, the second
// gets the remaining 20 plus 30 discount, and the third gets the last 10 of discount.
QString allocateByAmount(QList<OpenBill> &bills, Currency payment, Currency discount)
{
    if (payment < Currency() || discount < Currency()) {
        return u"付款金额和优惠金额不能为负数！"_s;
    }
    // A bill that owes nothing or is owed money back cannot take a payment: it neither receives a
    // share nor adds to what the others may receive.
    Currency owed;
    for (const OpenBill &b : bills) {
        if (b.debt > Currency()) {
            owed += b.debt;
        }
    }
    // Both refusals come before any bill is changed, so a refused call leaves earlier ticks and
    // shares as they were.
    if (owed < payment + discount) {
        return u"付款金额+优惠金额不能大于欠款金额！"_s;
    }
    for (OpenBill &b : bills) {
        b.ticked = false;
        b.paid = Currency();
        b.discount = Currency();
        if (b.debt <= Currency()) {
            continue;
        }
        if (payment > Currency() && payment >= b.debt) {
            b.ticked = true;
            b.paid = b.debt;
            payment -= b.debt;
        } else if (payment > Currency()) {
            b.ticked = true;
            b.paid = payment;
            if (discount > Currency()) {
                // The discount is capped at what the payment left open, so paid plus discount
                // never exceeds the debt; the rest moves on to the next bill.
                b.discount = std::min(discount, b.debt - payment);
                discount -= b.discount;
            }
            payment = Currency();
        } else if (discount > Currency()) {
            b.ticked = true;
            b.discount = std::min(discount, b.debt);
            discount -= b.discount;
        }
    }
    return {};
}

Applied appliedByBills(const QList<OpenBill> &bills)
{
    Applied a;
    int ticked = 0;
    for (const OpenBill &b : bills) {
        if (!b.ticked) {
            continue;
        }
        // On a refusal the sums hold only the bills before the refused one, so the caller must
        // look at the refusal first.
        if (b.paid + b.discount > b.debt) {
            a.refusal = u"单据号["_s + b.id + u"]的还款金额大于欠款金额，请重新输入！"_s;
            return a;
        }
        // Ticking a bill with a negative debt sets a negative paid amount, which passes the test
        // above and is refused here.
        if (b.paid < Currency() || b.discount < Currency()) {
            a.refusal = u"单据号["_s + b.id + u"]的还款金额和优惠金额不能为负数！"_s;
            return a;
        }
        ++ticked;
        a.payment += b.paid;
        a.discount += b.discount;
    }
    // An empty list is not refused and gives zero amounts.
    if (ticked == 0 && !bills.isEmpty()) {
        a.refusal = u"请选择要付款的单据！"_s;
    }
    return a;
}

QString confirmationText(Currency payment, Currency discount, const QString &account, const QString &handler)
{
    return u"请确认保存本次付款，保存后单据将不能修改？\r付款金额："_s + payment.toWire() + u"元    优惠金额："_s +
           discount.toWire() + u"元\r付款方式："_s + account + u"    经办人："_s + handler;
}

DataPacket voucherHeaderPacket(const VoucherHeader &h)
{
    // The setters below address these fields by position, so a field inserted here shifts the
    // numbers after it.
    DataPacket p({{u"Ghs_id"_s, FieldType::String, 20},
                  {u"Ghs_Name"_s, FieldType::String, 100},
                  {u"fkje"_s, FieldType::Currency, 0},
                  {u"yhje"_s, FieldType::Currency, 0},
                  {u"fkfs"_s, FieldType::String, 20},
                  {u"ygmc"_s, FieldType::String, 20},
                  {u"rq"_s, FieldType::String, 20},
                  {u"bz"_s, FieldType::String, 100},
                  {u"U_Name"_s, FieldType::String, 20},
                  {u"Yfk"_s, FieldType::Boolean, 0}});
    const int r = p.appendRow();
    p.setText(r, 0, h.supplierId);
    p.setText(r, 1, h.supplierName);
    p.setCurrency(r, 2, h.payment);
    // A prepayment is sent with discount 0, whatever the header holds.
    p.setCurrency(r, 3, h.prepayment ? Currency() : h.discount);
    p.setText(r, 4, h.account);
    p.setText(r, 5, h.handler);
    p.setText(r, 6, h.date);
    p.setText(r, 7, h.remark);
    p.setText(r, 8, h.operatorName);
    p.setBoolean(r, 9, h.prepayment);
    return p;
}

} // namespace purchasing
