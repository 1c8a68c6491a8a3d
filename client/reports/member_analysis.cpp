#include "reports/member_analysis.h"

#include "reports/report_sql.h"
#include "reports/stored_dates.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace reports {

// The absent members and the member ranking group the consumption lines on the lowered member id
// and join the member by its lowered id, and sort on it: the lines of a member whatever the case
// of their id, in the order of the id's case-blind comparison (the ids are unique), without
// PostgreSQL's citext lowering both sides of every comparison of the grouping, join and sort. The
// walk-in customer's id is left out by its plain text, which has no case to ignore.
QString absentMembersSql(int days, const QDate &today, const QString &member)
{
    // On or before the cut-off day: before the day after it, whatever the time of day.
    const QString dayAfterCutOff = sql::quoted(today.addDays(-days + 1).toString(u"yyyy-MM-dd"_s));
    return u"SELECT m.M_ID, m.M_Name, m.M_CarNo, m.M_Type, m.M_Money, m.M_Consume, m.M_Integral, m.M_Tel, "
           "l.zhxfsj, m.M_bz FROM Member m JOIN (SELECT lower(Member_ID) AS k, MAX(Date_Time) AS zhxfsj "
           "FROM Member_Consumption WHERE CAST(Member_ID AS TEXT) <> "_s +
           sql::quoted(u"无"_s) + u" GROUP BY lower(Member_ID) HAVING MAX(Date_Time) < "_s + dayAfterCutOff +
           u") l ON l.k = lower(m.M_ID) WHERE 1 = 1"_s +
           containsAny({u"m.M_ID"_s, u"m.M_Name"_s, u"m.M_NameShort"_s, u"m.M_CarNo"_s}, member) +
           u" ORDER BY lower(m.M_ID)"_s;
}

QString memberRankingSql(const MemberAnalysisFilter &f)
{
    // The lines are summed per member and branch before the member's row joins them: the grouping
    // then works on the consumption table's narrow rows, and the member's columns, which follow
    // from its id, are looked up once per group. The lines are first summed on their ids and names
    // as spelled, which hashes plain text, and those sums on the lowered ones: a third as many
    // lowerings as lines. A group shows one of its lines' spellings of the branch. The member's own
    // id stands for the lines' in the search: the two are equal but for case, and the search
    // ignores case.
    return u"SELECT m.M_ID, m.M_Name, m.M_Tel, c.Chain_ID, c.Chain_Name, m.M_Type, m.M_CarNo, c.zje, c.zcs FROM "
           "(SELECT lower(i) AS k, lower(ci) AS b, MIN(ci) AS Chain_ID, MIN(cn) AS Chain_Name, SUM(zje) AS zje, "
           "SUM(zcs) AS zcs FROM (SELECT CAST(Member_ID AS TEXT) AS i, CAST(Chain_ID AS TEXT) AS ci, "
           "CAST(Chain_Name AS TEXT) AS cn, SUM(dj * sl) AS zje, COUNT(*) AS zcs FROM Member_Consumption WHERE "_s +
           dayCondition(u"Date_Time"_s, f.days) + branchCondition(u"Chain_ID"_s, f.chainId) +
           u" GROUP BY CAST(Member_ID AS TEXT), CAST(Chain_ID AS TEXT), CAST(Chain_Name AS TEXT)) s "
           "GROUP BY lower(i), lower(ci), lower(cn)) c JOIN Member m ON lower(m.M_ID) = c.k WHERE 1 = 1"_s +
           containsAny({u"m.M_ID"_s, u"m.M_Name"_s, u"m.M_NameShort"_s, u"m.M_CarNo"_s}, f.text) +
           u" ORDER BY c.k, c.b"_s;
}

namespace {

// One grouping on the case-blind columns.
QString itemRankingOnTheColumns(const MemberAnalysisFilter &f, const QString &kinds)
{
    return u"SELECT T_ID, T_Name, Chain_Name, SUM(sl) AS zsl, SUM(sl * dj) AS zje FROM Member_Consumption "
           "WHERE zt IN ("_s +
           kinds + u") AND "_s + dayCondition(u"Date_Time"_s, f.days) + branchCondition(u"Chain_ID"_s, f.chainId) +
           containsAny({u"T_ID"_s, u"T_Name"_s}, f.text) +
           u" GROUP BY T_ID, T_Name, Chain_Name ORDER BY zje DESC, T_ID"_s;
}

// The lines are summed first on their ids and names as spelled (`x || ''` is plain text on both
// backends: PostgreSQL hashes it without citext lowering both sides of every comparison, and SQLite
// compares it without the column's NOCASE), and those few sums again on the lowered spellings: the
// groups of the case-blind columns. Each group names one of its lines, fetched by id once the
// groups are made, whose columns the row shows in their declared types.
QString itemRanking(const MemberAnalysisFilter &f, const QString &kinds)
{
    return u"WITH g AS MATERIALIZED (SELECT MIN(a) AS a, SUM(zsl) AS zsl, SUM(zje) AS zje FROM "
           "(SELECT MIN(id) AS a, T_ID || '' AS t, T_Name || '' AS n, Chain_Name || '' AS b, SUM(sl) AS zsl, "
           "SUM(sl * dj) AS zje FROM Member_Consumption WHERE zt IN ("_s +
           kinds + u") AND "_s + dayCondition(u"Date_Time"_s, f.days) + branchCondition(u"Chain_ID"_s, f.chainId) +
           containsAny({u"T_ID"_s, u"T_Name"_s}, f.text) +
           u" GROUP BY T_ID || '', T_Name || '', Chain_Name || '') s GROUP BY lower(t), lower(n), lower(b)) "
           "SELECT c.T_ID, c.T_Name, c.Chain_Name, g.zsl, g.zje FROM g JOIN Member_Consumption c ON c.id = g.a "
           "ORDER BY g.zje DESC, c.T_ID"_s;
}

} // namespace

