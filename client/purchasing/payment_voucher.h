// The supplier payment voucher "付款单" without widgets: the reads of a supplier, its totals and its
// open bills, the three ways of paying, the checks before the save and the header packet.
#pragma once

#include <QList>
#include <QString>
#include <currency.h>
#include <data_packet.h>
#include <field_type.h>

namespace purchasing {

enum class PaymentMode {
    Prepayment, // "对供货商付预付款": money not tied to a bill
    ByAmount,   // "按金额还款": the amounts are spread over the open bills
    ByBills,    // "按单据还款": the operator ticks bills and edits what each receives
};

// One open bill of the voucher's list (a row of CDS_mx).
struct OpenBill
{
    QString id;
    Currency debt;       // T_QK_je
    bool ticked = false; // fk_zt
    Currency paid;       // hkje
    Currency discount;   // yhje
};

struct SupplierTotals
{
    Currency due, paid, discount, deduction;
    Currency debt() const { return due - paid - discount - deduction; }
};

// The supplier's row: Provide_ID, Provide_Name, Provide_Linkman, Provide_Tel.
QString voucherSupplierSql(const QString &supplierId);
// Sums of YF_je, SF_je, YH_je and yfk_je over every purchase-side header of the supplier.
QString supplierTotalsSql(const QString &supplierId);
// The supplier's receipts, returns and opening balances with a debt, oldest first (by date, then
// number), in the columns of the open-bills packet but its three voucher columns.
QString openBillsSql(const QString &supplierId);
// The fields of the open-bills packet CDS_mx, in order.
QList<FieldDef> openBillFields();

// An amount box's text: thousand separators ignored, four decimals kept, 0 when it is no number.
Currency amountOf(const QString &text);

// Ticking gives the bill its whole debt and no discount; unticking clears both.
void tick(OpenBill &bill, bool ticked);

// Spreads payment P and then discount D over the bills in list order. Only bills that are owed
// something receive a share; the others are left unticked. Returns the refusal, or empty.
QString allocateByAmount(QList<OpenBill> &bills, Currency payment, Currency discount);

// What the ticked bills receive, for a voucher paid by bills; refusals as the save shows them.
struct Applied
{
    QString refusal;
    Currency payment;
    Currency discount;
};
Applied appliedByBills(const QList<OpenBill> &bills);

// The question before the save.
QString confirmationText(Currency payment, Currency discount, const QString &account, const QString &handler);

struct VoucherHeader
{
    QString supplierId;
    QString supplierName;
    Currency payment;
    Currency discount;
    QString account;
    QString handler;
    QString date; // yyyy-mm-dd
    QString remark;
    QString operatorName;
    bool prepayment = false;
};
// The one-row header packet CDS_DJ of Update_Ghszw.
DataPacket voucherHeaderPacket(const VoucherHeader &header);

} // namespace purchasing
