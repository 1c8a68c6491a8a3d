// The member ranking sums before it joins the member's row, the consumption and member sales lines
// sort on the lowered bill number, the consumption lines and top-ups join the member on lowered ids, the member totals,
// absent members, ranking and top-up ranking group and sort on lowered member ids, the member lists sort on the
// lowered id, and the service ranking groups on its items as spelled, then lowered. On the bench
// generator's small year of members, on both backends, each shows exactly the rows, figures and order of the shape it
// replaced, for the filters of its page. On SQLite the consumption lines come in their list's order from their indexes.
#include "account_set_generator.h"
#include "base/query.h"
#include "dataset_rows.h"
#include "logged_in_client.h"
#include "member_money/stored_value_queries.h"
#include "members/member_lists.h"
#include "reports/member_analysis.h"
#include "reports/member_consumption.h"
#include "reports/member_statistics.h"
#include "reports/member_tracking.h"
#include "reports/report_sql.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <client_dataset.h>
#include <gtest/gtest.h>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QDate firstDay(2026, 1, 1);

// The ranking as it was written before, grouping the joined rows.
QString memberRankingGroupedAfterTheJoin(const reports::MemberAnalysisFilter &f)
{
    return u"SELECT m.M_ID, m.M_Name, m.M_Tel, c.Chain_ID, c.Chain_Name, m.M_Type, m.M_CarNo, "
           "SUM(c.dj * c.sl) AS zje, COUNT(*) AS zcs FROM Member m JOIN Member_Consumption c ON c.Member_ID = m.M_ID "
           "WHERE "_s +
           reports::dayCondition(u"c.Date_Time"_s, f.days) + reports::branchCondition(u"c.Chain_ID"_s, f.chainId) +
           reports::containsAny({u"c.Member_ID"_s, u"m.M_Name"_s, u"m.M_NameShort"_s, u"m.M_CarNo"_s}, f.text) +
           u" GROUP BY m.M_ID, m.M_Name, m.M_Tel, c.Chain_ID, c.Chain_Name, m.M_Type, m.M_CarNo "
           "ORDER BY m.M_ID, c.Chain_ID"_s;
}

// The consumption lines as they were written before, joining the member on its case-blind id and
// sorting on the bill number's case-blind column (`billOrder` "c.Consumption_id") or, later, on the
// lowered bill number ("lower(c.Consumption_id)").
QString consumptionLinesJoinedOnTheMemberColumn(const reports::MemberBillFilter &f, const QString &billOrder)
{
    QString kind;
    if (f.kind == reports::MemberKind::WalkIn) {
        kind = u" AND c.Member_ID = '无'"_s;
    } else if (f.kind == reports::MemberKind::OfType) {
        kind = u" AND m.M_Type = '"_s + f.memberType + u"'"_s;
    }
    return u"SELECT c.T_ID, c.T_Name, c.dj, c.sl, c.dj * c.sl AS zje, c.tcyg, c.zt, c.Date_Time, c.CpNO, "
           "CASE c.zt WHEN 1 THEN '单项服务' WHEN 2 THEN '产品消费' WHEN 3 THEN '套餐消费' WHEN 4 THEN '套餐消费' "
           "ELSE '' END AS lx, c.cb * c.sl AS cb, (c.dj - c.cb) * c.sl AS lr, c.Member_ID, "
           "COALESCE(m.M_Name, a.Temp_M_Name) AS M_Name, c.Chain_ID, c.Chain_Name "
           "FROM Member_Consumption c LEFT JOIN Member m ON m.M_ID = c.Member_ID "
           "JOIN Member_Account a ON a.DJ_ID = c.Consumption_id AND a.Consumption_ZT = 2 WHERE "_s +
           reports::dayCondition(u"c.Date_Time"_s, f.days) + reports::branchCondition(u"c.Chain_ID"_s, f.chainId) +
           kind +
           reports::containsAny({u"c.Member_ID"_s, u"m.M_Name"_s, u"m.M_NameShort"_s, u"c.CpNO"_s, u"m.M_Tel"_s},
                                f.search) +
           (f.owingOnly ? u" AND (a.YS - a.SS - a.YH) > 0"_s : QString()) + u" ORDER BY c.Date_Time DESC, "_s +
           billOrder + u" DESC, c.id"_s;
}

// The member sales totals as they were written before, grouping on the case-blind columns.
QString memberTotalsGroupedOnTheColumns(const reports::MemberConsumptionFilter &f)
{
    return u"SELECT s.DW_ID, s.DW_Name, SUM(s.sl) AS xssl, SUM(s.sl * s.dj * s.dzl) AS xsje, SUM(s.cb * s.sl) AS xscb, "
           "SUM((s.dj * s.dzl - s.cb) * s.sl) AS lr FROM StockChange s WHERE s.KhHyZt = 1 AND s.DW_ID <> '' AND "_s +
           reports::dayCondition(u"s.Date_Time"_s, f.days) +
           reports::containsAny({u"s.DW_ID"_s, u"s.DW_Name"_s, u"s.Car_NO"_s, u"s.InvoiceNO"_s}, f.member) +
           u" GROUP BY s.DW_ID, s.DW_Name ORDER BY s.DW_ID"_s;
}

