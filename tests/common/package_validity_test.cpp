// The one expiry rule of package balances: usable through the start plus the validity days, the
// last day included, 0 days never ending.
#include <gtest/gtest.h>
#include <package_validity.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(PackageValidity, aBalanceIsUsableThroughItsLastDay)
{
    struct Case
    {
        const char *what;
        QDate start;
        qint64 days;
        QDate day;
        bool usable;
    };
    // A fixed day keeps the results independent of the clock of the machine.
    const QDate today(2026, 12, 16);
    // The last usable day is the start plus the days: 30 days from today - 30 end today, and from
    // today - 31 they ended yesterday. 365 days from 2028-02-29 reach 2029-02-28, not March 1. An
    // invalid start counts as no end.
    const Case cases[] = {
        {"no validity", QDate(2020, 1, 1), 0, today, true},
        {"ends today", today.addDays(-30), 30, today, true},
        {"ended yesterday", today.addDays(-31), 30, today, false},
        {"ended two days back", today.addDays(-32), 30, today, false},
        {"started today", today, 1, today, true},
        {"leap day is the last day", QDate(2028, 2, 28), 1, QDate(2028, 2, 29), true},
        {"the day after the leap day", QDate(2028, 2, 28), 1, QDate(2028, 3, 1), false},
        {"a year from a leap day", QDate(2028, 2, 29), 365, QDate(2029, 2, 28), true},
        {"a year and a day from a leap day", QDate(2028, 2, 29), 365, QDate(2029, 3, 1), false},
        {"a start that is no date", QDate(), 30, today, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(packages::usableOn(c.start, c.days, c.day), c.usable) << c.what;
    }
}

TEST(PackageValidity, theEndKeepsTheStartsTimeAndNoValidityShowsNone)
{
    struct Case
    {
        QString start;
        qint64 days;
        QString stored;
        QString shown;
    };
    // The end is the start moved by whole days with its time kept, and a start without a time
    // counts from midnight. With 0 days or an empty start the stored text is empty, while the
    // shown one is the word for none.
    const Case cases[] = {
        {u"2026-12-01 09:30:15"_s, 30, u"2026-12-31 09:30:15"_s, u"2026-12-31 09:30:15"_s},
        {u"2028-02-28 23:59:59"_s, 1, u"2028-02-29 23:59:59"_s, u"2028-02-29 23:59:59"_s},
        {u"2026-12-01"_s, 10, u"2026-12-11 00:00:00"_s, u"2026-12-11 00:00:00"_s},
        {u"2026-12-01 09:30:15"_s, 0, QString(), u"无"_s},
        {QString(), 30, QString(), u"无"_s},
    };
    for (const Case &c : cases) {
        // QString compares a null and an empty string as equal, so either passes for a missing
        // end.
        EXPECT_EQ(packages::endText(c.start, c.days), c.stored) << c.start.toStdString();
        EXPECT_EQ(packages::shownEnd(c.start, c.days), c.shown) << c.start.toStdString();
    }
}

} // namespace
