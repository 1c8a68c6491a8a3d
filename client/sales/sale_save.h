// The save of the parts sale without its widgets: the checks of "保存(F5)" in their order, the
// customer's credit limit, the three packets sent to the server, the short-stock box, and the
// balance text of the print record.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <currency.h>
#include <data_packet.h>
#include <optional>

namespace sales {

// What the checks read from the screen.
struct SaleChecks
{
    bool memberMode = false;
    QString customerId; // KhID
    QString cardNumber; // AdvEdit_Hykh
    QString handler;
    QString paymentMethod;
    Currency debt;
    int lineCount = 0;
};

// The control that takes the focus after a refusal.
enum class SaleField { CustomerName, MemberName, Handler, PaymentMethod, Paid, QuickSearch };

struct SaleRefusal
{
    QString message;
    SaleField focus;
};

// The first check that fails, in the screen's order; nothing when the bill may be saved. A bill
// without lines is refused as well ("请选择配件信息！"), after the six checks of the counterparty,
// handler, payment method and debt.
std::optional<SaleRefusal> saleRefusal(const SaleChecks &c);

// The credit limit of a customer: passes, asks "是否确定继续?", or refuses, by Sys_Parameter's
// Setup_Xyed. Only a bill that adds debt is checked: a paid bill never is.
enum class CreditVerdict { Pass, Ask, Refuse };
struct CreditCheck
{
    Currency limit;            // C_Xyed; 0 = no limit
    bool balanceIsDebt = true; // the balance label reads "客户欠款：" (not "客户预付：")
    Currency existingDebt;     // the balance field
    Currency billDebt;         // this bill's debt
    int setupXyed = 0;
};
CreditVerdict creditVerdict(const CreditCheck &c);
QString creditQuestion(Currency limit); // "欠款金额已经达到该客户的信用额度[…]元，是否确定继续?"
QString creditRefusal(Currency limit); // "…，该单据不能保存。"

// One row of Select_Fkcxs.
struct ShortStockRow
{
    QString partId, held, wanted;
};
// "以下配件库存数量小于出库数量：" + CR + one line per row, each ending in CR; empty without rows.
QString shortStockMessage(const QList<ShortStockRow> &rows);
QList<ShortStockRow> shortStockRows(const DataPacket &packet);

inline constexpr char16_t noCourier[] = u"不用快递";

// The header of both saves.
struct SaleHeader
{
    bool memberMode = false;
    QString counterpartyId; // KhID or the card number
    QString counterpartyName;
    QDateTime billTime; // the bill date with the clock time
    QString warehouse, handler, paymentMethod, remark;
    QString operatorName, branchId, operatorId;
    QString orderId;     // XSDD_ID
    QString temporaryId; // Temp_id
    Currency due, paid, discount;
    Currency deduction; // sent only when the deduction box is ticked
    bool deductionTicked = false;
    QString invoiceNo;
    QString courier; // the courier combo's text; "不用快递" sends no courier
    Currency courierFee;
    QString waybill;
};
// CDS_XS_DJ, the settled header.
DataPacket settledHeaderPacket(const SaleHeader &h);
// CDS_XS_DD, the temporary header (kind 4).
DataPacket temporaryHeaderPacket(const SaleHeader &h);

// The fields of CDS_XS, the line packet, in the order sent.
QList<FieldDef> saleLineFields();

// khqk of the print record in customer mode: the balance (negative for a prepayment) plus this
// bill's debt and deduction, as "客户欠款：12.00" or "客户预付：3.00".
QString printedBalance(Currency balance, bool balanceIsDebt, Currency billDebt, Currency deduction);

} // namespace sales
