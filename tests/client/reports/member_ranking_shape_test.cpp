// The member ranking sums before it joins the member's row. On the bench generator's small year of
// members, on both backends, it shows exactly the rows, figures and order of the shape that joined
// first and grouped after, for the filters of its page.
#include "account_set_generator.h"
#include "base/query.h"
#include "logged_in_client.h"
#include "reports/member_analysis.h"
#include "reports/report_sql.h"

#include <client_dataset.h>
#include <gtest/gtest.h>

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

class MemberRankingShape : public LoggedInClient
{
protected:
    // Every row as its cells joined, figures with four decimals, in the order the server sent them.
    QStringList shown(const QString &sql)
    {
        const std::unique_ptr<ClientDataSet> rows = query::rows(sql);
        EXPECT_TRUE(rows) << sql.toStdString() << shownTexts();
        if (!rows) {
            return {};
        }
        const DataPacket &p = rows->packet();
        QStringList lines;
        for (int r = 0; r < p.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < p.fieldCount(); ++c) {
                const FieldType type = p.fields()[c].type;
                const bool figure = type != FieldType::String && type != FieldType::Memo;
                cells << (p.isNull(r, c) ? u"-"_s : figure ? QString::number(p.number(r, c), 'f', 4) : p.text(r, c));
            }
            lines << cells.join(u'|');
        }
        return lines;
    }
};

TEST_F(MemberRankingShape, theMemberRankingShowsTheSameRowsFiguresAndOrderAsWhenItGroupedAfterTheJoin)
{
    bench::MemberYearSize size = bench::fullMemberYear;
    size.members = 300;
    exec(bench::memberYearSql(size, firstDay));
    // A second branch's lines, so that the branch filter and the grouping by branch both have
    // something to tell apart.
    exec({u"UPDATE Member_Consumption SET Chain_ID = '02', Chain_Name = '二店' WHERE id % 4 = 0"_s});
    const reports::DayRange year{firstDay, firstDay.addDays(size.days - 1)};
    const struct
    {
        const char *what;
        reports::MemberAnalysisFilter filter;
    } cases[] = {
        {"the year", {year, QString(), QString()}},
        {"one branch", {year, u"02"_s, QString()}},
        {"a month", {{firstDay.addDays(31), firstDay.addDays(58)}, QString(), QString()}},
        {"a card number", {year, QString(), u"HY12"_s}},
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

} // namespace