// The absent members as they were written before, grouping on the case-blind member id.
QString absentMembersGroupedOnTheColumn(int days, const QDate &today, const QString &member)
{
    return u"SELECT m.M_ID, m.M_Name, m.M_CarNo, m.M_Type, m.M_Money, m.M_Consume, m.M_Integral, m.M_Tel, "
           "l.zhxfsj, m.M_bz FROM Member m JOIN (SELECT Member_ID, MAX(Date_Time) AS zhxfsj FROM Member_Consumption "
           "WHERE Member_ID <> '无' GROUP BY Member_ID HAVING MAX(Date_Time) < '"_s +
           today.addDays(-days + 1).toString(u"yyyy-MM-dd"_s) + u"') l ON l.Member_ID = m.M_ID WHERE 1 = 1"_s +
           reports::containsAny({u"m.M_ID"_s, u"m.M_Name"_s, u"m.M_NameShort"_s, u"m.M_CarNo"_s}, member) +
           u" ORDER BY m.M_ID"_s;
}

// The member sales totals as they were written before, leaving out the lines without a member by
// the case-blind id.
QString memberTotalsComparingTheIdColumn(const reports::MemberConsumptionFilter &f)
{
    return u"SELECT MIN(CAST(s.DW_ID AS TEXT)) AS DW_ID, MIN(CAST(s.DW_Name AS TEXT)) AS DW_Name, SUM(s.sl) AS xssl, "
           "SUM(s.sl * s.dj * s.dzl) AS xsje, SUM(s.cb * s.sl) AS xscb, SUM((s.dj * s.dzl - s.cb) * s.sl) AS lr "
           "FROM StockChange s WHERE s.KhHyZt = 1 AND s.DW_ID <> '' AND "_s +
           reports::dayCondition(u"s.Date_Time"_s, f.days) +
           reports::containsAny({u"s.DW_ID"_s, u"s.DW_Name"_s, u"s.Car_NO"_s, u"s.InvoiceNO"_s}, f.member) +
           u" GROUP BY lower(s.DW_ID), lower(s.DW_Name) ORDER BY lower(s.DW_ID), lower(s.DW_Name)"_s;
}

// The absent members as they were written before, leaving out the walk-in customer by the
// case-blind id.
QString absentMembersComparingTheIdColumn(int days, const QDate &today, const QString &member)
{
    return u"SELECT m.M_ID, m.M_Name, m.M_CarNo, m.M_Type, m.M_Money, m.M_Consume, m.M_Integral, m.M_Tel, "
           "l.zhxfsj, m.M_bz FROM Member m JOIN (SELECT lower(Member_ID) AS k, MAX(Date_Time) AS zhxfsj "
           "FROM Member_Consumption WHERE Member_ID <> '无' GROUP BY lower(Member_ID) HAVING MAX(Date_Time) < '"_s +
           today.addDays(-days + 1).toString(u"yyyy-MM-dd"_s) + u"') l ON l.k = lower(m.M_ID) WHERE 1 = 1"_s +
           reports::containsAny({u"m.M_ID"_s, u"m.M_Name"_s, u"m.M_NameShort"_s, u"m.M_CarNo"_s}, member) +
           u" ORDER BY lower(m.M_ID)"_s;
}

// The top-up ranking as it was written before, grouping the joined rows.
QString topUpRankingGroupedAfterTheJoin(const reports::MemberAnalysisFilter &f)
{
    return u"SELECT f.Member_ID, m.M_Name, m.M_Tel, m.Chain_ID, m.M_Type, m.M_CarNo, SUM(f.SS) AS zje, "
           "SUM(f.Member_YS - f.Member_SS - f.Member_YH) AS qkje FROM Member m "
           "JOIN Member_Account_FKJL f ON f.Member_ID = m.M_ID WHERE f.Consumption_ZT = 1 AND f.Fk_zt = 0 AND "_s +
           reports::dayCondition(u"f.Date_Time"_s, f.days) + reports::branchCondition(u"f.Chain_id"_s, f.chainId) +
           reports::containsAny({u"f.Member_ID"_s, u"m.M_Name"_s, u"m.M_Type"_s, u"m.M_CarNo"_s}, f.text) +
           u" GROUP BY f.Member_ID, m.M_Name, m.M_Tel, m.Chain_ID, m.M_Type, m.M_CarNo ORDER BY f.Member_ID"_s;
}

// The package balances as they were written before, sorting on the case-blind member id.
QString packageBalancesSortedOnTheColumn(const QString &member)
{
    const QString memberText =
        reports::containsAny({u"k.Member_ID"_s, u"m.M_Name"_s, u"m.M_NameShort"_s, u"m.M_CarNo"_s}, member);
    const QString columns = u"SELECT k.Member_ID, m.M_Name, k.id, k.s_id, %1 AS s_name, %2 AS s_price, k.Package_cs, "
                            "k.Package_dj, k.Package_SYCS * k.Package_dj AS zje, k.Package_SYCS, m.M_CarNo, "
                            "k.Package_zq, k.bz, k.Package_LX, %3 AS lx, k.Member_Package_Yxts, "
                            "k.Member_Package_Jrrq FROM Member_Package k JOIN Member m ON m.M_ID = k.Member_ID "_s;
    return columns.arg(u"r.R_Name"_s, u"r.R_Expense"_s, u"'服务'"_s) +
           u"JOIN RepairBasic r ON r.R_ID = k.s_id WHERE k.Package_LX = 0 AND k.Package_SYCS <> 0"_s + memberText +
           u" UNION ALL "_s + columns.arg(u"p.P_Name"_s, u"p.P_RetailPrice"_s, u"'产品'"_s) +
           u"JOIN PartBasic p ON p.P_ID = k.s_id WHERE k.Package_LX = 1 AND k.Package_SYCS <> 0"_s + memberText +
           u" ORDER BY Member_ID, id"_s;
}

