// The text of the business report's SMS to the owner, built from one row of the daily or monthly
// summary.
#pragma once

#include <QString>

namespace finance {

struct ReportRow
{
    QString rq;
    double rk_je = 0, ck_je = 0, xs_je = 0, xs_cb = 0, qk_je = 0, jfje = 0, lr_je = 0, yyzz = 0;
};

// "(营业日报表)日期:…入库金额:…" with no separators, every amount as "0.00"; the monthly text begins
// "(营业月报表)" and names the month's profit and turnover.
QString ownerSmsText(const ReportRow &row, bool monthly);

} // namespace finance
