/*
 * Pins the lunar calendar routines against known dates: the month tables, the conversion of solar
 * dates, the difference in days and the date texts. The table tests come first because the
 * conversion rests on the same month lengths and leap months. Two helpers turn the routines'
 * out-parameters and packed month lengths into values that can be compared and printed. The limits
 * of the supported range, 1 January 1901 and 10 February 2051, are tested from both sides.
 */
#include "routines/Calendar.h"
#include "routines/Calendar_tables.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// There is no mark for a leap month, as the routine returns none: a day in a leap month equals the
// same day of the regular month before it.
struct LunarDate
{
    int year, month, day;
    friend bool operator==(const LunarDate &, const LunarDate &) = default;
};

// GoogleTest finds this by argument lookup and prints dates such as 2020-4-1 in a failure instead
// of raw bytes.
std::ostream &operator<<(std::ostream &out, const LunarDate &d)
{
    return out << d.year << '-' << d.month << '-' << d.day;
}

// A refused date fails the calling test but does not stop it, and the outputs are returned as the
// routine left them.
LunarDate lunarOf(QDate solar)
{
    quint16 y = 0, m = 0, d = 0;
    EXPECT_TRUE(Calendar::GetLunarDate(QDateTime(solar, QTime(0, 0)), y, m, d)) << solar.toString().toStdString();
    return {y, m, d};
}

// The months of a year in order, the leap month after the month it repeats, as the routines give them.
std::vector<int> monthLengths(quint16 year)
{
    std::vector<int> days;
    for (quint16 m = 1; m <= 12; ++m) {
        // The low 16 bits hold the regular month's length and the high 16 bits that of its leap
        // month, or 0. For month 4 of 1906 that is 29 and 30, pushed in this order, so a leap year
        // gives 13 entries and other years 12.
        const quint32 both = Calendar::LunarMonthDays(year, m);
        days.push_back(int(both & 0xFFFF));
        if (both >> 16) {
            days.push_back(int(both >> 16));
        }
    }
    return days;
}

} // namespace

TEST(LunarTables, holdTheTellingRows)
{
    const struct
    {
        quint16 year, word, leap;
        std::vector<int> months;
        int yearDays;
    } rows[] = {
        {1901, 0x4AE0, 0, {29, 30, 29, 29, 30, 29, 30, 29, 30, 30, 30, 29}, 354},
        {1903, 0x5268, 5, {29, 30, 29, 30, 29, 29, 30, 29, 29, 30, 30, 29, 30}, 383},
        {1906, 0x6AA8, 4, {29, 30, 30, 29, 30, 29, 30, 29, 30, 29, 30, 29, 30}, 384},
        {2020, 0x74A8, 4, {29, 30, 30, 30, 29, 30, 29, 29, 30, 29, 30, 29, 30}, 384},
        {2023, 0x4DA8, 2, {29, 30, 29, 29, 30, 30, 29, 30, 30, 29, 30, 29, 30}, 384},
        {2050, 0x55B0, 3, {29, 30, 29, 30, 29, 30, 29, 30, 30, 29, 30, 30, 29}, 384},
    };
    for (const auto &r : rows) {
        // The month table starts at 1901, hence the offset.
        EXPECT_EQ(Calendar::tables::monthWords[r.year - 1901], r.word) << r.year;
        EXPECT_EQ(Calendar::GetLeapMonth(r.year), r.leap) << r.year;
        EXPECT_EQ(monthLengths(r.year), r.months) << r.year;
        EXPECT_EQ(Calendar::LunarYearDays(r.year), r.yearDays) << r.year;
    }
    const quint8 firstLeapBytes[] = {0x00, 0x50, 0x04, 0x00, 0x20, 0x60, 0x05, 0x00, 0x20, 0x70};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Calendar::tables::leapBytes[i], firstLeapBytes[i]) << i;
    }
}

// Published tables disagree on these years. 1933: the leap fifth month has 30 days and the sixth
// 29 (some tables swap them). 2033: the leap month is the eleventh (some tables put it after the
// seventh). 1987: a leap sixth month.
TEST(LunarTables, followTheCalendarWhereCommonTablesDisagree)
{
    EXPECT_EQ(Calendar::GetLeapMonth(1933), 5);
    // Both halves are 30 here. The next month has 29 days, which the dates below confirm: 23 July
    // is day 1 of the sixth month and 21 August, 29 days later, day 1 of the seventh.
    EXPECT_EQ(Calendar::LunarMonthDays(1933, 5), (30u << 16) | 30u);
    EXPECT_EQ(Calendar::LunarMonthDays(1933, 6), 29u);
    EXPECT_EQ(lunarOf(QDate(1933, 7, 22)), (LunarDate{1933, 5, 30})); // last day of the leap fifth month
    EXPECT_EQ(lunarOf(QDate(1933, 7, 23)), (LunarDate{1933, 6, 1}));
    EXPECT_EQ(lunarOf(QDate(1933, 8, 21)), (LunarDate{1933, 7, 1}));

    EXPECT_EQ(Calendar::GetLeapMonth(2033), 11);
    EXPECT_EQ(lunarOf(QDate(2033, 12, 22)), (LunarDate{2033, 11, 1})); // first day of the leap eleventh
    EXPECT_EQ(lunarOf(QDate(2034, 1, 20)), (LunarDate{2033, 12, 1}));
    EXPECT_EQ(lunarOf(QDate(2034, 2, 19)), (LunarDate{2034, 1, 1}));

    EXPECT_EQ(Calendar::GetLeapMonth(1987), 6);
    EXPECT_EQ(lunarOf(QDate(1987, 7, 26)), (LunarDate{1987, 6, 1}));
}

