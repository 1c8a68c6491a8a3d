/*
 * Turns the shift's figures into the name and text pairs that fill the hand-over statement. The
 * span's texts pass through unchanged, while amounts are looked up by field name, some of them
 * added in pairs, and formatted with two decimals. The names on the left must match the bracketed
 * names in shiftStatementLayout.
 */
#include "finance/shift_statement.h"

#include <cmath>
#include <currency.h>

using namespace Qt::Literals::StringLiterals;

namespace finance {

QList<std::pair<QString, QString>> shiftStatementVariables(const ShiftSpan &span, const QHash<QString, double> &figures)
{
    // A number that Currency cannot take falls back to a default Currency instead of stopping the
    // statement; 12.5 becomes "12.50".
    const auto amount = [&](double v) { return Currency::fromDouble(v).value_or(Currency()).toString(2); };
    // The lookup is case-sensitive, so the keys must be in lower case; a missing key gives 0.0.
    const auto field = [&](const QString &name) { return amount(figures.value(name)); };
    // Adds the raw figures and formats the total once, rather than adding two formatted amounts.
    const auto sum = [&](const QString &a, const QString &b) { return amount(figures.value(a) + figures.value(b)); };
    return {
        {u"rq1"_s, span.from},
        {u"rq2"_s, span.to},
        {u"操作员"_s, span.operatorText},
        {u"入库总额"_s, field(u"rk_je"_s)},
        {u"期初建帐"_s, field(u"rk_qcjz"_s)},
        {u"进货入库"_s, field(u"rk_jh"_s)},
        {u"采购退货"_s, field(u"rk_th"_s)},
        {u"调拔入库"_s, field(u"rk_db"_s)},
        {u"报溢入库"_s, field(u"rk_by"_s)},
        {u"出库总额"_s, field(u"ck_je"_s)},
        {u"销售出库"_s, field(u"ck_xs"_s)},
        {u"销售退货"_s, field(u"ck_th"_s)},
        {u"调拔出库"_s, field(u"ck_db"_s)},
        {u"报损出库"_s, field(u"ck_bs"_s)},
        {u"营业总额"_s, field(u"xs_je"_s)},
        // xs_je is the goods sold less the goods taken back, each at its price.
        {u"商品销售金额"_s, sum(u"xs_je"_s, u"th_je"_s)},
        {u"商品退货金额"_s, field(u"th_je"_s)},
        {u"优惠金额"_s, field(u"yh_je"_s)},
        {u"欠款金额"_s, sum(u"qk_je"_s, u"wx_qk"_s)},
        {u"销售成本"_s, field(u"xs_cb"_s)},
        {u"商品销售成本"_s, field(u"ck_xs"_s)},
        {u"商品退货成本"_s, field(u"ck_th"_s)},
        {u"当日报损"_s, amount(std::abs(figures.value(u"ck_bs"_s)))},
        {u"当日报溢"_s, field(u"rk_by"_s)},
        {u"维修金额"_s, field(u"wx_je"_s)},
        {u"美容金额"_s, field(u"mr_je"_s)},
        {u"当日毛利"_s, field(u"lr_je"_s)},
        {u"当日营业额"_s, field(u"yyzz"_s)},
        {u"会员交费"_s, field(u"jfje"_s)},
        // What came into the drawer: the bills' and vouchers' takings and the member top-ups.
        {u"现金收费"_s, sum(u"fk_xj"_s, u"jfje"_s)},
        {u"信用卡收费"_s, field(u"fk_xyk"_s)},
        {u"代金券收费"_s, field(u"fk_djq"_s)},
        {u"储值卡收费"_s, field(u"fk_czk"_s)},
    };
}

} // namespace finance
