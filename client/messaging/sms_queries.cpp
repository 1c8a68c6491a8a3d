/*
 * Builds SQL texts from dates and day counts, and turns answer rows into notice lines. Dates are
 * compared as text, which works because "MM-dd" and "yyyy-MM-dd" sort in calendar order: dayWindow
 * serves dates that return each year, dateWindow full dates. reminderLine reads columns by
 * position, so it must change together with the SELECT lists of reminderQueries.
 * birthdayMembersSql picks the members to greet, and markGreetedSql must follow for those greeted,
 * or the next run in that day picks them again.
 */
#include "messaging/sms_queries.h"

#include "routines/Calendar.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace messaging {

namespace {

QString md(const QDate &d)
{
    return d.toString(u"MM-dd"_s);
}

QString ymd(const QDate &d)
{
    return d.toString(u"yyyy-MM-dd"_s);
}

// A month-day window from `from` to `to` of a column holding "MM-dd". A window that crosses New
// Year ("12-30" to "01-04") is two ranges, since "01-04" sorts before "12-30". `fromIncluded`
// decides whether the first day belongs to it.
QString monthDayWindow(const QString &column, const QString &from, const QString &to, bool fromIncluded)
{
    const QString lower = u"%1 %2 %3"_s.arg(column, fromIncluded ? u">="_s : u">"_s, sql::quoted(from));
    const QString upper = u"%1 <= %2"_s.arg(column, sql::quoted(to));
    // With equal ends, an included first day matches that one day; an excluded one asks for > and
    // <= of the same value and matches nothing.
    if (from <= to) {
        return u"(%1 AND %2)"_s.arg(lower, upper);
    }
    return u"(%1 OR %2)"_s.arg(lower, upper);
}

// A window of a full year or more holds every day.
constexpr int wholeYear = 366;

QString dayWindow(const QString &column, const QDate &today, int days, bool fromIncluded, bool lunar)
{
    if (days >= wholeYear) {
        return u"1 = 1"_s;
    }
    // A negative count acts as 0. The last day is worked out as a solar date first, so the count
    // means solar days for a lunar column too.
    const QDate last = today.addDays(std::max(days, 0));
    const QString from = lunar ? lunarMonthDay(today) : md(today);
    const QString to = lunar ? lunarMonthDay(last) : md(last);
    return monthDayWindow(column, from, to, fromIncluded);
}

// After today and not after today + days, on a column whose first ten characters are a date.
QString dateWindow(const QString &column, const QDate &today, int days)
{
    // From 2024-05-01 with 3 days this takes 05-02 to 05-04. With 0 days or fewer no date is both
    // after today and within the end, so the reminder is empty.
    const QString first = u"substr(%1, 1, 10)"_s.arg(column);
    return u"(%1 > %2 AND %1 <= %3)"_s.arg(first, sql::quoted(ymd(today)), sql::quoted(ymd(today.addDays(days))));
}

// A vehicle that belongs to a customer or a member on file.
const QString ownedVehicle = u"(EXISTS (SELECT 1 FROM CustomerBasic c WHERE c.C_ID = v.C_ID) OR EXISTS (SELECT 1 "
                             "FROM Member m WHERE m.M_ID = v.M_ID))"_s;

} // namespace

QString smsSettingsSql()
{
    return u"SELECT net, Auto_dl, hysr, hysr_nr, hyxf, hyxf_nr, hyjf, hyjf_nr, dhjf, dhjf_nr, khxf, khxf_nr "
           "FROM SMS_SYS"_s;
}

QString ownerPhoneSql()
{
    return u"SELECT Tel FROM Sys_Setup"_s;
}

