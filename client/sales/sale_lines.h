// How lines come into the parts sale, without widgets: the quick search, the starting price and
// rate of a part for the bill's counterparty, a line typed into the grid, and the queries that
// load a temporary bill, a sales order and the counterparty.
#pragma once

#include <QString>
#include <QStringList>
#include <currency.h>
#include <optional>

namespace sales {

// "编号、名称、条码、简码(F2)：": the parts in use whose code, name, short code, part size,
// barcode or brand contains the text.
QString quickSearchSql(const QString &text);
inline constexpr char16_t partNotFound[] = u"商品不存在，请重新输入！";

// The default customer (kh empty) or the customer kh, with its parts discount rate as xszk.
QString customerSql(const QString &kh);
// The member with the card number and the rate of the member's type as dzl.
QString memberSql(const QString &card);

// The lines of temporary sale `id`: its part lines and its temporary parts, in the order saved
// (Auto_ID), the temporary parts with their typed cost in cb.
QString temporaryBillLinesSql(const QString &id);
// The lines of sales order `id` with a quantity, in the order saved.
QString orderLinesSql(const QString &id);
// The prices of a part for the price menus (trade prices 1 to 3 and the retail price).
QString partPricesSql(const QString &partId);

// A price, rate or quantity typed into the grid: the value to store (four decimals), or the
// refusal. A rate must lie in (0, 1], as on every other road a line takes; a quantity above 0.
enum class GridField { Price, Rate, Quantity };
struct GridValue
{
    double value = 0;
    QString refusal;
};
GridValue gridValue(GridField field, const QString &text);
// Above 1 the quantity dialog's "折扣率不能大于1！".
inline constexpr char16_t rateNotPositive[] = u"折扣率必须大于0！";
inline constexpr char16_t quantityNotPositive[] = u"数量必须大于0！";
inline constexpr char16_t notANumber[] = u"请输入正确的数字！";

// price × quantity × rate, rounded to four decimals.
double lineTotal(double price, double quantity, double rate);

// The courier dialogs.
// TF_KdxxAdd's insert: the trimmed name, its short code from the name as typed, the branch.
struct NewCourier
{
    QString name, phone, contact, address, remark, branchId, reportPath;
    Currency defaultFee;
};
QString insertCourierSql(const NewCourier &c);
inline constexpr char16_t courierNameMissing[] = u"快递名称不能为空，请重新输入！";
inline constexpr char16_t courierFeeInvalid[] = u"快递费用必须是不小于0的金额，请重新输入！";
// The contact data of a courier of the branch, by name.
QString courierSql(const QString &name, const QString &branchId);

} // namespace sales
