// The reminder lists' SQL; see reminder_queries.h.
#include "finance/reminder_queries.h"

#include "routines/Calendar.h"

#include <QStringList>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace finance {

namespace {

constexpr int daysOfYear = 365; // a window this long holds every month and day

// Zero-padded yyyy-MM-dd texts sort in the same order as the dates they stand for, so the
// conditions below can use <, <= and > on plain text.
QString dayText(const QDate &d)
{
    return sql::quoted(d.toString(u"yyyy-MM-dd"_s));
}

// The leading zeros matter: "09-30" sorts before "10-01" as text, while "9-30" would sort after
// it.
QString monthDay(const QDate &d)
{
    return d.toString(u"MM-dd"_s);
}

// birthdayRemindSql compares this text with M_Birthday and hands it to monthDayWindow, so it has
// to have the same zero-padded mm-dd shape as monthDay gives.
QString lunarMonthDay(const QDate &d)
{
    return Calendar::FormatDate(QDateTime(d, QTime(12, 0)), 1);
}

// COALESCE turns NULL into '', so one test drops both. Without it an empty text, which sorts
// before any date, would count as overdue.
QString nonEmpty(const QString &column)
{
    return u"COALESCE(%1, '') <> ''"_s.arg(column);
}

// The due-date condition of the pages that compare full dates.
QString dueCondition(const QString &dateColumn, const DueChoice &c)
{
    // Cuts a time of day off the stored text. Otherwise "2024-05-10 08:30" would not equal
    // '2024-05-10' and would sort after it, so a bill due today would miss the Today list.
    const QString day = u"substr(%1, 1, 10)"_s.arg(dateColumn);
    switch (c.window) {
    case DueWindow::Today:
        return u" AND %1 = %2"_s.arg(day, dayText(c.today));
    case DueWindow::Overdue:
        return u" AND %1 < %2"_s.arg(day, dayText(c.today));
    case DueWindow::All:
        // Adds no condition at all. Each non-empty result starts with " AND ", so callers must
        // already have a condition after their WHERE.
        return {};
    case DueWindow::NextDays:
        // Today itself is left out, since the Today choice covers it. With today 2024-05-10 and 7
        // days the condition takes 2024-05-11 to 2024-05-17; 0 days match nothing.
        return u" AND %1 <= %2 AND %1 > %3"_s.arg(day, dayText(c.today.addDays(c.days)), dayText(c.today));
    }
    return {};
}

// The same for a yearly date compared by month and day.
QString yearlyCondition(const QString &monthDayColumn, const DueChoice &c)
{
    const QString today = monthDay(c.today);
    switch (c.window) {
    case DueWindow::Today:
        return u" AND %1 = %2"_s.arg(monthDayColumn, sql::quoted(today));
    case DueWindow::Overdue:
        // Month and day alone cannot reach back into last year: on 05-10 a date of 03-01 is
        // overdue, but one of 11-20 is not.
        return u" AND %1 < %2"_s.arg(monthDayColumn, sql::quoted(today));
    case DueWindow::All:
        return {};
    case DueWindow::NextDays:
        // After 365 days the month and day can be the same as today's again, and a window from
        // 05-10 to 05-10 without its first day would match nothing. Such a long window therefore
        // sets no condition.
        if (c.days >= daysOfYear) {
            return {};
        }
        return u" AND "_s + monthDayWindow(monthDayColumn, today, monthDay(c.today.addDays(c.days)), false);
    }
    return {};
}

// Both callers append further columns, so the list ends without a comma, and their FROM must name
// the bill table b.
QString repairBillColumns()
{
    return u"b.id, b.Date_Time, b.C_id, b.C_Name, b.W_Name, b.InvoiceNO, b.YS_je - b.SS_je - b.YH_je - b.yfk_je AS qk, "
           "b.Personnel_Name, b.Settlement, b.bz, b.Dj_zt, b.CarNO, b.Linkman, b.Tel"_s;
}

} // namespace

QString monthDayWindow(const QString &column, const QString &first, const QString &last, bool inclusiveFirst)
{
    // The lower bound is the end that varies: the due pages leave today out, the birthday page
    // keeps it in.
    const QString lower = u"%1 %2 %3"_s.arg(column, inclusiveFirst ? u">="_s : u">"_s, sql::quoted(first));
    const QString upper = u"%1 <= %2"_s.arg(column, sql::quoted(last));
    // Text order reveals the turn of the year. From 12-25 to 01-04, "01-04" sorts before "12-25",
    // so a date needs to pass just one bound: 12-30 passes the lower, 01-02 the upper, 06-15
    // neither. With AND no date could pass both. The brackets keep the OR from swallowing the
    // conditions callers join on with AND.
    if (last < first) {
        return u"(%1 OR %2)"_s.arg(lower, upper);
    }
    return u"(%1 AND %2)"_s.arg(lower, upper);
}

QString reminderDaysSql()
{
    return u"SELECT Khqk_Remind, by_Remind, MemberReturn_Remind, MemberNursing_Remind, MemberBirthday_Remind, "
           "MemberMaturity_Remind FROM Sys_Parameter"_s;
}