QString insertLogSql(const U_Record::TUpdate_SMS &line, const QString &operatorName, const QString &dateTime)
{
    // One arg call fills the eight places in a single pass, so a "%5" inside the message text
    // isn't taken for a place mark.
    return u"INSERT INTO SMS_Record (Date_Time, Tel, nr, M_Name, zt, U_Name, sl, bz) VALUES (%1, %2, %3, %4, %5, %6, "
           "%7, %8)"_s.arg(sql::quoted(dateTime), sql::quoted(line.Tel), sql::quoted(line.nr), sql::quoted(line.M_Name),
                           sql::quoted(line.zt), sql::quoted(operatorName), sql::number(qint64(line.sl)),
                           sql::quoted(line.bz));
}

QString lunarMonthDay(const QDate &date)
{
    return Calendar::FormatDate(QDateTime(date, QTime(12, 0)), 1);
}

bool inLunarLeapMonth(const QDate &date)
{
    quint16 year = 0, month = 0, day = 0;
    // A date that can't be converted counts as not in a leap month. The month number alone doesn't
    // settle the rest, since the regular month and its leap repeat share it.
    if (!Calendar::GetLunarDate(QDateTime(date, QTime(12, 0)), year, month, day) ||
        Calendar::GetLeapMonth(year) != month) {
        return false;
    }
    // A day of the leap month has the same lunar month and day one regular month earlier.
    const int regularDays = int(Calendar::LunarMonthDays(year, month) & 0xFFFF);
    // Example with a leap sixth month: its tenth day, moved back by the length of the regular
    // sixth month, is again day 10 of month 6, so the result is true. The tenth day of the regular
    // sixth month moves back into month 5, so the result is false.
    quint16 y = 0, m = 0, d = 0;
    return Calendar::GetLunarDate(QDateTime(date.addDays(-regularDays), QTime(12, 0)), y, m, d) && y == year &&
           m == month && d == day;
}

QString birthdayMembersSql(const QDate &today)
{
    QStringList solarDays{sql::quoted(md(today))};
    // On 2023-02-28 the list holds 02-28 and 02-29; on 2024-02-28 it holds 02-28 alone, as the
    // 29th follows the next day.
    if (today.month() == 2 && today.day() == 28 && !QDate::isLeapYear(today.year())) {
        solarDays << sql::quoted(u"02-29"_s); // greeted on the last day of February
    }
    // A condition that is never true keeps the SQL whole when there is no lunar date to match.
    QString lunar = u"1 = 0"_s;
    if (const QString lunarToday = lunarMonthDay(today); !lunarToday.isEmpty() && !inLunarLeapMonth(today)) {
        lunar = u"M_Birthday = %1"_s.arg(sql::quoted(lunarToday));
    }
    // SrSMS_ZT holds the year of the last greeting as text. The NULL test is needed because NULL
    // <> '2024' isn't true in SQL, and a member without a mark would be left out.
    return u"SELECT M_ID, M_Name, M_Tel, M_Money, M_Consume, M_Integral, CASE WHEN BirState = 1 THEN '农历' "
           "ELSE '公历' END || M_Birthday AS bz FROM Member WHERE M_Birthday <> '' AND (SrSMS_ZT IS NULL OR "
           "SrSMS_ZT <> %1) AND ((BirState = 0 AND M_Birthday IN (%2)) OR (BirState = 1 AND %3)) ORDER BY M_ID"_s.arg(
               sql::quoted(QString::number(today.year())), solarDays.join(u", "_s), lunar);
}

QString markGreetedSql(const QString &memberId, int year)
{
    return u"UPDATE Member SET SrSMS_ZT = %1 WHERE M_ID = %2"_s.arg(sql::quoted(QString::number(year)),
                                                                    sql::quoted(memberId));
}

