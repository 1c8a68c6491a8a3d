/*
 * Builds the SQL for commission entries in ygtcjl and for consumption lines that credit staff,
 * plus the name list for a server call. The functions just return text; callers run it. Staff
 * names go through sql::quoted or sql::likeContains before they enter a statement.
 */
#include "reports/car_care_staff.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace reports {

namespace {

// Ends inside an open WHERE, so callers add further conditions with AND. The LEFT JOIN keeps
// entries without a matching member, with a null m_name.
QString entriesFrom(const DayRange &days)
{
    return u"FROM ygtcjl y LEFT JOIN Member m ON m.M_ID = y.m_id WHERE "_s + dayCondition(u"y.Date_Time"_s, days);
}

const QString entryColumns =
    u"y.Date_Time, y.t_id, y.t_name, y.m_id, m.M_Name AS m_name, y.xfje, y.tcje, y.u_name, y.bz"_s;
// The id breaks ties between entries with the same time, which keeps their order stable.
const QString newestFirst = u" ORDER BY y.Date_Time DESC, y.id DESC"_s;

} // namespace

QString carCareCommissionTotalsSql(const DayRange &days, const QString &staff)
{
    const QString one = staff.isEmpty() ? QString() : u" AND ygmc = "_s + sql::quoted(staff);
    return u"SELECT ygmc AS Staff_name, SUM(tcje) AS zje FROM ygtcjl WHERE %1%2 GROUP BY ygmc ORDER BY ygmc"_s.arg(
        dayCondition(u"Date_Time"_s, days), one);
}

QString carCareCommissionListSql(const DayRange &days, const QString &staff)
{
    const QString one = staff.isEmpty() ? QString() : u" AND y.ygmc = "_s + sql::quoted(staff);
    return u"SELECT y.ygmc, "_s + entryColumns + u" "_s + entriesFrom(days) + one + newestFirst;
}

QString carCareCommissionEntriesSql(const DayRange &days, const QString &staff)
{
    return u"SELECT "_s + entryColumns + u" "_s + entriesFrom(days) + u" AND y.ygmc = "_s + sql::quoted(staff) +
           newestFirst;
}

QString creditedLinesSql(const DayRange &days, const QString &staff, CreditedLines kind)
{
    const QString kinds = kind == CreditedLines::Products ? u"2"_s : u"1, 3"_s;
    // The stored list gets a leading ";" and loses its blanks, so each name stands between two
    // semicolons. "AB; C;" becomes ";AB;C;": staff "C" is searched as ";C;" and matches, while "A"
    // as ";A;" does not.
    const QString credited = staff.isEmpty() ? u"tcyg <> ''"_s
                                             : u"';' || REPLACE(tcyg, ' ', '') LIKE "_s +
                                                   sql::likeContains(u";"_s + QString(staff).remove(u' ') + u";"_s) +
                                                   QString::fromLatin1(sql::likeEscape);
    return u"SELECT Date_Time, T_ID, T_Name, dj, sl, dj * sl AS zje, tcyg FROM Member_Consumption "
           "WHERE zt IN (%1) AND %2 AND %3 ORDER BY Date_Time DESC, id DESC"_s.arg(
               kinds, dayCondition(u"Date_Time"_s, days), credited);
}

QString staffListArgument(const QStringList &names)
{
    QString list;
    for (const QString &name : names) {
        list += name + u"\r\n"_s;
    }
    return list;
}

} // namespace reports