QString repaymentRemindSql(const DueChoice &choice)
{
    // The inner join leaves out bills whose C_id has no customer row. The debt is written out
    // again in the WHERE because standard SQL does not let a WHERE use the alias qk.
    return u"SELECT b.id, b.Date_Time, b.C_id, c.C_Name, b.W_Name, b.InvoiceNO, c.C_Tel, c.C_Linkman, c.C_Address, "
           "b.YS_je - b.SS_je - b.YH_je - b.yfk_je AS qk, b.Personnel_Name, b.Settlement, b.bz, b.Dj_zt, "
           "b.HK_Date_Time, b.CarNO, "
           "CASE WHEN COALESCE(b.Linkman, '') <> '' THEN b.Linkman ELSE c.C_Linkman END AS Linkman, "
           "CASE WHEN COALESCE(b.Tel, '') <> '' THEN b.Tel ELSE c.C_Tel END AS Tel "
           "FROM PJ_CK b JOIN CustomerBasic c ON c.C_ID = b.C_id "
           "WHERE b.Dj_zt IN (1, 4) AND b.YS_je - b.SS_je - b.YH_je - b.yfk_je > 0"_s +
           dueCondition(u"b.HK_Date_Time"_s, choice) + u" ORDER BY b.HK_Date_Time, b.id"_s;
}

QString noSalesRemindSql(const NoSalesChoice &choice)
{
    // The bills are summed per customer before the join, so a customer gives one row however many
    // bills there are. The left join keeps customers without bills; their rq is NULL and their zje
    // becomes 0.
    QString sql =
        u"SELECT c.C_ID, c.C_Name, c.C_Linkman, c.C_Tel, c.C_Address, c.C_BZ, t.rq, COALESCE(t.zje, 0) AS zje "
        "FROM CustomerBasic c LEFT JOIN (SELECT C_id, MAX(Date_Time) AS rq, SUM(YS_je - YH_je) AS zje "
        "FROM PJ_CK GROUP BY C_id) t ON t.C_id = c.C_ID WHERE c.C_Stop = 0"_s;
    // Both tests are optional and narrow the list together; with neither set, the customers with
    // C_Stop = 0 are all listed.
    if (choice.idle) {
        // A customer without bills counts as idle. With today 2024-05-31 and 30 days the limit is
        // 2024-05-01: a last bill of 04-30 is listed, one of 05-01 is not.
        sql += u" AND (t.rq IS NULL OR substr(t.rq, 1, 10) < %1)"_s.arg(dayText(choice.today.addDays(-choice.days)));
    }
    if (choice.little) {
        sql += u" AND COALESCE(t.zje, 0) < "_s + sql::number(choice.total);
    }
    return sql + u" ORDER BY c.C_ID"_s;
}

QString pickUpRemindSql(const DueChoice &choice)
{
    return u"SELECT "_s + repairBillColumns() +
           u", b.JC_Date_Time, b.End_Date_Time FROM PJ_CK b WHERE b.Dj_zt = 4 AND "_s + nonEmpty(u"b.End_Date_Time"_s) +
           dueCondition(u"b.End_Date_Time"_s, choice) + u" ORDER BY b.End_Date_Time, b.id"_s;
}

QString maintenanceRemindSql(const DueChoice &choice)
{
    return u"SELECT "_s + repairBillColumns() + u", b.lcs, b.next_by FROM PJ_CK b WHERE b.Dj_zt = 4 AND "_s +
           nonEmpty(u"b.next_by"_s) + dueCondition(u"b.next_by"_s, choice) + u" ORDER BY b.next_by, b.id"_s;
}

QString insuranceRemindSql(const DueChoice &choice, const QString &kind)
{
    // Takes month and day out of a full date: "2023-08-15 00:00:00" is cut to "2023-08-15", and
    // five characters from the sixth on give "08-15".
    const QString insurance = u"substr(substr(v.InsuranceDate, 1, 10), 6, 5)"_s;
    const QString customer = u"FROM C_CarBasic v JOIN CustomerBasic c ON c.C_ID = v.C_ID WHERE "_s;
    const QString member = u"FROM C_CarBasic v JOIN Member m ON m.M_ID = v.M_ID WHERE "_s;
    // %1 receives the kind's label and %2 the date column. Both column lists must keep the same
    // order and number of columns, since UNION ALL matches them by position.
    const QString customerColumns = u"SELECT c.C_Name, v.C_CarNO, v.CarType, '%1' AS lx, %2 AS tx, v.bz, c.C_Tel, "
                                    "c.C_Linkman "_s;
    const QString memberColumns = u"SELECT m.M_Name AS C_Name, v.C_CarNO, v.CarType, '%1' AS lx, %2 AS tx, v.bz, "
                                  "m.M_Tel AS C_Tel, m.M_Name AS C_Linkman "_s;
    // Insurance is compared by month and day, the inspection by its full date, so an inspection
    // from an earlier year stays overdue while an insurance date comes round again.
    const QString insuranceWhere = nonEmpty(u"v.InsuranceDate"_s) + yearlyCondition(insurance, choice);
    const QString censorWhere = nonEmpty(u"v.CensorDate"_s) + dueCondition(u"v.CensorDate"_s, choice);
    // Two kinds for two sorts of owner. A car row that matches both a customer and a member
    // appears once for each.
    const QStringList parts{
        customerColumns.arg(u"保险到期"_s, u"v.InsuranceDate"_s) + customer + insuranceWhere,
        customerColumns.arg(u"年审到期"_s, u"v.CensorDate"_s) + customer + censorWhere,
        memberColumns.arg(u"保险到期"_s, u"v.InsuranceDate"_s) + member + insuranceWhere,
        memberColumns.arg(u"年审到期"_s, u"v.CensorDate"_s) + member + censorWhere,
    };
    QString sql = u"SELECT * FROM ("_s + parts.join(u" UNION ALL "_s) + u") r"_s;
    // Other values of kind leave both kinds in. The filter stands outside the union because lx
    // exists only as a column of its result.
    if (kind == u"保险到期"_s || kind == u"年审到期"_s) {
        sql += u" WHERE r.lx = "_s + sql::quoted(kind);
    }
    return sql + u" ORDER BY r.tx, r.C_Name"_s;
}

