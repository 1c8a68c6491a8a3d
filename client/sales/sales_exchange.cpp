/*
 * Works out who owes what when returned parts are exchanged for issued ones, and fills the header
 * packet with the result. The screen works with an unsigned difference, and shopPaysBack supplies
 * the direction; signedAmounts joins the two into the form the header needs. It must therefore run
 * before fillExchangeHeader, which copies the amounts it is given without computing them.
 */
#include "sales/sales_exchange.h"

#include "pickers/picked_lines.h"
#include "sales/sale_lines.h"
#include "sales/sales_return.h"

#include <cmath>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace sales {

namespace {

double rounded4(double value)
{
    return std::round(value * 10000.0) / 10000.0;
}

} // namespace

QList<FieldDef> exchangeLineFields()
{
    // Shares the layout of the sales return, so a field added there also appears in the exchange.
    return returnLineFields();
}

double exchangeDifference(const ExchangeTotals &t)
{
    return rounded4(std::abs(t.issued - t.returned));
}

bool shopPaysBack(const ExchangeTotals &t)
{
    // Both totals are rounded first, so a tiny remainder from adding doubles cannot turn an even
    // exchange into a refund: 10.00001 against 10 counts as equal.
    return rounded4(t.returned) > rounded4(t.issued);
}

QString paidCaption(const ExchangeTotals &t)
{
    return shopPaysBack(t) ? u"实退金额："_s : u"实收金额："_s;
}

double paidByRule(const ExchangeTotals &t, bool onAccount)
{
    // On account the whole difference is left as debt: 100 returned and 130 issued give paid 0
    // and, without a discount, a debt of 30.
    return onAccount ? 0 : exchangeDifference(t);
}

double exchangeDebt(const ExchangeTotals &t, double paid, double discount)
{
    return rounded4(exchangeDifference(t) - paid - discount);
}

SignedAmounts signedAmounts(const ExchangeTotals &t, double paid, double discount)
{
    // One sign serves the three amounts, so they stay consistent: 130 returned, 100 issued and 30
    // paid give -30 and -30, and customerDebtChange is 0.
    const double sign = shopPaysBack(t) ? -1 : 1;
    // 0.0 rather than -0.0, so that an even exchange sends plain zeros.
    auto signedOf = [sign](double v) { return v == 0 ? 0.0 : sign * rounded4(v); };
    return {signedOf(exchangeDifference(t)), signedOf(paid), signedOf(discount)};
}

double customerDebtChange(const SignedAmounts &a)
{
    return rounded4(a.due - a.paid - a.discount);
}

void fillExchangeHeader(ClientDataSet &header, const ExchangeHeader &h)
{
    header.close();
    // Both warehouses come right after the bill time.
    QList<FieldDef> fields = pickers::settledHeaderFields(u"ghs_id"_s);
    // Positions count from 0 and the bill time is at 2. The second insert relies on the first
    // having been made. The cells are filled by name, so the shifted fields need no other change.
    fields.insert(3, {u"ckmc_t"_s, FieldType::String, 50});
    fields.insert(4, {u"ckmc_s"_s, FieldType::String, 50});
    header.createDataSet(fields);
    header.Append();
    auto set = [&header](QStringView field, const QString &value) { header.FieldByName(field).setString(value); };
    set(u"ghs_id", h.customerId);
    set(u"Ghs_Name", h.customerName);
    set(u"rq", h.billTime.toString(u"yyyy-MM-dd hh:mm"_s));
    set(u"ckmc_t", h.returnedWarehouse);
    set(u"ckmc_s", h.issuedWarehouse);
    set(u"ckmc", h.issuedWarehouse);
    set(u"ygmc", h.handler);
    set(u"fkfs", h.paymentMethod);
    set(u"bz", h.remark);
    set(u"U_name", h.operatorName);
    set(u"Chain_ID", h.branchId);
    set(u"u_id", h.operatorId);
    set(u"old_id", QString());
    header.FieldByName(u"yfje").setFloat(h.amounts.due);
    header.FieldByName(u"sfje").setFloat(h.amounts.paid);
    header.FieldByName(u"yhje").setFloat(h.amounts.discount);
    header.FieldByName(u"yfk").setFloat(0);
    header.FieldByName(u"Print").setBoolean(false);
    set(u"InvoiceNO", QString());
    header.Post();
}

QString typedAmountRefusal(const QString &typed)
{
    return sql::numberFromInput(typed.trimmed()) ? QString() : QString::fromUtf16(notANumber);
}

QString exchangeBarcodeSql(const QString &barcode)
{
    // There is no LIMIT, so a barcode shared by several parts returns a row for each.
    return u"SELECT a.P_ID, a.P_Unit, a.P_Tm, a.P_BZ, b.NoteName AS cx, a.Kc_SP, a.P_Name, a.P_Type, a.P_Brand, "
           u"a.P_Address, a.P_RetailPrice, a.P_TradePrice1, a.P_TradePrice2, a.P_TradePrice3 FROM PartBasic a "
           u"LEFT JOIN Part_Class b ON a.P_Specifications = b.Child_Num WHERE a.P_Tm = "_s +
           sql::quoted(barcode);
}

} // namespace sales
