#include "reports/member_statistics.h"

#include "reports/report_sql.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace reports {

namespace {

// The kind condition over the member id column and the member's type column.
QString kindCondition(const MemberBillFilter &f, const QString &memberId, const QString &memberType)
{
    switch (f.kind) {
    case MemberKind::Any:
        return {};
    case MemberKind::WalkIn:
        return u" AND "_s + memberId + u" = "_s + sql::quoted(walkInMember);
    case MemberKind::OfType:
        return u" AND "_s + memberType + u" = "_s + sql::quoted(f.memberType);
    }
    return {};
}

QString billConditions(const MemberBillFilter &f, const QStringList &searched)
{
    return u"a.Consumption_ZT = 2 AND "_s + dayCondition(u"a.Date_Time"_s, f.days) +
           branchCondition(u"a.Chain_ID"_s, f.chainId) + kindCondition(f, u"a.Member_ID"_s, u"m.M_Type"_s) +
           containsAny(searched, f.search);
}

const QString owing = u"(a.YS - a.SS - a.YH) > 0"_s;

} // namespace

QString memberBillsSql(const MemberBillFilter &f)
{
    const QString walkIn = u"a.Member_ID = "_s + sql::quoted(walkInMember);
    return u"SELECT a.id, a.Member_ID, a.Date_Time, a.YS, a.SS, a.YH, a.DJ_ID, a.BZ, a.U_Name, a.Chain_ID, "
           "a.Chain_Name, a.NR, a.CpNO, a.xscb, a.YS - a.YH - a.xscb AS lr, "
           "CASE WHEN %1 THEN a.Temp_M_Name ELSE m.M_Name END AS M_Name, "
           "CASE WHEN %1 THEN a.Temp_M_Tel ELSE m.M_Tel END AS tel, a.xj, a.czk, a.xyk, a.djq, a.wx, a.zfb, "
           "a.Consumption_ZT, a.Consumption_Integral, a.YS - a.SS - a.YH AS qk, a.YS - a.YH AS xfje "
           "FROM Member_Account a LEFT JOIN Member m ON m.M_ID = a.Member_ID WHERE "_s.arg(walkIn) +
           billConditions(f, {u"a.Member_ID"_s, u"m.M_Name"_s, u"m.M_NameShort"_s, u"a.Temp_M_Name"_s, u"a.CpNO"_s,
                              u"m.M_Tel"_s}) +
           u" ORDER BY a.Date_Time DESC, a.id DESC"_s;
}

QString billLinesSql(const QString &billNumber)
{
    return u"SELECT T_ID, T_Name, dj, sl, dj * sl AS zje, tcyg, zt, CASE zt WHEN 1 THEN '单项服务' "
           "WHEN 2 THEN '产品消费' WHEN 3 THEN '套餐消费' ELSE '' END AS lx FROM Member_Consumption "
           "WHERE Consumption_id = "_s +
           sql::quoted(billNumber) + u" ORDER BY id"_s;
}

// The lines sort on the lowered bill number: the order of the bill number's own case-blind
// comparison, at the price of one lowering a line instead of two a comparison (PostgreSQL's citext
// lowers both sides each time it compares, which made the sort most of the query's time). The
// member joins on the lowered ids, which match exactly where the case-blind ids did: SQLite finds
// the member's name in the index of the lowered id and its name instead of the member's row, and
// PostgreSQL's hash compares plain text.
QString consumptionLinesSql(const MemberBillFilter &f)
{
    return u"SELECT c.T_ID, c.T_Name, c.dj, c.sl, c.dj * c.sl AS zje, c.tcyg, c.zt, c.Date_Time, c.CpNO, "
           "CASE c.zt WHEN 1 THEN '单项服务' WHEN 2 THEN '产品消费' WHEN 3 THEN '套餐消费' WHEN 4 THEN '套餐消费' "
           "ELSE '' END AS lx, c.cb * c.sl AS cb, (c.dj - c.cb) * c.sl AS lr, c.Member_ID, "
           "COALESCE(m.M_Name, a.Temp_M_Name) AS M_Name, c.Chain_ID, c.Chain_Name "
           "FROM Member_Consumption c LEFT JOIN Member m ON lower(m.M_ID) = lower(c.Member_ID) "
           "JOIN Member_Account a ON a.DJ_ID = c.Consumption_id AND a.Consumption_ZT = 2 WHERE "_s +
           dayCondition(u"c.Date_Time"_s, f.days) + branchCondition(u"c.Chain_ID"_s, f.chainId) +
           kindCondition(f, u"c.Member_ID"_s, u"m.M_Type"_s) +
           containsAny({u"c.Member_ID"_s, u"m.M_Name"_s, u"m.M_NameShort"_s, u"c.CpNO"_s, u"m.M_Tel"_s}, f.search) +
           (f.owingOnly ? u" AND "_s + owing : QString()) +
           u" ORDER BY c.Date_Time DESC, lower(c.Consumption_id) DESC, c.id"_s;
}

QString owingBillsSql(const MemberBillFilter &f)
{
    return u"SELECT a.id, a.Member_ID, a.Date_Time, a.YS, a.SS, a.YH, a.DJ_ID, a.BZ, a.U_Name, a.Chain_ID, "
           "a.Chain_Name, a.NR, a.CpNO, m.M_Name, m.M_Tel AS tel, a.Consumption_Integral, "
           "a.YS - a.SS - a.YH AS qk FROM Member_Account a LEFT JOIN Member m ON m.M_ID = a.Member_ID WHERE "_s +
           billConditions(f, {u"a.Member_ID"_s, u"m.M_Name"_s, u"m.M_NameShort"_s, u"a.CpNO"_s, u"m.M_Tel"_s}) +
           u" AND "_s + owing + u" ORDER BY a.Date_Time DESC, a.id DESC"_s;
}

} // namespace reports
