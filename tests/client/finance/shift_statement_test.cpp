// The shift statement's variables: the statement's spellings, the fields behind them, the loss
// without its sign, the goods sold before returns, the debts of sales and repairs together and the
// drawer's cash with the member top-ups.
#include "finance/shift_statement.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(ShiftStatement, everyVariableTakesItsFieldAsAnAmount)
{
    const QHash<QString, double> figures{
        {u"rk_qcjz"_s, 50}, {u"rk_db"_s, 6},    {u"ck_bs"_s, -3},   {u"ck_xs"_s, 22},     {u"ck_th"_s, 5.5},
        {u"xs_je"_s, 32.4}, {u"xs_cb"_s, 16.5}, {u"yh_je"_s, 1.25}, {u"lr_je"_s, 12.905}, {u"fk_czk"_s, 7},
        {u"th_je"_s, 8.1},  {u"qk_je"_s, 10},   {u"wx_qk"_s, 4},    {u"fk_xj"_s, 20},     {u"jfje"_s, 100}};
    QHash<QString, QString> got;
    for (const auto &[name, text] :
         finance::shiftStatementVariables({u"2026-12-14 08:00"_s, u"2026-12-14 18:00"_s, u"所有操作员"_s}, figures)) {
        EXPECT_FALSE(got.contains(name)) << name.toStdString();
        got[name] = text;
    }
    const std::pair<QString, QString> expected[] = {
        {u"rq1"_s, u"2026-12-14 08:00"_s}, {u"rq2"_s, u"2026-12-14 18:00"_s}, {u"操作员"_s, u"所有操作员"_s},
        {u"期初建帐"_s, u"50.00"_s},       {u"调拔入库"_s, u"6.00"_s},        {u"调拔出库"_s, u"0.00"_s},
        {u"报损出库"_s, u"-3.00"_s},       {u"当日报损"_s, u"3.00"_s},        {u"商品销售金额"_s, u"40.50"_s},
        {u"商品退货金额"_s, u"8.10"_s},    {u"营业总额"_s, u"32.40"_s},       {u"商品销售成本"_s, u"22.00"_s},
        {u"商品退货成本"_s, u"5.50"_s},    {u"销售成本"_s, u"16.50"_s},       {u"优惠金额"_s, u"1.25"_s},
        {u"当日毛利"_s, u"12.91"_s},       {u"储值卡收费"_s, u"7.00"_s},      {u"会员交费"_s, u"100.00"_s},
        {u"欠款金额"_s, u"14.00"_s},       {u"现金收费"_s, u"120.00"_s},
    };
    for (const auto &[name, text] : expected) {
        EXPECT_EQ(got.value(name), text) << name.toStdString();
    }
    EXPECT_EQ(got.size(), 33);
}

} // namespace
