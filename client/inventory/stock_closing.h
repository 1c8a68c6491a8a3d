// The month-end stock closing without widgets: the latest closing, the month and period of the
// next one, the check of the typed month, and the stored closings of one month summed per part.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace inventory {

// Yj_Yf, Yj_Ksrq and Yj_Jzrq of the latest closing, one row or none.
QString latestClosingSql();
// One row when `month` ("yyyy-mm") is closed already.
QString closedMonthSql(const QString &month);

// A stored day as "yyyy-mm-dd", read from the first ten characters of the text; invalid for a
// text that holds no date (never an exception).
QDate storedDay(const QString &text);

struct ClosingPeriod
{
    QString month; // "yyyy-mm"
    QDate from;
    QDate to;
};
// The closing of typed month `typed` (1 to 12): the month of this year, or of last year when it
// lies ahead of today; from the day after `latestEnd` (or from the month's first day when there is
// no earlier closing) up to the month's last day, or today when that comes first. nullopt for a
// month outside 1 to 12.
std::optional<ClosingPeriod> closingPeriod(int typed, const QDate &today, const QDate &latestEnd);
// The month box: "请输入正确的月份！" unless it holds a whole number from 1 to 12.
std::optional<int> typedMonth(const QString &text);

struct ClosingListFilter
{
    QString month;      // "yyyy-mm"
    QString classCodes; // ",'code'" per class, empty for all
    QString warehouse;  // empty: every warehouse of the closing
    QString search;
};
// The closings of one month per part over the chosen warehouses, opening and closing amounts as
// quantity × unit cost; parts whose class row is missing are listed too.
QString closingListSql(const ClosingListFilter &filter);

} // namespace inventory