QList<ReminderQuery> reminderQueries(const QDate &today, const ReminderDays &days)
{
    QList<ReminderQuery> queries;
    queries.append(
        {ReminderKind::Birthdays, u"生日提醒"_s,
         u"SELECT '会员' AS lx, M_Name AS mc, '公历' || M_Birthday AS bz FROM Member WHERE BirState = 0 AND "
         "M_Birthday <> '' AND %1 UNION ALL SELECT '会员', M_Name, '农历' || M_Birthday FROM Member WHERE "
         "BirState = 1 AND M_Birthday <> '' AND %2 UNION ALL SELECT '客户', C_Name, C_Birthday FROM CustomerBasic "
         "WHERE C_Birthday <> '' AND %3"_s.arg(dayWindow(u"M_Birthday"_s, today, days.birthdays, true, false),
                                               dayWindow(u"M_Birthday"_s, today, days.birthdays, true, true),
                                               dayWindow(u"C_Birthday"_s, today, days.birthdays, true, false))});
    queries.append({ReminderKind::CardExpiry, u"到期提醒"_s,
                    u"SELECT M_Name, End_Data FROM Member WHERE End_Data <> '' AND %1 ORDER BY End_Data"_s.arg(
                        dateWindow(u"End_Data"_s, today, days.cardExpiry))});
    // Characters 6 to 10 of the date are its month and day, so the notice returns each year,
    // whatever year is stored. The first day is excluded, so a date that falls today isn't listed.
    queries.append(
        {ReminderKind::Insurance, u"保险到期"_s,
         u"SELECT v.C_CarNO, substr(v.InsuranceDate, 6, 5) AS md FROM C_CarBasic v WHERE v.InsuranceDate <> '' AND "
         "%1 AND %2"_s.arg(ownedVehicle,
                           dayWindow(u"substr(v.InsuranceDate, 6, 5)"_s, today, days.insurance, false, false))});
    queries.append({ReminderKind::Inspection, u"年审到期"_s,
                    u"SELECT v.C_CarNO, v.CensorDate FROM C_CarBasic v WHERE v.CensorDate <> '' AND %1 AND %2"_s.arg(
                        ownedVehicle, dateWindow(u"v.CensorDate"_s, today, days.inspection))});
    queries.append({ReminderKind::Maintenance, u"保养提醒"_s,
                    u"SELECT CarNO, next_by FROM PJ_CK WHERE Dj_zt = 4 AND next_by <> '' AND %1"_s.arg(
                        dateWindow(u"next_by"_s, today, days.maintenance))});
    // Rounding removes floating-point remainders: 0.8 - 0.7 - 0.1 leaves about 8e-17, which the
    // test > 0 would take for a debt.
    const QString debt = u"round(p.YS_je - p.SS_je - p.YH_je - p.yfk_je, 4)"_s;
    queries.append(
        {ReminderKind::Debts, u"客户欠款提醒"_s,
         u"SELECT c.C_Name, %1 AS qk, p.HK_Date_Time FROM PJ_CK p JOIN CustomerBasic c ON p.C_id = c.C_ID "
         "WHERE p.Dj_zt IN (1, 4) AND %1 > 0 AND %2"_s.arg(debt, dateWindow(u"p.HK_Date_Time"_s, today, days.debts))});
    return queries;
}

QString reminderLine(ReminderKind kind, const QStringList &c)
{
    // A row with too few columns gives empty text in place of an index out of range.
    const auto at = [&c](int i) { return i < c.size() ? c[i] : QString(); };
    switch (kind) {
    case ReminderKind::Birthdays:
        return at(0) + u":"_s + at(1) + u" "_s + at(2) + u"过生日"_s;
    case ReminderKind::CardExpiry:
        return u"会员:"_s + at(0) + u" "_s + at(1) + u"到期"_s;
    case ReminderKind::Insurance:
        return at(0) + u" "_s + at(1) + u"保险到期"_s;
    case ReminderKind::Inspection:
        return at(0) + u" "_s + at(1) + u"年审到期"_s;
    case ReminderKind::Maintenance:
        return at(0) + u" "_s + at(1) + u"保养提醒"_s;
    case ReminderKind::Debts:
        return at(0) + u" 欠款："_s + at(1) + u" 还款日期："_s + at(2);
    }
    return {};
}

} // namespace messaging
