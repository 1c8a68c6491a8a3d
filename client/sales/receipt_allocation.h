// The receipt voucher "收款单" without its widgets: the customer's totals and open bills, the
// three ways a receipt is spread over the bills, the checks, the confirmation text and the two
// packets Update_Khzw takes.
#pragma once

#include <QList>
#include <QString>
#include <client_dataset.h>
#include <currency.h>
#include <optional>

namespace sales {

// The sums over every sales-side bill of the customer: ys, ss, yh, yfk, and qk, the customer's debt
// (negative: a prepayment), which deductions leave alone.
QString customerTotalsSql(const QString &customerId);
// The customer's bills with a debt (sales, returns, repair bills and opening balances), oldest
// first and by number, so that an allocation always visits them in the same order.
QString openBillsSql(const QString &customerId);

// One row of the bill grid.
struct OpenBill
{
    QString id;
    Currency debt; // qk
    bool ticked = false;
    Currency paid;     // hkje, "本单还款"
    Currency discount; // yhje, "本单优惠"
};

// Ticking a bill puts its whole debt on it; unticking takes everything off.
void tick(OpenBill &bill, bool on);

// "按金额还款": spreads `payment` and then `discount` over the bills in list order and returns
// nothing, or refuses before touching a bill when the two together exceed the listed debt. Only
// bills that are owed take money; bills with a negative debt (returns) stay unticked.
std::optional<QString> allocateByAmount(QList<OpenBill> &bills, Currency payment, Currency discount);

// What the voucher carries.
struct VoucherTotals
{
    Currency amount;
    Currency discount;
    int ticked = 0;
};

// "按单据还款": the refusal of the first ticked bill that gets more than its debt, or nothing.
std::optional<QString> byBillsRefusal(const QList<OpenBill> &bills);
// The sums over the ticked bills.
VoucherTotals totalsOf(const QList<OpenBill> &bills);

// The question before the save; amounts as plain decimals without trailing zeros.
QString confirmationText(Currency amount, Currency discount, const QString &account, const QString &handler);
QString plainAmount(Currency amount);

// The header packet CDS_DJ.
struct ReceiptHeader
{
    QString customerId;       // kh_id
    QString customerName;     // kh_Name
    Currency amount;          // fkje
    Currency discount;        // yhje
    QString account;          // fkfs
    QString handler;          // ygmc
    QString date;             // rq, "yyyy-mm-dd"
    QString remark;           // bz
    QString operatorName;     // U_Name
    bool prepayment = false;  // Yfk
    int counterpartyKind = 0; // KhOrHy
};
void fillReceiptHeader(ClientDataSet &header, const ReceiptHeader &receipt);
// The fields of the bill list packet CDS_mx.
QList<FieldDef> receiptBillFields();

inline constexpr char16_t noOpenBill[] = u"没有要付款的欠款单，不能按金额付款！";
inline constexpr char16_t aboveDebt[] = u"付款金额+优惠金额不能大于欠款金额！";
inline constexpr char16_t noBillTicked[] = u"请选择要收款的单据！";

} // namespace sales
