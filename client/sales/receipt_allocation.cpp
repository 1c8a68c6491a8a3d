/*
 * Builds the queries for a customer's totals and open bills, spreads a receipt over those bills
 * and shapes the data for the save. No state is kept here: the caller's list carries ticks,
 * payments and discounts from tick or allocateByAmount to byBillsRefusal and totalsOf. Money is
 * placed in list order, so the order of that list decides which bill is paid first.
 */
#include "sales/receipt_allocation.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace sales {

// COALESCE turns the null sums of a customer without bills into 0. A bill with YS_je 100, SS_je 60
// and yfk_je 40 adds 40 to qk here, while openBillsSql gets 0 for it and drops it.
QString customerTotalsSql(const QString &customerId)
{
    // A deducted prepayment was received once, by the voucher that holds it; taking a bill's yfk_je off
    // again would count that money twice. The debt is what the customer's balance holds.
    return u"SELECT COALESCE(SUM(YS_je), 0) AS ys, COALESCE(SUM(SS_je), 0) AS ss, COALESCE(SUM(YH_je), 0) AS yh, "
           "COALESCE(SUM(yfk_je), 0) AS yfk, COALESCE(SUM(YS_je - SS_je - YH_je), 0) AS qk "
           "FROM PJ_CK WHERE KhHyZt = 0 AND C_id = "_s +
           sql::quoted(customerId);
}

// ABS keeps bills with a negative debt in the list, where they lower the total that
// allocateByAmount accepts.
QString openBillsSql(const QString &customerId)
{
    // Debts are stored to four decimals; a REAL remainder below half a unit is no debt.
    return u"SELECT Dj_zt, id, Date_Time, YS_je, SS_je, YH_je, yfk_je, YS_je - SS_je - YH_je - yfk_je AS qk, "
           "Settlement, bz FROM PJ_CK WHERE KhHyZt = 0 AND C_id = "_s +
           sql::quoted(customerId) +
           u" AND Dj_zt IN (1, 2, 3, 4) AND ABS(YS_je - SS_je - YH_je - yfk_je) >= 0.00005 "
           "AND (Dj_zt <> 3 OR sm = '期初建账') ORDER BY Date_Time, id"_s;
}

// The discount is cleared both ways, so a ticked bill starts at exactly its debt and passes
// byBillsRefusal.
void tick(OpenBill &bill, bool on)
{
    bill.ticked = on;
    bill.paid = on ? bill.debt : Currency();
    bill.discount = Currency();
}

std::optional<QString> allocateByAmount(QList<OpenBill> &bills, Currency payment, Currency discount)
{
    // Negative debts count too: 100 and -30 allow 70 for payment and discount together.
    Currency listed;
    for (const OpenBill &bill : bills) {
        listed += bill.debt;
    }
    if (listed < payment + discount) {
        return QString::fromUtf16(aboveDebt);
    }
    Currency p = payment;
    Currency d = discount;
    const Currency zero;
    for (OpenBill &bill : bills) {
        // Clearing each bill first keeps an earlier allocation from surviving on a bill that is
        // skipped or no longer reached.
        tick(bill, false);
        if (bill.debt <= zero) {
            continue;
        }
        // With debts 100, 50 and 30, payment 120 and discount 40, the first bill gets 100 paid,
        // the second 20 paid and 30 discount, the third the last 10 as discount.
        if (p > zero && p >= bill.debt) {
            bill.ticked = true;
            bill.paid = bill.debt;
            p -= bill.debt;
        } else if (p > zero) {
            bill.ticked = true;
            bill.paid = p;
            p = zero;
            const Currency rest = bill.debt - bill.paid;
            if (d > zero) {
                bill.discount = d >= rest ? rest : d;
                d -= bill.discount;
            }
        } else if (d > zero) {
            bill.ticked = true;
            bill.discount = d >= bill.debt ? bill.debt : d;
            d -= bill.discount;
        }
    }
    return std::nullopt;
}

