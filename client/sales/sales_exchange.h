// What the sales exchange computes and sends, without widgets: the difference between the lines
// taken back and the lines issued and which side pays it, the debt left, the signed amounts of the
// header packet, the header packet itself, the exact-barcode read and the printed balance.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <client_dataset.h>
#include <currency.h>

namespace sales {

// CDS_XSTH and CDS_XS: the sales-side bill line with the category and the warehouse of each
// line; an exchange offers no temporary parts, so the cost field stays 0.
QList<FieldDef> exchangeLineFields();

// The two totals (sums of zje), rounded to four decimals.
struct ExchangeTotals
{
    double returned = 0; // 退回总额
    double issued = 0;   // 换出总额
};

// |issued − returned|: what one side owes the other.
double exchangeDifference(const ExchangeTotals &t);
// The shop pays the difference back only when the returned lines are worth more; at equal totals
// nothing is owed and the paid field keeps the customer's caption.
bool shopPaysBack(const ExchangeTotals &t);
// "实退金额：" when the shop pays back, "实收金额：" otherwise.
QString paidCaption(const ExchangeTotals &t);
// The paid amount the difference rule sets: 0 for an on-account payment method, else the difference.
double paidByRule(const ExchangeTotals &t, bool onAccount);
// "欠款金额：": difference − paid − discount, as the screen shows it (the side that owes is the one
// the caption names).
double exchangeDebt(const ExchangeTotals &t, double paid, double discount);

// yfje, sfje and yhje as the server books them: positive when the customer pays the difference,
// negative when the shop pays it back.
struct SignedAmounts
{
    double due = 0;
    double paid = 0;
    double discount = 0;
};
SignedAmounts signedAmounts(const ExchangeTotals &t, double paid, double discount);
// What this bill adds to the customer's balance (due − paid − discount, signed): above 0 the
// customer owes more, below 0 the customer holds more as a prepayment.
double customerDebtChange(const SignedAmounts &a);

// CDS_HH_DJ, one row: the standard bill header with the two warehouses after rq.
struct ExchangeHeader
{
    QString customerId, customerName;
    QDateTime billTime; // the bill date with the current time; sent as "yyyy-mm-dd hh:mm"
    QString returnedWarehouse, issuedWarehouse;
    QString handler, paymentMethod, remark;
    QString operatorName, operatorId, branchId;
    SignedAmounts amounts;
};
void fillExchangeHeader(ClientDataSet &header, const ExchangeHeader &h);

// The part whose barcode is exactly `barcode` (parts not in use too), with its category as cx
// and the prices the line dialog offers.
QString exchangeBarcodeSql(const QString &barcode);
inline constexpr char16_t exchangePartNotFound[] = u"配件不存在，请重新输入！";

// A paid or discount amount as typed: "请输入正确的数字！" when it is not a number, else empty.
QString typedAmountRefusal(const QString &typed);

// The save's checks, in order; the typed amounts and the negative-debt question follow them.
inline constexpr char16_t exchangeNoLines[] = u"请选择配件信息！";
inline constexpr char16_t exchangeNoCustomer[] = u"请选择客户！";
inline constexpr char16_t exchangeNoHandler[] = u"请选择经办人！";
inline constexpr char16_t exchangeNoPaymentMethod[] = u"请选择付款方式！";
inline constexpr char16_t exchangeNegativeDebt[] = u"欠款金额为负数，系统将自动保存成预付款，是否确定继续?";
// Paying back more than the returned lines are worth above the issued ones would leave the customer
// owing the excess, not holding a prepayment, so it is refused instead of asked.
inline constexpr char16_t exchangeRefundAboveDifference[] = u"实退金额不能大于应退金额！";

} // namespace sales