// The member sales lines as they were written before, sorting on the bill number's case-blind
// column.
QString memberLinesSortedOnTheBillColumn(const reports::MemberConsumptionFilter &f)
{
    const QString lines =
        u"s.KhHyZt = 1 AND s.DW_ID <> '' AND "_s + reports::dayCondition(u"s.Date_Time"_s, f.days) +
        reports::containsAny({u"s.DW_ID"_s, u"s.DW_Name"_s, u"s.Car_NO"_s, u"s.InvoiceNO"_s}, f.member);
    const QString columns = u"s.id, s.P_ID, %1 AS P_Name, %2 AS T_P_Unit, s.DW_ID, s.DW_Name, s.dj AS Dj, s.sl, "
                            "s.dzl, s.dj * s.sl * s.dzl AS zje, s.dj * s.dzl AS zhj, s.Date_Time, s.InvoiceNO, "
                            "c.Chain_Name, s.Car_NO"_s;
    return u"SELECT "_s +
           columns.arg(u"CASE WHEN s.TempSpxx_Kc_SP = 1 THEN s.TempSpxx_Spmc ELSE p.P_Name END"_s, u"s.T_P_Unit"_s) +
           u" FROM StockChange s LEFT JOIN PartBasic p ON p.P_ID = s.P_ID LEFT JOIN Chain c ON c.Chain_ID = s.Chain_ID "
           "WHERE s.wx_zt = 0 AND "_s +
           lines +
           reports::containsAny(
               {u"s.P_ID"_s, u"p.P_Name"_s, u"p.P_NameShort"_s, u"s.id"_s, u"p.P_TM"_s, u"s.TempSpxx_Spmc"_s},
               f.goods) +
           u" UNION ALL SELECT "_s + columns.arg(u"r.R_Name"_s, u"''"_s) +
           u" FROM StockChange s JOIN RepairBasic r ON r.R_ID = s.P_ID LEFT JOIN Chain c ON c.Chain_ID = s.Chain_ID "
           "WHERE s.wx_zt = 1 AND "_s +
           lines + reports::containsAny({u"s.P_ID"_s, u"r.R_Name"_s, u"r.R_NameShort"_s, u"s.id"_s}, f.goods) +
           u" ORDER BY Date_Time DESC, id DESC"_s;
}

// The rows with those within a tie of the order's key (cells `a` and `b`, b without case) sorted
// by their text: the order neither shape fixes.
QStringList withTiesSorted(QStringList rows, int a, int b)
{
    const auto key = [a, b](const QString &row) {
        const QStringList cells = row.split(u'|');
        return cells[a] + u'|' + cells[b].toLower();
    };
    for (qsizetype first = 0; first < rows.size();) {
        qsizetype end = first + 1;
        while (end < rows.size() && key(rows[end]) == key(rows[first])) {
            ++end;
        }
        std::sort(rows.begin() + first, rows.begin() + end);
        first = end;
    }
    return rows;
}

// The points as they were written before, each kind of row joining the member's row.
QString pointsJoinedByKind(const QString &text)
{
    const QString days = u"substr(%1.Date_Time, 1, 10) BETWEEN '2026-01-01' AND '2026-12-31'"_s;
    const auto part = [&](const QString &select, const QString &card, const QString &table, const QString &extra) {
        return select + u" WHERE "_s + days.arg(table) + extra +
               reports::containsAny({card, u"m.M_Name"_s, u"m.M_NameShort"_s}, text);
    };
    const QStringList parts = {
        part(u"SELECT i.M_ID, m.M_Name, i.Date_Time, i.Integral, i.U_Name, i.Integral_bz "
             "FROM M_Integral i JOIN Member m ON m.M_ID = i.M_ID"_s,
             u"i.M_ID"_s, u"i"_s, QString()),
        part(u"SELECT b.C_id AS M_ID, m.M_Name, b.Date_Time, b.jf AS Integral, b.U_Name, "
             "'销售积分' AS Integral_bz FROM PJ_CK b JOIN Member m ON m.M_ID = b.C_id"_s,
             u"b.C_id"_s, u"b"_s, u" AND b.KhHyZt = 1 AND b.jf <> 0"_s),
        part(u"SELECT b.C_id AS M_ID, m.M_Name, b.Date_Time, -b.xf_jf AS Integral, b.U_Name, "
             "'积分消费扣除' AS Integral_bz FROM PJ_CK b JOIN Member m ON m.M_ID = b.C_id"_s,
             u"b.C_id"_s, u"b"_s, u" AND b.KhHyZt = 1 AND b.xf_jf <> 0"_s),
        part(u"SELECT a.Member_ID AS M_ID, m.M_Name, a.Date_Time, a.Consumption_Integral AS Integral, "
             "a.U_Name, '会员消费积分' AS Integral_bz FROM Member_Account a JOIN Member m ON m.M_ID = a.Member_ID"_s,
             u"a.Member_ID"_s, u"a"_s, u" AND a.Consumption_Integral <> 0"_s),
    };
    return u"SELECT * FROM ("_s + parts.join(u" UNION ALL "_s) + u") p ORDER BY Date_Time"_s;
}

