/*
 * Converts Gregorian dates to the Chinese lunar calendar with packed year tables, and writes dates
 * in several formats. GetLunarDate counts the days since 1901-01-01, and l_CalcLunarDate takes
 * whole lunar years and then months off that count. Dates outside the covered range fail with all
 * three outputs at zero, which FormatDate turns into an empty string for its lunar format.
 */
#include "routines/Calendar.h"

#include "routines/Calendar_tables.h"

using namespace Qt::Literals::StringLiterals;

namespace Calendar {
namespace {

constexpr qint64 msecsPerDay = 86'400'000;
const QDate spanOrigin(1901, 1, 1);
// Days from 1901-01-01 to lunar 1901-01-01 (1901-02-19); the span before it lies in lunar 1900,
// whose month 11 starts on 1900-12-22 and month 12 on 1901-01-20.
constexpr qint64 daysBeforeLunar1901 = 49;
// 1901-01-01 is day 11 of that month, which ends on day 29: 19 days, spans 0 to 18.
constexpr qint64 daysLeftInMonth11 = 19;

bool inTables(int year)
{
    return year >= tables::firstYear && year < tables::firstYear + tables::yearCount;
}

// Days of the k-th month of the year (k from 1), the leap month counted in place.
quint32 daysOfMonthInPlace(int year, int k)
{
    // Month 1 sits in bit 15 and a thirteenth month in bit 3; a set bit means 30 days. The year
    // must have passed inTables, as nothing is checked here.
    const quint16 word = tables::monthWords[year - tables::firstYear];
    return (word >> (16 - k)) & 1 ? 30 : 29;
}

QString withDigits(const QString &text, QStringView digits)
{
    QString out = text;
    for (QChar &c : out) {
        if (c >= u'0' && c <= u'9') {
            c = digits[c.unicode() - u'0'];
        }
    }
    return out;
}

} // namespace

// Each byte holds two years, the earlier in the high half: offset 5 reads the low half of byte 2.
// 0 means no leap month, or a year outside the tables.
quint16 GetLeapMonth(quint16 iLunarYear)
{
    if (!inTables(iLunarYear)) {
        return 0;
    }
    const int offset = iLunarYear - tables::firstYear;
    const quint8 byte = tables::leapBytes[offset / 2];
    return offset % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

// The low 16 bits hold the regular month, the high 16 the leap month of the same number, or 0.
// With leap month 4, month 4 is place 4, its leap month place 5, and month 5 moves to place 6.
quint32 LunarMonthDays(quint16 iLunarYear, quint16 iLunarMonth)
{
    if (!inTables(iLunarYear)) {
        return 30;
    }
    if (iLunarMonth < 1 || iLunarMonth > 12) {
        return 0;
    }
    const int leap = GetLeapMonth(iLunarYear);
    const int place = leap != 0 && iLunarMonth > leap ? iLunarMonth + 1 : iLunarMonth;
    const quint32 regular = daysOfMonthInPlace(iLunarYear, place);
    const quint32 leapDays = iLunarMonth == leap ? daysOfMonthInPlace(iLunarYear, place + 1) : 0;
    return (leapDays << 16) | regular;
}

quint16 LunarYearDays(quint16 iLunarYear)
{
    quint32 days = 0;
    for (quint16 month = 1; month <= 12; ++month) {
        const quint32 both = LunarMonthDays(iLunarYear, month);
        days += (both & 0xFFFF) + (both >> 16);
    }
    return quint16(days);
}

// Whole days, cut toward zero: from 18:00 on the 1st to 06:00 on the 3rd is 1.5 days and gives 1,
// and the reverse gives -1.
qint64 CalcDateDiff(const QDateTime &EndDate, const QDateTime &StartDate)
{
    const qint64 msecs = StartDate.date().daysTo(EndDate.date()) * msecsPerDay +
                         (EndDate.time().msecsSinceStartOfDay() - StartDate.time().msecsSinceStartOfDay());
    return msecs / msecsPerDay;
}

bool l_CalcLunarDate(quint16 &iYear, quint16 &iMonth, quint16 &iDay, qint64 iSpanDays)
{
    iYear = iMonth = iDay = 0;
    if (iSpanDays < 0) {
        return false;
    }
    if (iSpanDays < daysLeftInMonth11) {
        iYear = 1900, iMonth = 11, iDay = quint16(iSpanDays + 11);
        return true;
    }
    if (iSpanDays < daysBeforeLunar1901) {
        // Span 19 is day 1 and span 48 day 30; span 49 starts lunar 1901.
        iYear = 1900, iMonth = 12, iDay = quint16(iSpanDays - 18);
        return true;
    }
    qint64 left = iSpanDays - daysBeforeLunar1901;
    int year = tables::firstYear;
    for (; inTables(year); ++year) {
        const qint64 yearDays = LunarYearDays(year);
        if (left < yearDays) {
            break;
        }
        left -= yearDays;
    }
    if (!inTables(year)) {
        return false;
    }
    const int leap = GetLeapMonth(year);
    int month = 1;
    // Needs no upper bound: left is below LunarYearDays, the sum of these same months, so a break
    // comes by month 12. A day in a leap month is reported under the number of the regular month
    // before it.
    for (;; ++month) {
        const quint32 both = LunarMonthDays(year, month);
        const qint64 regular = both & 0xFFFF;
        if (left < regular) {
            break;
        }
        left -= regular;
        if (month == leap) {
            const qint64 leapDays = both >> 16;
            if (left < leapDays) {
                break;
            }
            left -= leapDays;
        }
    }
    iYear = quint16(year);
    iMonth = quint16(month);
    iDay = quint16(left + 1);
    return true;
}

bool GetLunarDate(const QDateTime &InDate, quint16 &iLunarYear, quint16 &iLunarMonth, quint16 &iLunarDay)
{
    return l_CalcLunarDate(iLunarYear, iLunarMonth, iLunarDay, spanOrigin.daysTo(InDate.date()));
}

// The month is padded to two digits and, outside format 1, the day is not: 2024-03-05 in format 2
// is 2024-03-5. Formats 5 and 6 replace digit by digit, so day 15 becomes 一五 in format 5. An
// unknown format gives an empty string.
QString FormatDate(const QDateTime &Date, int Format)
{
    const QDate d = Date.date();
    const QString month = u"%1"_s.arg(d.month(), 2, 10, QLatin1Char('0'));
    const QString written = u"%1年%2月%3日"_s.arg(d.year()).arg(month).arg(d.day());
    switch (Format) {
    case 1: {
        quint16 year = 0, lunarMonth = 0, day = 0;
        if (!GetLunarDate(Date, year, lunarMonth, day)) {
            return {};
        }
        return u"%1-%2"_s.arg(lunarMonth, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
    }
    case 2:
        return u"%1-%2-%3"_s.arg(d.year()).arg(month).arg(d.day());
    case 3:
        return u"%1/%2/%3"_s.arg(d.year()).arg(month).arg(d.day());
    case 4:
        return written;
    case 5:
        return withDigits(written, u"○一二三四五六七八九");
    case 6:
        return withDigits(written, u"零壹贰叁肆伍陆柒捌玖");
    default:
        return {};
    }
}

} // namespace Calendar
