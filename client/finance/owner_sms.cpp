/*
 * Joins the figures of one report row into a single run of text, where the labels alone separate
 * the amounts and the monthly flag picks the heading and the period word.
 */
#include "finance/owner_sms.h"

#include <currency.h>

using namespace Qt::Literals::StringLiterals;

namespace finance {

namespace {

QString amount(double value)
{
    // A value that Currency cannot hold is sent as 0.00.
    return Currency::fromDouble(value).value_or(Currency()).toString(2);
}

} // namespace

QString ownerSmsText(const ReportRow &row, bool monthly)
{
    const QString period = monthly ? u"当月"_s : u"当日"_s;
    return (monthly ? u"(营业月报表)日期:"_s : u"(营业日报表)日期:"_s) + row.rq + u"入库金额:"_s + amount(row.rk_je) +
           u"出库金额:"_s + amount(row.ck_je) + u"销售金额:"_s + amount(row.xs_je) + u"销售成本:"_s +
           amount(row.xs_cb) + u"销售欠款:"_s + amount(row.qk_je) + u"会员交费:"_s + amount(row.jfje) + period +
           u"利润:"_s + amount(row.lr_je) + period + u"营业额:"_s + amount(row.yyzz);
}

} // namespace finance