// The points as they were written before, joining the member on its case-blind id.
QString pointsJoinedOnTheMemberColumn(const QString &text)
{
    const QString days = u"substr(%1.Date_Time, 1, 10) BETWEEN '2026-01-01' AND '2026-12-31'"_s;
    const QStringList parts = {
        u"SELECT i.M_ID, i.Date_Time, i.Integral, i.U_Name, i.Integral_bz, 1 AS k FROM M_Integral i WHERE "_s +
            days.arg(u"i"_s),
        u"SELECT b.C_id, b.Date_Time, b.jf, b.U_Name, '销售积分', 2 FROM PJ_CK b WHERE "_s + days.arg(u"b"_s) +
            u" AND b.KhHyZt = 1 AND b.jf <> 0"_s,
        u"SELECT b.C_id, b.Date_Time, -b.xf_jf, b.U_Name, '积分消费扣除', 3 FROM PJ_CK b WHERE "_s + days.arg(u"b"_s) +
            u" AND b.KhHyZt = 1 AND b.xf_jf <> 0"_s,
        u"SELECT a.Member_ID, a.Date_Time, a.Consumption_Integral, a.U_Name, '会员消费积分', 4 "
        "FROM Member_Account a WHERE "_s +
            days.arg(u"a"_s) + u" AND a.Consumption_Integral <> 0"_s,
    };
    QString sql = u"SELECT p.M_ID, m.M_Name, p.Date_Time, p.Integral, p.U_Name, p.Integral_bz FROM ("_s +
                  parts.join(u" UNION ALL "_s) + u") p CROSS JOIN Member m WHERE m.M_ID = p.M_ID"_s;
    if (!text.isEmpty()) {
        sql += reports::containsAny({u"p.M_ID"_s, u"m.M_Name"_s, u"m.M_NameShort"_s}, text);
    }
    return sql + u" ORDER BY p.Date_Time, p.k"_s;
}

// The top-ups as they were written before, joining the member on its case-blind id.
QString topUpsJoinedOnTheMemberColumn(const QString &text, const QString &branchId)
{
    QString sql = u"SELECT t.id, t.M_ID, m.M_Name, t.M_DataTime, t.M_M_Money, t.M_Yh_Money, "
                  "t.M_M_Money + t.M_Yh_Money AS zje, t.Settlement, t.U_Name, t.M_M_bz, t.djid "
                  "FROM M_Money t JOIN Member m ON m.M_ID = t.M_ID WHERE substr(t.M_DataTime, 1, 10) BETWEEN "
                  "'2026-01-01' AND '2026-12-31'"_s +
                  reports::containsAny({u"t.M_ID"_s, u"m.M_Name"_s, u"m.M_NameShort"_s}, text);
    if (branchId != u"01"_s) {
        sql += u" AND t.Chain_ID = '"_s + branchId + u"'"_s;
    }
    return sql + u" ORDER BY t.M_DataTime, t.id"_s;
}

// The service and product rankings as they were written before, grouping on the case-blind
// columns.
QString itemRankingGroupedOnTheColumns(const reports::MemberAnalysisFilter &f, const QString &kinds)
{
    return u"SELECT T_ID, T_Name, Chain_Name, SUM(sl) AS zsl, SUM(sl * dj) AS zje FROM Member_Consumption "
           "WHERE zt IN ("_s +
           kinds + u") AND "_s + reports::dayCondition(u"Date_Time"_s, f.days) +
           reports::branchCondition(u"Chain_ID"_s, f.chainId) + reports::containsAny({u"T_ID"_s, u"T_Name"_s}, f.text) +
           u" GROUP BY T_ID, T_Name, Chain_Name ORDER BY zje DESC, T_ID"_s;
}

class MemberRankingShape : public LoggedInClient
{
protected:
    // The generator's year of `members` members, in place of one a test before filled.
    void fillYear(int members)
    {
        static bool filled = false;
        if (filled) {
            exec(bench::memberYearClearSql());
        }
        bench::MemberYearSize size = bench::fullMemberYear;
        size.members = members;
        exec(bench::memberYearSql(size, firstDay));
        filled = true;
    }

    // Every row as its cells joined, figures with four decimals, in the order the server sent them.
    QStringList shown(const QString &sql)
    {
        const std::unique_ptr<ClientDataSet> rows = query::rows(sql);
        EXPECT_TRUE(rows) << sql.toStdString() << shownTexts();
        if (!rows) {
            return {};
        }
        return packetRows(rows->packet());
    }

    // The fields as the server typed them, one line naming each with its type and size.
    QString fieldsOf(const QString &sql)
    {
        const std::unique_ptr<ClientDataSet> rows = query::rows(sql);
        EXPECT_TRUE(rows) << sql.toStdString() << shownTexts();
        return rows ? packetListing(rows->packet()).value(0) : QString();
    }

    // SQLite's plan of `sql` on the account set's file, one step a line.
    QStringList sqlitePlan(const QString &sql)
    {
        QStringList steps;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"plan"_s);
            db.setDatabaseName(server->dir() + u"/data/sets/"_s + QString::fromLatin1(TestServer::accountSet) +
                               u".sqlite"_s);
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(u"EXPLAIN QUERY PLAN "_s + sql)) << sql.toStdString();
            while (q.next()) {
                steps << q.value(3).toString();
            }
        }
        QSqlDatabase::removeDatabase(u"plan"_s);
        return steps;
    }
};

