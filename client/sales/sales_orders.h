// The sales order "销售订单" without its widgets: the SQL text of its customer, barcode, list and
// line queries, the save checks, and the two packets Save_Xsdd takes.
#pragma once

#include <QList>
#include <QString>
#include <client_dataset.h>
#include <currency.h>

namespace sales {

// The customer of an order: by its C_ID, or the customer marked as default when `customerId` is
// empty.
QString orderCustomerSql(const QString &customerId);

// The part whose barcode P_Tm is exactly `barcode`, with its category name and list prices.
QString barcodePartSql(const QString &barcode);

// One row per stored order (zt 44) made between the two days ("yyyy-mm-dd", inclusive): its
// header, customer, zje = Σ dj × sl × dzl and zsl = Σ sl over all its lines, whatever warehouse
// they come from. `search` is looked for in the customer's id, name, short code and phone;
// sold orders (SaveZT 1) only with `showSold`.
QString orderListSql(const QString &from, const QString &to, const QString &search, bool showSold);

// The lines of order `id` as the query page lists them, in entry order.
QString orderListLinesSql(const QString &id);

// The lines of order `id` as the entry page or a sale takes them, in entry order; `withoutZero`
// leaves out the lines of quantity 0.
QString orderEntryLinesSql(const QString &id, bool withoutZero);

// What the save checks look at.
struct OrderCheck
{
    int lineCount = 0;
    QString customerId;
    QString handler;
    QString account;
    Currency deposit;
};

enum class OrderField { None, Lines, Customer, Handler, Account, Deposit };

struct OrderRefusal
{
    QString text;
    OrderField focus = OrderField::None;
};

// The first failing check in the screen's order; empty text when the order may be saved. A
// payment method is needed only with a deposit; a negative deposit is refused.
OrderRefusal orderRefusal(const OrderCheck &order);

// The fields of the line packet CDS_DD, in the order sent.
QList<FieldDef> orderLineFields();

// The header packet CDS_DD_DJ.
struct OrderHeader
{
    QString customerId;   // Ghs_id
    QString customerName; // Ghs_Name
    QString date;         // rq, "yyyy-mm-dd hh:mm"
    QString warehouse;    // ckmc
    QString handler;      // ygmc
    QString account;      // fkfs
    QString remark;       // bz
    QString operatorName; // U_name
    QString branchId;     // Chain_ID
    QString operatorId;   // u_id
    QString replacedId;   // old_id
    QString deliveryDate; // JhRQ, "yyyy-mm-dd"
    Currency deposit;     // yfje
};
void fillOrderHeader(ClientDataSet &header, const OrderHeader &order);

// Messages of the screen.
inline constexpr char16_t noLines[] = u"请选择配件信息！";
inline constexpr char16_t noCustomer[] = u"请选择客户！";
inline constexpr char16_t noHandler[] = u"请选择经办人！";
inline constexpr char16_t noAccount[] = u"请选择付款方式！";
inline constexpr char16_t negativeDeposit[] = u"预付订金不能为负数！";
inline constexpr char16_t unknownBarcode[] = u"配件不存在，请重新输入！";
inline constexpr char16_t soldNotChanged[] = u"该订单已经销售，不能再修改了！";
inline constexpr char16_t soldNotSold[] = u"该订单已经销售，不能再销售了！";
inline constexpr char16_t soldNotDeleted[] = u"该订单已经销售，不能删除！";
inline constexpr char16_t deleteOrderQuestion[] = u"是否要删除该订单信息?";
inline constexpr char16_t deleteLineQuestion[] = u"是否要删除该配件信息?";
inline constexpr char16_t leaveOrderQuestion[] = u"有配件正在订单中是否确认要退出?";

} // namespace sales