QString birthdayRemindSql(const BirthdayChoice &choice)
{
    const QDate today = choice.today;
    const QDate target = today.addDays(choice.days);
    // Used for members with BirState 0 and for customers.
    auto solar = [&](const QString &column) {
        switch (choice.window) {
        case BirthdayWindow::Today:
            return u"%1 = %2"_s.arg(column, sql::quoted(monthDay(today)));
        case BirthdayWindow::NextDays:
            // Gives a condition that is true for each row instead of an empty text, because the
            // caller has already written " AND " in front. Otherwise today is included: from 12-30
            // with 5 days the window runs to 01-04 across the new year.
            return choice.days >= daysOfYear ? u"1 = 1"_s
                                             : monthDayWindow(column, monthDay(today), monthDay(target), true);
        case BirthdayWindow::InDays:
            return u"%1 = %2"_s.arg(column, sql::quoted(monthDay(target)));
        }
        return QString();
    };
    // The days are counted on the solar calendar first and both ends are converted afterwards, so
    // "in 5 days" means five real days, not five added to a lunar day number.
    auto lunar = [&](const QString &column) {
        switch (choice.window) {
        case BirthdayWindow::Today:
            return u"%1 = %2"_s.arg(column, sql::quoted(lunarMonthDay(today)));
        case BirthdayWindow::NextDays:
            return choice.days >= daysOfYear
                       ? u"1 = 1"_s
                       : monthDayWindow(column, lunarMonthDay(today), lunarMonthDay(target), true);
        case BirthdayWindow::InDays:
            return u"%1 = %2"_s.arg(column, sql::quoted(lunarMonthDay(target)));
        }
        return QString();
    };
    // %1 puts the calendar's name in front of the birthday shown, %2 picks the BirState that goes
    // with it. The text ends in AND, so a condition must follow.
    const QString members =
        u"SELECT M_ID AS id, M_Name AS mc, M_Tel AS tel, '会员' AS lx, '%1' || M_Birthday AS "
        "Remind_bz, M_Address AS Address, M_Bz AS bz, M_CarNo AS cp FROM Member WHERE BirState = %2 "
        "AND "_s +
        nonEmpty(u"M_Birthday"_s) + u" AND "_s;
    return u"SELECT * FROM ("_s + members.arg(u"公历"_s, u"0"_s) + solar(u"M_Birthday"_s) + u" UNION ALL "_s +
           members.arg(u"农历"_s, u"1"_s) + lunar(u"M_Birthday"_s) +
           u" UNION ALL SELECT C_ID AS id, C_Name AS mc, C_Tel AS tel, '客户' AS lx, C_Birthday AS Remind_bz, "
           "C_Address AS Address, C_BZ AS bz, CarNO AS cp FROM CustomerBasic WHERE "_s +
           nonEmpty(u"C_Birthday"_s) + u" AND "_s + solar(u"C_Birthday"_s) + u") r ORDER BY r.lx, r.id"_s;
}

QString expiryRemindSql(const QDate &today, bool all, int days)
{
    const QString day = u"substr(End_Data, 1, 10)"_s;
    // The two lists do not overlap: a membership ending today belongs to the first. With today
    // 2024-05-10 and 30 days the second takes 05-11 to 06-09.
    const QString window = all ? u"%1 <= %2"_s.arg(day, dayText(today))
                               : u"%1 <= %2 AND %1 > %3"_s.arg(day, dayText(today.addDays(days)), dayText(today));
    return u"SELECT M_ID, M_Name, M_Type, End_Data, M_Tel, M_Address, M_Bz, M_CarNo FROM Member WHERE "_s +
           nonEmpty(u"End_Data"_s) + u" AND "_s + window + u" ORDER BY End_Data, M_ID"_s;
}

} // namespace finance