TEST_F(MemberRankingShape, theMemberRankingShowsTheSameRowsFiguresAndOrderAsWhenItGroupedAfterTheJoin)
{
    fillYear(300);
    // A second branch's lines, so that the branch filter and the grouping by branch both have
    // something to tell apart.
    // Some lines name their member in lower case: they are the member's all the same.
    exec({u"UPDATE Member_Consumption SET Chain_ID = '02', Chain_Name = '二店' WHERE id % 4 = 0"_s,
          u"UPDATE Member_Consumption SET Member_ID = lower(Member_ID) WHERE id % 3 = 0"_s});
    const reports::DayRange year{firstDay, firstDay.addDays(bench::fullMemberYear.days - 1)};
    const struct
    {
        const char *what;
        reports::MemberAnalysisFilter filter;
    } cases[] = {
        {"the year", {year, QString(), QString()}},
        {"one branch", {year, u"02"_s, QString()}},
        {"a month", {{firstDay.addDays(31), firstDay.addDays(58)}, QString(), QString()}},
        {"a card number", {year, QString(), u"HY12"_s}},
        {"a card number in lower case", {year, QString(), u"hy12"_s}},
        {"a name", {year, QString(), u"会员7"_s}},
        {"a plate, one branch", {year, u"01"_s, u"粤B1002"_s}},
        {"a type", {year, QString(), u"金卡"_s}},
        {"nothing found", {year, QString(), u"无此人"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList members = shown(reports::memberRankingSql(c.filter));
        EXPECT_EQ(members, shown(memberRankingGroupedAfterTheJoin(c.filter)));
    }
    // The year's ranking lists members at both branches.
    EXPECT_GT(shown(reports::memberRankingSql(cases[0].filter)).size(), 300);
}

// Items sold at two branches, and the lines of some items naming them wholly in lower case: the
// lowered names must group and sort them as the case-blind columns did. Many items have the same
// total: within a tie the order of one item's branches is fixed by neither shape. Lines of one item
// in both cases make one row in either shape, which may spell it either way.
TEST_F(MemberRankingShape, theServiceAndProductRankingsShowTheSameRowsFiguresAndOrderAsWhenTheyGroupedOnTheColumns)
{
    fillYear(300);
    exec({u"UPDATE Member_Consumption SET Chain_ID = '02', Chain_Name = '二店' WHERE id % 4 = 0"_s,
          u"UPDATE Member_Consumption SET T_ID = lower(T_ID) WHERE T_ID LIKE '%3'"_s,
          u"UPDATE Member_Consumption SET sl = 1.25 WHERE id % 7 = 0"_s});
    const reports::DayRange year{firstDay, firstDay.addDays(bench::fullMemberYear.days - 1)};
    const reports::DayRange month{firstDay.addDays(31), firstDay.addDays(58)};
    const struct
    {
        const char *what;
        reports::MemberAnalysisFilter filter;
        std::optional<reports::ServiceKinds> kinds; // none: the products
        QString formerKinds;
    } cases[] = {
        {"services, the year", {year, QString(), QString()}, reports::ServiceKinds::Both, u"1, 3"_s},
        {"packages, the year", {year, QString(), QString()}, reports::ServiceKinds::Package, u"3"_s},
        {"single services, a month", {month, QString(), QString()}, reports::ServiceKinds::Single, u"1"_s},
        {"services, one branch", {year, u"02"_s, QString()}, reports::ServiceKinds::Both, u"1, 3"_s},
        {"services, an id in lower case", {year, QString(), u"mr1"_s}, reports::ServiceKinds::Both, u"1, 3"_s},
        {"services, a name", {year, QString(), u"洗车1"_s}, reports::ServiceKinds::Both, u"1, 3"_s},
        {"products, the year", {year, QString(), QString()}, std::nullopt, u"2"_s},
        {"products, one branch, a month", {month, u"01"_s, QString()}, std::nullopt, u"2"_s},
        {"products, an id", {year, QString(), u"MP2"_s}, std::nullopt, u"2"_s},
        {"nothing found", {year, QString(), u"无此项"_s}, reports::ServiceKinds::Both, u"1, 3"_s},
    };
    constexpr int id = 0, total = 4;
    const auto sqlOf = [](const auto &c) {
        return c.kinds ? reports::serviceRankingSql(c.filter, *c.kinds) : reports::productRankingSql(c.filter);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString former = itemRankingGroupedOnTheColumns(c.filter, c.formerKinds);
        EXPECT_EQ(fieldsOf(sqlOf(c)), fieldsOf(former));
        const QStringList rows = withTiesSorted(shown(sqlOf(c)), total, id);
        EXPECT_EQ(rows, withTiesSorted(shown(former), total, id));
        EXPECT_EQ(rows.isEmpty(), c.filter.text == u"无此项"_s);
    }
    // The lowered items sort among the others.
    EXPECT_TRUE(shown(sqlOf(cases[0])).join(u'\n').contains(u"mr13|"_s));

    // The first line of each group of a lowered item spelled in upper case again, and the names of
    // other items given a letter, in upper case on the last line of each group.
    const QString groupLine = u"(SELECT %1(id) FROM Member_Consumption WHERE T_ID LIKE '%2' GROUP BY T_ID, Chain_ID)"_s;
    exec({u"UPDATE Member_Consumption SET T_ID = upper(T_ID) WHERE id IN "_s + groupLine.arg(u"MIN"_s, u"%3"_s),
          u"UPDATE Member_Consumption SET T_Name = T_Name || 'x' WHERE T_ID LIKE '%7'"_s,
          u"UPDATE Member_Consumption SET T_Name = upper(T_Name) WHERE id IN "_s + groupLine.arg(u"MAX"_s, u"%7"_s)});
    const auto lowered = [&](const QString &sql) {
        return withTiesSorted(shown(sql).join(u'\n').toLower().split(u'\n'), total, id);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", in both cases");
        EXPECT_EQ(lowered(sqlOf(c)), lowered(itemRankingGroupedOnTheColumns(c.filter, c.formerKinds)));
    }
}

TEST_F(MemberRankingShape, theConsumptionLinesShowTheSameRowsFiguresAndOrderAsWhenTheyJoinedTheMemberColumn)
{
    fillYear(300);
    // Many bills a day, a bill's lines over three days, and bill numbers in both cases, some lines
    // of a bill in the other case than the bill itself: ties on the day and on the bill number that
    // only a case-blind order of the bill number sorts as before.
    exec({u"UPDATE Member_Consumption SET Date_Time = '2026-02-0' || (id % 3 + 1) || ' 10:00:00'"_s,
          u"UPDATE Member_Consumption SET Consumption_id = lower(Consumption_id) WHERE id % 5 = 0"_s,
          u"UPDATE Member_Account SET DJ_ID = lower(DJ_ID) WHERE id % 7 = 0"_s,
          u"UPDATE Member_Consumption SET Chain_ID = '02', Chain_Name = '二店' WHERE id % 4 = 0"_s,
          u"UPDATE Member_Consumption SET Member_ID = lower(Member_ID) WHERE id % 6 = 1"_s});
    const reports::DayRange year{firstDay, firstDay.addDays(bench::fullMemberYear.days - 1)};
    const auto filter = [&year](reports::MemberKind kind, const QString &type, const QString &search, bool owing,
                                const QString &chain = QString()) {
        return reports::MemberBillFilter{year, chain, kind, type, search, owing};
    };
    const struct
    {
        const char *what;
        reports::MemberBillFilter filter;
    } cases[] = {
        {"the year", filter(reports::MemberKind::Any, QString(), QString(), false)},
        {"one day",
         {{QDate(2026, 2, 2), QDate(2026, 2, 2)}, QString(), reports::MemberKind::Any, QString(), QString(), false}},
        {"one branch", filter(reports::MemberKind::Any, QString(), QString(), false, u"02"_s)},
        {"owing only", filter(reports::MemberKind::Any, QString(), QString(), true)},
        {"walk-ins", filter(reports::MemberKind::WalkIn, QString(), QString(), false)},
        {"a type", filter(reports::MemberKind::OfType, u"金卡会员"_s, QString(), false)},
        {"a name", filter(reports::MemberKind::Any, QString(), u"会员7"_s, false)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList lines = shown(reports::consumptionLinesSql(c.filter));
        EXPECT_EQ(lines, shown(consumptionLinesJoinedOnTheMemberColumn(c.filter, u"c.Consumption_id"_s)));
        EXPECT_EQ(lines, shown(consumptionLinesJoinedOnTheMemberColumn(c.filter, u"lower(c.Consumption_id)"_s)));
    }
    EXPECT_EQ(shown(reports::consumptionLinesSql(cases[0].filter)).size(), 900);
}

// A year of consumption lines was read by the day's index, each line fetched from the table and its
// bill's row fetched too, and the year sorted; the lines, top-ups and points fetched each row's
// member. On SQLite, which plans without statistics, the lines come in the list's order from their
// index alone and the bill's state from the index of the bills by number, and the lines, top-ups
// and points find the member's name in the index of the members by lowered id.
TEST_F(MemberRankingShape, sqliteReadsTheConsumptionLinesAndPointsThroughTheirIndexes)
{
    if (server->postgres()) {
        GTEST_SKIP() << "PostgreSQL hashes the bills and members and sorts the lines";
    }
    const reports::DayRange year{firstDay, firstDay.addDays(bench::fullMemberYear.days - 1)};
    const struct
    {
        const char *what;
        QString sql;
        QStringList steps;
        bool sorted;
    } cases[] = {
        {"consumption lines",
         reports::consumptionLinesSql({year, QString(), reports::MemberKind::Any, QString(), QString(), true}),
         {u"SEARCH c USING COVERING INDEX ix_Member_Consumption_listed (Date_Time>? AND Date_Time<?)"_s,
          u"SEARCH a USING COVERING INDEX ix_Member_Account_bill (DJ_ID=? AND Consumption_ZT=?)"_s,
          u"SEARCH m USING COVERING INDEX ix_Member_lower_M_ID_name (<expr>=?) LEFT-JOIN"_s},
         false},
        {"top-ups",
         members::topUpsSql(u"2026-01-01"_s, u"2026-12-31"_s, QString(), u"01"_s),
         {u"SEARCH m USING COVERING INDEX ix_Member_lower_M_ID_name (<expr>=?)"_s},
         false},
        {"points",
         members::pointsSql(u"2026-01-01"_s, u"2026-12-31"_s, QString()),
         {u"SEARCH m USING COVERING INDEX ix_Member_lower_M_ID_name (<expr>=?)"_s},
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList plan = sqlitePlan(c.sql);
        const QString steps = plan.join(u'\n');
        for (const QString &step : c.steps) {
            EXPECT_TRUE(plan.contains(step)) << step.toStdString() << "\n" << steps.toStdString();
        }
        EXPECT_EQ(steps.contains(u"TEMP B-TREE"_s), c.sorted) << steps.toStdString();
    }
}

// Members whose every line, bill and payment spells the id in lower case, and single lines and
// package balances of other members in lower case: the lowered id must group them as the case-blind column did, and
// sort them among the others as its case-blind order did (a plain sort would put them all last).
TEST_F(MemberRankingShape, theMemberTotalsAbsentMembersRankingsAndPackagesShowTheSameRowsAsWhenTheyGroupedOnTheColumns)
{
    fillYear(300);
    // Member sales lines without a member, and a member whose id is the walk-in customer's: neither
    // may show.
    exec({u"UPDATE StockChange SET DW_ID = lower(DW_ID) WHERE DW_ID LIKE '%3'"_s,
          u"UPDATE StockChange SET DW_ID = '' WHERE DW_ID LIKE '%5'"_s,
          u"INSERT INTO Member (M_ID, M_Name) VALUES ('无', '散客')"_s,
          u"UPDATE Member_Consumption SET Member_ID = lower(Member_ID) WHERE id % 3 = 0"_s,
          u"UPDATE Member_Account_FKJL SET Member_ID = lower(Member_ID) WHERE Member_ID LIKE '%7'"_s,
          u"UPDATE Member_Account_FKJL SET Chain_id = '02' WHERE id % 4 = 0"_s,
          u"UPDATE Member_Package SET Member_ID = lower(Member_ID) WHERE id % 3 = 0"_s});
    const QDate lastDay = firstDay.addDays(bench::fullMemberYear.days - 1);
    const reports::DayRange year{firstDay, lastDay};
    const reports::DayRange month{firstDay.addDays(31), firstDay.addDays(58)};
    const struct
    {
        const char *what;
        QString sql, former;
    } cases[] = {
        {"totals, the year", reports::memberTotalsSql({year, QString(), QString()}),
         memberTotalsGroupedOnTheColumns({year, QString(), QString()})},
        {"totals, a month", reports::memberTotalsSql({month, QString(), QString()}),
         memberTotalsGroupedOnTheColumns({month, QString(), QString()})},
        {"totals, a member", reports::memberTotalsSql({year, u"hy13"_s, QString()}),
         memberTotalsGroupedOnTheColumns({year, u"hy13"_s, QString()})},
        {"totals, the year, by the id column", reports::memberTotalsSql({year, QString(), QString()}),
         memberTotalsComparingTheIdColumn({year, QString(), QString()})},
        {"totals, a member, by the id column", reports::memberTotalsSql({year, u"hy13"_s, QString()}),
         memberTotalsComparingTheIdColumn({year, u"hy13"_s, QString()})},
        {"absent 30 days", reports::absentMembersSql(30, lastDay, QString()),
         absentMembersGroupedOnTheColumn(30, lastDay, QString())},
        {"absent 30 days, by the id column", reports::absentMembersSql(30, lastDay, QString()),
         absentMembersComparingTheIdColumn(30, lastDay, QString())},
        {"absent 200 days", reports::absentMembersSql(200, lastDay, QString()),
         absentMembersGroupedOnTheColumn(200, lastDay, QString())},
        {"absent, a member", reports::absentMembersSql(30, lastDay, u"HY1"_s),
         absentMembersGroupedOnTheColumn(30, lastDay, u"HY1"_s)},
        {"top-ups, the year", reports::topUpRankingSql({year, QString(), QString()}),
         topUpRankingGroupedAfterTheJoin({year, QString(), QString()})},
        {"top-ups, one branch", reports::topUpRankingSql({year, u"02"_s, QString()}),
         topUpRankingGroupedAfterTheJoin({year, u"02"_s, QString()})},
        {"top-ups, a card number", reports::topUpRankingSql({year, QString(), u"HY17"_s}),
         topUpRankingGroupedAfterTheJoin({year, QString(), u"HY17"_s})},
        {"top-ups, a type", reports::topUpRankingSql({year, QString(), u"金卡"_s}),
         topUpRankingGroupedAfterTheJoin({year, QString(), u"金卡"_s})},
        {"packages", reports::packageBalancesSql(QString(), QString()), packageBalancesSortedOnTheColumn(QString())},
        {"packages, a member", reports::packageBalancesSql(u"hy2"_s, QString()),
         packageBalancesSortedOnTheColumn(u"hy2"_s)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList rows = shown(c.sql);
        EXPECT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows, shown(c.former));
    }
    exec({u"DELETE FROM Member WHERE M_ID = '无'"_s});
}

// Members whose id is in lower case sort among the others as the id's case-blind order did; the
// member lists' former order is their text with the lowered id's order put back to the id's own.
TEST_F(MemberRankingShape, theMemberListsShowTheSameRowsInTheSameOrderAsWhenTheySortedOnTheIdColumn)
{
    fillYear(300);
    exec({u"UPDATE Member SET M_ID = lower(M_ID) WHERE M_ID LIKE '%3' OR M_ID LIKE '%5_'"_s,
          u"UPDATE Member SET M_Money = 50 WHERE M_ID LIKE '%1'"_s});
    const QDate today = firstDay.addDays(bench::fullMemberYear.days - 1);
    const QString byLoweredId = u"ORDER BY lower(M_ID)"_s;
    const QString byId = u"ORDER BY M_ID"_s;
    const struct
    {
        const char *what;
        QString sql;
    } cases[] = {
        {"not seen", reports::trackedMembersSql(reports::MemberCondition::NotSeen, 90, Currency(), today)},
        {"expiring in spring",
         reports::trackedMembersSql(reports::MemberCondition::Expiring, 60, Currency(), firstDay.addDays(100))},
        {"low balance",
         reports::trackedMembersSql(reports::MemberCondition::LowBalance, 0, Currency::fromInteger(100), today)},
        {"stored value", member_money::storedValueMembersSql(QString(), QString())},
        {"stored value, a card", member_money::storedValueMembersSql(u"hy1"_s, QString())},
        {"repayment", member_money::repaymentMembersSql(QString(), QString(), false)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.sql.endsWith(byLoweredId));
        const QStringList rows = shown(c.sql);
        EXPECT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows, shown(c.sql.chopped(byLoweredId.size()) + byId));
    }
}

// Several bills a moment, some bill numbers in lower case and the lines of a bill in both cases:
// the lowered bill number must sort them as the case-blind column did (a plain sort would put the
// lower-case ones first); the lines of one bill at one moment are in no fixed order. Lines without
// a member must not show.
TEST_F(MemberRankingShape, theMemberSalesLinesShowTheSameRowsInTheSameOrderAsWhenTheySortedOnTheBillColumn)
{
    fillYear(300);
    exec({u"UPDATE StockChange SET Date_Time = '2026-03-0' || (auto_id % 3 + 1) || ' 16:00:00' WHERE KhHyZt = 1"_s,
          u"UPDATE StockChange SET id = lower(id) WHERE KhHyZt = 1 AND (id LIKE '%3' OR auto_id % 5 = 0)"_s,
          u"UPDATE StockChange SET DW_ID = '' WHERE KhHyZt = 1 AND auto_id % 7 = 0"_s});
    const reports::DayRange year{firstDay, firstDay.addDays(bench::fullMemberYear.days - 1)};
    const reports::MemberConsumptionFilter filters[] = {
        {year, QString(), QString()},
        {{QDate(2026, 3, 2), QDate(2026, 3, 2)}, QString(), QString()},
        {year, u"会员1"_s, QString()},
        {year, QString(), u"hx100001"_s},
    };
    constexpr int id = 0, dateTime = 11;
    for (const reports::MemberConsumptionFilter &f : filters) {
        SCOPED_TRACE(f.member.toStdString() + " " + f.goods.toStdString());
        const QStringList rows = withTiesSorted(shown(reports::memberLinesSql(f)), dateTime, id);
        EXPECT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows, withTiesSorted(shown(memberLinesSortedOnTheBillColumn(f)), dateTime, id));
    }
}

// The points of every kind, some naming their member in lower case, members whose own id is in
// lower case (the rows spelling it otherwise find them only without case), walk-ins' bills and a
// card no member has; rows at one moment are in no fixed order. The member's name comes in its
// column's declared type, as before.
TEST_F(MemberRankingShape, thePointsShowTheSameRowsInTheSameOrderAsWhenEachKindJoinedTheMember)
{
    fillYear(300);
    exec({u"UPDATE M_Integral SET M_ID = lower(M_ID) WHERE id % 3 = 0"_s,
          u"UPDATE PJ_CK SET C_id = lower(C_id) WHERE KhHyZt = 1 AND C_id LIKE '%7'"_s,
          u"UPDATE Member_Account SET Member_ID = lower(Member_ID) WHERE id % 4 = 1"_s,
          u"UPDATE Member SET M_ID = lower(M_ID) WHERE M_ID LIKE '%3'"_s,
          u"UPDATE M_Integral SET M_ID = 'HY999999' WHERE id % 50 = 1"_s});
    constexpr int dateTime = 2;
    // 会员13's id is in lower case and its rows spell it in upper case.
    for (const QString &text : {QString(), u"hy1"_s, u"会员2"_s, u"会员13"_s, u"HY23"_s}) {
        SCOPED_TRACE(text.toStdString());
        const QString sql = members::pointsSql(u"2026-01-01"_s, u"2026-12-31"_s, text);
        const QStringList rows = withTiesSorted(shown(sql), dateTime, dateTime);
        EXPECT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows, withTiesSorted(shown(pointsJoinedByKind(text)), dateTime, dateTime));
        EXPECT_EQ(rows, withTiesSorted(shown(pointsJoinedOnTheMemberColumn(text)), dateTime, dateTime));
        EXPECT_EQ(fieldsOf(sql), fieldsOf(pointsJoinedOnTheMemberColumn(text)));
    }
    EXPECT_TRUE(
        shown(members::pointsSql(u"2026-01-01"_s, u"2026-12-31"_s, QString())).join(u'\n').contains(u"|会员13|"_s));
}