std::optional<QString> byBillsRefusal(const QList<OpenBill> &bills)
{
    // A ticked bill with a negative debt passes at that debt: -30 paid on -30 is accepted, 0 paid
    // is refused.
    for (const OpenBill &bill : bills) {
        if (bill.ticked && bill.paid + bill.discount > bill.debt) {
            return u"单据号["_s + bill.id + u"]的还款金额大于欠款金额，请重新输入！"_s;
        }
    }
    return std::nullopt;
}

VoucherTotals totalsOf(const QList<OpenBill> &bills)
{
    VoucherTotals totals;
    for (const OpenBill &bill : bills) {
        if (bill.ticked) {
            totals.amount += bill.paid;
            totals.discount += bill.discount;
            ++totals.ticked;
        }
    }
    return totals;
}

QString plainAmount(Currency amount)
{
    // 12.5000 becomes 12.5 and 100.0000 becomes 100. The test for the point ends the loop there,
    // so the zeros of a whole number stay.
    QString text = amount.toString(4);
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.'))) {
        text.chop(1);
    }
    return text;
}

QString confirmationText(Currency amount, Currency discount, const QString &account, const QString &handler)
{
    return u"请确认保存本次收款，保存后单据将不能修改？\r收款金额："_s + plainAmount(amount) + u"元    优惠金额："_s +
           plainAmount(discount) + u"\r付款方式："_s + account + u"    经办人："_s + handler;
}

void fillReceiptHeader(ClientDataSet &header, const ReceiptHeader &r)
{
    header.createDataSet({{u"kh_id"_s, FieldType::String, 20},
                          {u"kh_Name"_s, FieldType::String, 100},
                          {u"fkje"_s, FieldType::Currency},
                          {u"yhje"_s, FieldType::Currency},
                          {u"fkfs"_s, FieldType::String, 20},
                          {u"ygmc"_s, FieldType::String, 20},
                          {u"rq"_s, FieldType::String, 20},
                          {u"bz"_s, FieldType::String, 100},
                          {u"U_Name"_s, FieldType::String, 20},
                          {u"Yfk"_s, FieldType::Boolean},
                          {u"KhOrHy"_s, FieldType::Integer}});
    header.Append();
    header.FieldByName(u"kh_id").setString(r.customerId);
    header.FieldByName(u"kh_Name").setString(r.customerName);
    header.FieldByName(u"fkje").setCurrency(r.amount);
    header.FieldByName(u"yhje").setCurrency(r.discount);
    header.FieldByName(u"fkfs").setString(r.account);
    header.FieldByName(u"ygmc").setString(r.handler);
    header.FieldByName(u"rq").setString(r.date);
    header.FieldByName(u"bz").setString(r.remark);
    header.FieldByName(u"U_Name").setString(r.operatorName);
    header.FieldByName(u"Yfk").setBoolean(r.prepayment);
    header.FieldByName(u"KhOrHy").setInteger(r.counterpartyKind);
    header.Post();
}

QList<FieldDef> receiptBillFields()
{
    // The columns of openBillsSql by the same names, with the tick fk_zt before them and the
    // bill's payment hkje and discount yhje after them.
    return {
        {u"fk_zt"_s, FieldType::Boolean},         {u"Dj_zt"_s, FieldType::Integer},   {u"id"_s, FieldType::String, 20},
        {u"Date_Time"_s, FieldType::String, 20},  {u"YS_je"_s, FieldType::Currency},  {u"SS_je"_s, FieldType::Currency},
        {u"YH_je"_s, FieldType::Currency},        {u"yfk_je"_s, FieldType::Currency}, {u"qk"_s, FieldType::Currency},
        {u"Settlement"_s, FieldType::String, 50}, {u"bz"_s, FieldType::String, 500},  {u"hkje"_s, FieldType::Currency},
        {u"yhje"_s, FieldType::Currency}};
}

} // namespace sales
