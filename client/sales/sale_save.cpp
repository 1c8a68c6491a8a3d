/*
 * Decides whether a sale may be saved and turns its header into the packets for the server.
 * saleRefusal checks the entries and creditVerdict weighs the customer's debt against the limit;
 * the caller shows the message and acts on the verdict. The settled and the temporary save each
 * have their own header packet, both filled from the same SaleHeader. The functions share no
 * state, so what they decide depends on their arguments alone.
 */
#include "sales/sale_save.h"

#include "pickers/picked_lines.h"

#include <bill_kind.h>

using namespace Qt::Literals::StringLiterals;

namespace sales {

std::optional<SaleRefusal> saleRefusal(const SaleChecks &c)
{
    if (!c.memberMode && c.customerId.isEmpty()) {
        return SaleRefusal{u"请选择客户！"_s, SaleField::CustomerName};
    }
    if (c.memberMode && c.cardNumber.isEmpty()) {
        return SaleRefusal{u"请选择会员！"_s, SaleField::MemberName};
    }
    if (c.handler.isEmpty()) {
        return SaleRefusal{u"请选择经办人！"_s, SaleField::Handler};
    }
    if (c.paymentMethod.isEmpty()) {
        return SaleRefusal{u"请选择付款方式！"_s, SaleField::PaymentMethod};
    }
    // Tested before the member rule, so a member's bill with a negative debt gets this message and
    // the next check meets only debts above zero.
    if (c.debt < Currency()) {
        return SaleRefusal{u"欠款金额不能为负数，请调整后再保存！"_s, SaleField::Paid};
    }
    if (c.memberMode && !c.debt.isZero()) {
        return SaleRefusal{u"会员消费不能欠款！"_s, SaleField::Paid};
    }
    if (c.lineCount == 0) {
        return SaleRefusal{u"请选择配件信息！"_s, SaleField::QuickSearch};
    }
    return std::nullopt;
}

CreditVerdict creditVerdict(const CreditCheck &c)
{
    // Reaching the limit already counts: with a limit of 1000 and an existing debt of 600, a bill
    // debt of 399 passes, but 400 goes on to the setting below. No limit, a prepayment balance or
    // a bill without debt passes before the setting is looked at.
    if (c.limit.isZero() || !c.balanceIsDebt || c.billDebt <= Currency() || c.limit > c.existingDebt + c.billDebt) {
        return CreditVerdict::Pass;
    }
    switch (c.setupXyed) {
    case 0:
        return CreditVerdict::Ask;
    case 1:
        return CreditVerdict::Refuse;
    default:
        return CreditVerdict::Pass;
    }
}

QString creditQuestion(Currency limit)
{
    return u"欠款金额已经达到该客户的信用额度[%1]元，是否确定继续?"_s.arg(limit.toWire());
}

QString creditRefusal(Currency limit)
{
    return u"欠款金额已经达到该客户的信用额度[%1]元，该单据不能保存。"_s.arg(limit.toWire());
}

QString shortStockMessage(const QList<ShortStockRow> &rows)
{
    QString list;
    for (const ShortStockRow &r : rows) {
        list += u"配件编号[%1]，库存数量[%2]，出库数量[%3]\r"_s.arg(r.partId, r.held, r.wanted);
    }
    // The heading is added only when there are rows, so the caller can take an empty text as
    // nothing to show.
    return list.isEmpty() ? QString() : u"以下配件库存数量小于出库数量：\r"_s + list;
}

QList<ShortStockRow> shortStockRows(const DataPacket &packet)
{
    QList<ShortStockRow> rows;
    const int part = packet.fieldIndex(u"spid");
    const int held = packet.fieldIndex(u"kcsl");
    const int wanted = packet.fieldIndex(u"xssl");
    // The columns are found by name, so their order in the packet does not matter. If one of them
    // is absent the list stays empty, and shortStockMessage then gives an empty text.
    if (part < 0 || held < 0 || wanted < 0) {
        return rows;
    }
    for (int r = 0; r < packet.rowCount(); ++r) {
        rows << ShortStockRow{packet.text(r, part), packet.text(r, held), packet.text(r, wanted)};
    }
    return rows;
}

namespace {

QString billTimeText(const QDateTime &t)
{
    // Seconds are dropped: 14:05:59 is sent as 14:05. Both headers use this form.
    return t.toString(u"yyyy-MM-dd hh:mm"_s);
}

} // namespace

DataPacket settledHeaderPacket(const SaleHeader &h)
{
    // The cells below are written by position. The four fields added here are filled at 19 to 22,
    // which holds only while settledHeaderFields returns 19 fields; a change to that shared list
    // must be matched by the indexes here.
    DataPacket p(pickers::settledHeaderFields(u"ghs_id"_s) + QList<FieldDef>{
                                                                 {u"KhHyZt"_s, FieldType::Integer},
                                                                 {u"Kdmc"_s, FieldType::String, 50},
                                                                 {u"Kdje"_s, FieldType::Currency},
                                                                 {u"Kddh"_s, FieldType::String, 20},
                                                             });
    const int r = p.appendRow();
    QString replaced;
    if (!h.orderId.isEmpty()) {
        replaced = h.orderId;
    }
    // Checked second so that the temporary bill wins when an order id is set too; this header has
    // one place for the replaced bill, while the temporary header sends both ids.
    if (!h.temporaryId.isEmpty()) {
        replaced = h.temporaryId;
    }
    // Name, fee and waybill hang on this one flag, so a fee or waybill left on the screen is not
    // sent without a courier.
    const bool courier = !h.courier.isEmpty() && h.courier != QStringView(noCourier);
    p.setText(r, 0, h.counterpartyId);
    p.setText(r, 1, h.counterpartyName);
    p.setText(r, 2, billTimeText(h.billTime));
    p.setText(r, 3, h.warehouse);
    p.setText(r, 4, h.handler);
    p.setText(r, 5, h.paymentMethod);
    p.setText(r, 6, h.remark);
    p.setText(r, 7, h.operatorName);
    p.setText(r, 8, h.branchId);
    p.setText(r, 9, h.operatorId);
    p.setText(r, 10, replaced);
    p.setNumber(r, 11, h.due.toDouble());
    p.setNumber(r, 12, h.paid.toDouble());
    p.setNumber(r, 13, h.discount.toDouble());
    p.setNumber(r, 14, h.deductionTicked ? h.deduction.toDouble() : 0.0);
    p.setBoolean(r, 15, false);
    p.setText(r, 18, h.invoiceNo);
    p.setInteger(r, 19, h.memberMode ? int(bills::Counterparty::Member) : int(bills::Counterparty::Customer));
    p.setText(r, 20, courier ? h.courier : QString());
    p.setCurrency(r, 21, courier ? h.courierFee : Currency());
    p.setText(r, 22, courier ? h.waybill : QString());
    return p;
}

DataPacket temporaryHeaderPacket(const SaleHeader &h)
{
    // This list carries no amounts and no courier, so a temporary bill is sent without them. The
    // indexes below count along it: a field put in the middle shifts the ones after it.
    DataPacket p({
        {u"Ghs_id"_s, FieldType::String, 20},
        {u"Ghs_Name"_s, FieldType::String, 200},
        {u"rq"_s, FieldType::String, 20},
        {u"ckmc"_s, FieldType::String, 50},
        {u"ygmc"_s, FieldType::String, 50},
        {u"fkfs"_s, FieldType::String, 50},
        {u"bz"_s, FieldType::String, 200},
        {u"U_name"_s, FieldType::String, 20},
        {u"Chain_ID"_s, FieldType::String, 20},
        {u"u_id"_s, FieldType::String, 20},
        {u"Print"_s, FieldType::Boolean},
        {u"DD_ID"_s, FieldType::String, 20},
        {u"zt"_s, FieldType::Integer},
        {u"old_id"_s, FieldType::String, 20},
        {u"KhHyZt"_s, FieldType::Integer},
    });
    const int r = p.appendRow();
    p.setText(r, 0, h.counterpartyId);
    p.setText(r, 1, h.counterpartyName);
    p.setText(r, 2, billTimeText(h.billTime));
    p.setText(r, 3, h.warehouse);
    p.setText(r, 4, h.handler);
    p.setText(r, 5, h.paymentMethod);
    p.setText(r, 6, h.remark);
    p.setText(r, 7, h.operatorName);
    p.setText(r, 8, h.branchId);
    p.setText(r, 9, h.operatorId);
    p.setBoolean(r, 10, false);
    p.setText(r, 11, h.orderId);
    p.setInteger(r, 12, int(bills::TempSheetKind::Sale));
    p.setText(r, 13, h.temporaryId);
    p.setInteger(r, 14, h.memberMode ? int(bills::Counterparty::Member) : int(bills::Counterparty::Customer));
    return p;
}

QList<FieldDef> saleLineFields()
{
    return pickers::billLineFields() + QList<FieldDef>{
                                           {u"Cx"_s, FieldType::String, 50},
                                           {u"W_Name"_s, FieldType::String, 50},
                                           {u"Cb"_s, FieldType::Currency},
                                       };
}

QString printedBalance(Currency balance, bool balanceIsDebt, Currency billDebt, Currency deduction)
{
    // A debt counts as positive and a prepayment as negative. The deduction is added because it
    // uses up prepayment: a prepayment of 20 with a deduction of 17 and no new debt gives -3,
    // printed as "客户预付：3.00".
    Currency total = balanceIsDebt ? balance : -balance;
    total += billDebt;
    total += deduction;
    // A total of exactly zero takes the second branch and prints as a prepayment of 0.00.
    return total > Currency() ? u"客户欠款："_s + total.toString(2) : u"客户预付："_s + (-total).toString(2);
}

} // namespace sales