QString serviceRankingSql(const MemberAnalysisFilter &f, ServiceKinds kinds)
{
    switch (kinds) {
    case ServiceKinds::Package:
        return itemRanking(f, u"3"_s);
    case ServiceKinds::Single:
        return itemRanking(f, u"1"_s);
    case ServiceKinds::Both:
        break;
    }
    return itemRanking(f, u"1, 3"_s);
}

// The products keep the one grouping: on SQLite the two-step sums of itemRanking took a few per
// cent longer over the year's product lines, though PostgreSQL would gain.
QString productRankingSql(const MemberAnalysisFilter &f)
{
    return itemRankingOnTheColumns(f, u"2"_s);
}

QString packageBalancesSql(const QString &member, const QString &item)
{
    const QString memberText =
        containsAny({u"k.Member_ID"_s, u"m.M_Name"_s, u"m.M_NameShort"_s, u"m.M_CarNo"_s}, member);
    const QString columns = u"SELECT k.Member_ID, m.M_Name, k.id, k.s_id, %1 AS s_name, %2 AS s_price, k.Package_cs, "
                            "k.Package_dj, k.Package_SYCS * k.Package_dj AS zje, k.Package_SYCS, m.M_CarNo, "
                            "k.Package_zq, k.bz, k.Package_LX, %3 AS lx, k.Member_Package_Yxts, "
                            "k.Member_Package_Jrrq FROM Member_Package k JOIN Member m ON m.M_ID = k.Member_ID "_s;
    const QString services = columns.arg(u"r.R_Name"_s, u"r.R_Expense"_s, sql::quoted(u"服务"_s)) +
                             u"JOIN RepairBasic r ON r.R_ID = k.s_id WHERE k.Package_LX = 0 AND k.Package_SYCS <> 0"_s +
                             memberText + containsAny({u"k.s_id"_s, u"r.R_Name"_s, u"r.R_NameShort"_s}, item);
    const QString products = columns.arg(u"p.P_Name"_s, u"p.P_RetailPrice"_s, sql::quoted(u"产品"_s)) +
                             u"JOIN PartBasic p ON p.P_ID = k.s_id WHERE k.Package_LX = 1 AND k.Package_SYCS <> 0"_s +
                             memberText + containsAny({u"k.s_id"_s, u"p.P_Name"_s, u"p.P_NameShort"_s}, item);
    // Sorted on the lowered member id, the order of the id's case-blind comparison (see
    // absentMembersSql); the package balance's id breaks ties as before.
    return u"SELECT Member_ID, M_Name, id, s_id, s_name, s_price, Package_cs, Package_dj, zje, Package_SYCS, M_CarNo, "
           "Package_zq, bz, Package_LX, lx, Member_Package_Yxts, Member_Package_Jrrq FROM ("_s +
           services + u" UNION ALL "_s + products + u") u ORDER BY lower(Member_ID), id"_s;
}

DataPacket withPackageExpiry(DataPacket rows)
{
    rows.addField({u"jzrq"_s, FieldType::String, 20});
    const int jzrq = rows.fieldIndex(u"jzrq");
    const int kind = rows.fieldIndex(u"Package_LX");
    const int validDays = rows.fieldIndex(u"Member_Package_Yxts");
    const int bought = rows.fieldIndex(u"Member_Package_Jrrq");
    for (int r = 0; r < rows.rowCount(); ++r) {
        const std::optional<QDateTime> from = readStoredMoment(rows.text(r, bought));
        const qint64 days = rows.integer(r, validDays);
        if (rows.integer(r, kind) != 0 || days == 0 || !from) {
            rows.setText(r, jzrq, u"无"_s);
            continue;
        }
        rows.setText(r, jzrq, from->addDays(days).toString(u"yyyy-MM-dd HH:mm:ss"_s));
    }
    return rows;
}

// The payments are summed per member before the member's row joins them, grouped on the lowered
// member id (see absentMembersSql); the member's columns follow from the id. A member shows the
// payments' spelling of the id; the member's own id stands for it in the search.
QString topUpRankingSql(const MemberAnalysisFilter &f)
{
    return u"SELECT f.Member_ID, m.M_Name, m.M_Tel, m.Chain_ID, m.M_Type, m.M_CarNo, f.zje, f.qkje FROM "
           "(SELECT lower(Member_ID) AS k, MIN(CAST(Member_ID AS TEXT)) AS Member_ID, SUM(SS) AS zje, "
           "SUM(Member_YS - Member_SS - Member_YH) AS qkje FROM Member_Account_FKJL "
           "WHERE Consumption_ZT = 1 AND Fk_zt = 0 AND "_s +
           dayCondition(u"Date_Time"_s, f.days) + branchCondition(u"Chain_id"_s, f.chainId) +
           u" GROUP BY lower(Member_ID)) f JOIN Member m ON lower(m.M_ID) = f.k WHERE 1 = 1"_s +
           containsAny({u"m.M_ID"_s, u"m.M_Name"_s, u"m.M_Type"_s, u"m.M_CarNo"_s}, f.text) + u" ORDER BY f.k"_s;
}

} // namespace reports