TEST(LunarTables, everyYearHasALengthOfALunarYear)
{
    // These are all the years of the table. Twelve months of 29 or 30 days come to about 354, and
    // a leap month adds 29 or 30 more.
    for (quint16 year = 1901; year <= 2050; ++year) {
        const int days = Calendar::LunarYearDays(year);
        if (Calendar::GetLeapMonth(year) == 0) {
            EXPECT_TRUE(days >= 353 && days <= 355) << year << ": " << days;
        } else {
            EXPECT_TRUE(days >= 383 && days <= 385) << year << ": " << days;
            EXPECT_EQ(Calendar::tables::monthWords[year - 1901] & 0x7, 0) << year; // bits below month 13
        }
    }
    // 1900 lies before the first table row, yet the routine still answers for it.
    EXPECT_EQ(Calendar::LunarMonthDays(1900, 3), 30u);
}

// The first supported day already falls in the eleventh month of lunar 1900, so the conversion has
// to cope with the year before the table. The last is the final day of lunar 2050. 23 April and 23
// May 2020 both give 4/1, the second in the leap month.
TEST(GetLunarDate, convertsSolarDates)
{
    const struct
    {
        QDate solar;
        LunarDate lunar;
    } cases[] = {
        {QDate(1901, 1, 1), {1900, 11, 11}},  {QDate(1901, 1, 19), {1900, 11, 29}},
        {QDate(1901, 1, 20), {1900, 12, 1}},  {QDate(1901, 2, 18), {1900, 12, 30}},
        {QDate(1901, 2, 19), {1901, 1, 1}},   {QDate(2020, 1, 25), {2020, 1, 1}},
        {QDate(2020, 5, 22), {2020, 4, 30}},  {QDate(2020, 5, 23), {2020, 4, 1}}, // leap fourth month
        {QDate(2020, 4, 23), {2020, 4, 1}},   {QDate(2020, 6, 21), {2020, 5, 1}},
        {QDate(2021, 2, 11), {2020, 12, 30}}, {QDate(2021, 2, 12), {2021, 1, 1}},
        {QDate(2051, 2, 10), {2050, 12, 29}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(lunarOf(c.solar), c.lunar) << c.solar.toString(Qt::ISODate).toStdString();
    }
}

TEST(GetLunarDate, ignoresTheTimeOfDayAndRefusesDatesOutsideTheTables)
{
    quint16 y = 0, m = 0, d = 0;
    ASSERT_TRUE(Calendar::GetLunarDate(QDateTime(QDate(2020, 1, 25), QTime(23, 59, 59)), y, m, d));
    EXPECT_EQ((LunarDate{y, m, d}), (LunarDate{2020, 1, 1}));
    EXPECT_FALSE(Calendar::GetLunarDate(QDateTime(QDate(1900, 12, 31), QTime(12, 0)), y, m, d));
    // The variables still held 2020-1-1 from the call above, so zeros prove that a refused date
    // clears them.
    EXPECT_EQ((LunarDate{y, m, d}), (LunarDate{0, 0, 0}));
    EXPECT_FALSE(Calendar::GetLunarDate(QDateTime(QDate(2051, 2, 11), QTime(0, 0)), y, m, d));
    EXPECT_EQ(Calendar::FormatDate(QDateTime(QDate(2051, 2, 11), QTime(0, 0)), 1), QString());
}

TEST(CalcDateDiff, truncatesToWholeDaysOfWallClockTime)
{
    // Where clocks go forward on 29 March 2026, noon to noon lasts only 23 hours but must still
    // count as one day. The last case spans four and a half days and is cut to 4.
    const QDateTime start(QDate(2026, 3, 28), QTime(12, 0));
    EXPECT_EQ(Calendar::CalcDateDiff(QDateTime(QDate(2026, 3, 29), QTime(11, 59)), start), 0);
    EXPECT_EQ(Calendar::CalcDateDiff(QDateTime(QDate(2026, 3, 29), QTime(12, 0)), start), 1);
    EXPECT_EQ(Calendar::CalcDateDiff(QDateTime(QDate(2026, 4, 2), QTime(0, 0)), start), 4);
}

// Format 1 writes the lunar date: 3 May 2020 is ten days after 4/1, so 04-11. Formats 2 to 6 write
// the solar date with a two-digit month and an unpadded day. Numbers outside 1 to 6 give an empty
// text.
TEST(FormatDate, writesEachForm)
{
    const QDateTime date(QDate(2020, 5, 3), QTime(8, 0));
    const struct
    {
        int format;
        QString text;
    } cases[] = {
        {1, u"04-11"_s},
        {2, u"2020-05-3"_s},
        {3, u"2020/05/3"_s},
        {4, u"2020年05月3日"_s},
        {5, u"二○二○年○五月三日"_s},
        {6, u"贰零贰零年零伍月叁日"_s},
        {0, QString()},
        {7, QString()},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Calendar::FormatDate(date, c.format), c.text) << c.format;
    }
    // The first day of the leap fourth month reads like that of the regular fourth month.
    EXPECT_EQ(Calendar::FormatDate(QDateTime(QDate(2020, 5, 23), QTime(0, 0)), 1), u"04-01"_s);
    EXPECT_EQ(Calendar::FormatDate(QDateTime(QDate(2020, 4, 23), QTime(0, 0)), 1), u"04-01"_s);
}
