// Solar to lunar date conversion for the lunar birthdays of members, driven by the tables of
// Calendar_tables.h. They cover solar dates 1901-01-01 to 2051-02-10, the last day of lunar 2050.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace Calendar {

// The leap month of a lunar year, 0 for none or for a year outside 1901 to 2050.
quint16 GetLeapMonth(quint16 iLunarYear);
// Low 16 bits: the days of regular month iLunarMonth (29 or 30); high 16 bits: the days of the leap
// month that follows it when iLunarMonth is the year's leap month, else 0. 30 for a year outside
// 1901 to 2050, 0 for a month outside 1 to 12.
quint32 LunarMonthDays(quint16 iLunarYear, quint16 iLunarMonth);
// The days of a lunar year, leap month included (353 to 385).
quint16 LunarYearDays(quint16 iLunarYear);
// Whole days from StartDate to EndDate, truncated toward zero. The times count as wall-clock times,
// so a daylight-saving change between the two does not lose a day.
qint64 CalcDateDiff(const QDateTime &EndDate, const QDateTime &StartDate);
// The lunar date of InDate (its time of day is ignored); a date in a leap month gets the number of
// the month it repeats. Returns false and sets all three to 0 for a date outside the tables.
bool GetLunarDate(const QDateTime &InDate, quint16 &iLunarYear, quint16 &iLunarMonth, quint16 &iLunarDay);
// The conversion proper, from the days since 1901-01-01; false (all three 0) past the tables.
bool l_CalcLunarDate(quint16 &iYear, quint16 &iMonth, quint16 &iDay, qint64 iSpanDays);
// Text forms: 1 lunar "MM-dd"; 2 "yyyy-MM-d"; 3 "yyyy/MM/d"; 4 "yyyy年MM月d日"; 5 as 4 in the digits
// "○一二三四五六七八九"; 6 as 4 in "零壹贰叁肆伍陆柒捌玖". Empty for another format, and for format 1
// on a date outside the tables.
QString FormatDate(const QDateTime &Date, int Format);

} // namespace Calendar