// Top-ups naming their member in lower case, and one of a card that no member has: the lowered ids
// must join exactly the members the case-blind ones did, and show the member's name in its
// column's declared type.
TEST_F(MemberRankingShape, theTopUpsShowTheSameRowsInTheSameOrderAsWhenTheyJoinedTheMemberColumn)
{
    fillYear(300);
    exec({u"UPDATE M_Money SET M_ID = lower(M_ID) WHERE id % 3 = 0"_s,
          u"UPDATE M_Money SET Chain_ID = '02' WHERE id % 4 = 0"_s,
          u"UPDATE M_Money SET M_ID = 'HY999999' WHERE id % 50 = 1"_s});
    const struct
    {
        const char *what;
        QString text, branch;
    } cases[] = {
        {"the head office", QString(), u"01"_s},
        {"one branch", QString(), u"02"_s},
        {"a card number", u"hy1"_s, u"01"_s},
        {"a name", u"会员2"_s, u"01"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString sql = members::topUpsSql(u"2026-01-01"_s, u"2026-12-31"_s, c.text, c.branch);
        const QStringList rows = shown(sql);
        EXPECT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows, shown(topUpsJoinedOnTheMemberColumn(c.text, c.branch)));
        EXPECT_EQ(fieldsOf(sql), fieldsOf(topUpsJoinedOnTheMemberColumn(c.text, c.branch)));
    }
}

} // namespace
