// The owner's SMS of the business report: the exact text of a daily and a monthly row.
#include "finance/owner_sms.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(OwnerSms, theTextRunsTheFiguresTogetherWithTheirLabels)
{
    struct Case
    {
        finance::ReportRow row;
        bool monthly;
        QString text;
    };
    const Case cases[] = {
        {{u"2026-12-14"_s, 96, 25.5, 32.4, 16.5, 13.2, 0, 15.9, 19.2},
         false,
         u"(营业日报表)日期:2026-12-14入库金额:96.00出库金额:25.50销售金额:32.40销售成本:16.50销售欠款:13.20"
         "会员交费:0.00当日利润:15.90当日营业额:19.20"_s},
        {{u"2026-12"_s, 0, 0, 1.005, 0, -3.1, 100, -0.004, 100},
         true,
         u"(营业月报表)日期:2026-12入库金额:0.00出库金额:0.00销售金额:1.01销售成本:0.00销售欠款:-3.10"
         "会员交费:100.00当月利润:0.00当月营业额:100.00"_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(finance::ownerSmsText(c.row, c.monthly), c.text);
    }
}

} // namespace
