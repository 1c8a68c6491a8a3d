// The business figures through the server: every figure of the daily, monthly, item and shift
// reports checked against what the fixture's bills add up to.
#include "finance_days_fixture.h"

using namespace Qt::Literals::StringLiterals;
using namespace finance_days;

namespace {

// Asks for the reports through the fixture's daily, monthly, items and shift helpers and compares
// the replies with the fixture's bills. rowsOf turns a reply into rows by key, and expectRow
// checks one row against Figures::row(). The expected values are the fixture's Figures for
// November, Monday and Tuesday, which the tests add up or adjust. In the daily and monthly reports
// a period without business has no row, so the set of keys is checked as well as the numbers.
// Refusals arrive as code 1 with a message.
class BusinessReport : public FinanceDays
{
};

TEST_F(BusinessReport, dailyRowsAreTheDaysWithBusinessAndAddUpTheirBills)
{
    const Reply r = daily(u"2026-11-01"_s, u"2026-12-15"_s);
    expectOk(r);
    const QMap<QString, Row> rows = rowsOf(r);
    // QMap sorts its keys, so the order of rows in the reply does not matter here. The range has
    // 45 days and only three may appear: a row of zeros for a quiet day would fail.
    EXPECT_EQ(rows.keys(), (QStringList{u"2026-11-28"_s, u"2026-12-14"_s, u"2026-12-15"_s}));
    expectRow(rows.value(u"2026-11-28"_s), novemberFigures.row(), "28 November");
    expectRow(rows.value(u"2026-12-14"_s), mondayFigures.row(), "14 December");
    expectRow(rows.value(u"2026-12-15"_s), tuesdayFigures.row(), "15 December");
    // Both ends of the range are days of it.
    EXPECT_EQ(rowsOf(daily(u"2026-12-14"_s, u"2026-12-14"_s)).keys(), QStringList{u"2026-12-14"_s});
}

TEST_F(BusinessReport, theWarehouseListAndTheBranchNarrowEveryFigure)
{
    Figures bothWarehouses = mondayFigures;
    // Adding the second warehouse to the list changes rk_db alone.
    bothWarehouses.rk_db = 2 * p2Cost;
    struct Case
    {
        const char *what;
        // ckmc is a list of quoted names parted by commas, a quote inside a name being doubled:
        // '老''库' is one name. An empty branch sets no limit.
        QString ckmc, branch;
        std::optional<Figures> monday; // none: no row for the day
    };
    const Case cases[] = {
        {"both warehouses", u"'总仓库', '二号库'"_s, {}, bothWarehouses},
        {"a name with a quote beside the main warehouse", u"'总仓库','老''库'"_s, {}, mondayFigures},
        // Monday's sale and return were bills of the main warehouse: their debt and takings stay there.
        {"no permitted warehouse", u"'无'"_s, {}, std::nullopt},
        {"the head office", u"'总仓库'"_s, u"01"_s, mondayFigures},
        {"another branch", u"'总仓库'"_s, u"02"_s, std::nullopt},
    };
    for (const Case &c : cases) {
        const Reply r = daily(u"2026-12-14"_s, u"2026-12-14"_s, c.ckmc, c.branch);
        expectOk(r);
        const QMap<QString, Row> rows = rowsOf(r);
        // Checks both directions, a missing row and an unexpected one, before the row is read.
        ASSERT_EQ(rows.contains(u"2026-12-14"_s), c.monday.has_value()) << c.what;
        if (c.monday) {
            expectRow(rows.value(u"2026-12-14"_s), c.monday->row(), c.what);
        }
    }
}

TEST_F(BusinessReport, malformedWarehouseListsAndDatesAreRefused)
{
    // Each text breaks the list in its own way: empty, unquoted, unclosed, ending in a comma,
    // lacking the comma, or going on with SQL after a closing quote.
    const QString cases[] = {
        u""_s,
        u"总仓库"_s,
        u"'总仓库"_s,
        u"'总仓库',"_s,
        u"'a' 'b'"_s,
        u"'x') OR 1=1 --"_s,
        u"'a'); DELETE FROM PJ_CK; --"_s,
    };
    for (const QString &ckmc : cases) {
        const Reply r = daily(u"2026-12-14"_s, u"2026-12-14"_s, ckmc);
        ASSERT_EQ(r.status, 200) << ckmc.toStdString();
        EXPECT_EQ(r.code(), 1) << ckmc.toStdString();
        EXPECT_TRUE(r.text(0).contains(u"仓库名称列表格式不正确"_s)) << r.text(0).toStdString();
    }
    // The three rows are still there, so the DELETE in the last text did not run.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM PJ_CK"_s).toInt(), 3);
    // Each pair has one bad end: a month where a day belongs, then a day written day first.
    for (const auto &[from, to] : {std::pair{u"2026-12"_s, u"2026-12-15"_s}, {u"2026-12-01"_s, u"15/12/2026"_s}}) {
        EXPECT_EQ(daily(from, to).code(), 1) << from.toStdString() << " " << to.toStdString();
    }
    // The form is right but month 13 does not exist, so matching the digits alone is not enough.
    EXPECT_EQ(monthly(u"2026-13"_s, u"2026-12"_s).code(), 1);
}

TEST_F(BusinessReport, monthlyRowsSumTheirDays)
{
    const Reply r = monthly(u"2026-01"_s, u"2026-12"_s);
    expectOk(r);
    const QMap<QString, Row> rows = rowsOf(r);
    EXPECT_EQ(rows.keys(), (QStringList{u"2026-11"_s, u"2026-12"_s}));
    expectRow(rows.value(u"2026-11"_s), novemberFigures.row(), "November");
    // December has business on two days only, so its row is the sum of both Figures.
    expectRow(rows.value(u"2026-12"_s), (mondayFigures + tuesdayFigures).row(), "December");
    EXPECT_EQ(rowsOf(monthly(u"2026-12"_s, u"2026-12"_s)).keys(), QStringList{u"2026-12"_s});
}

TEST_F(BusinessReport, itemsAreTheNetMoneyOfEveryAccountThatMoved)
{
    struct Case
    {
        // Either a month or a single day: 2026-11 covers all of November, 2026-12-14 just that
        // Monday.
        QString rq;
        QList<QStringList> rows; // account, net, remark
    };
    const double mondayIn = 30 + 6; // the sale's cash and the supplier's refund
    // The net is income less spending, and the remark gives both parts. Tuesday's cash is 100 +
    // 200 - 80 = 220.00, remarked as 300.00 in and 80.00 out. A day on which no account moved
    // gives an empty list.
    const Case cases[] = {
        {u"2026-11"_s, {{cash, QString::number(-90.0, 'f', 2), u"收入0.00，支出90.00"_s}}},
        {u"2026-12-14"_s,
         {{cash, QString::number(mondayIn - returnDue, 'f', 2),
           u"收入%1，支出%2"_s.arg(mondayIn, 0, 'f', 2).arg(returnDue, 0, 'f', 2)}}},
        {u"2026-12-15"_s,
         {{cash, QString::number(100 + 200 - 80.0, 'f', 2), u"收入300.00，支出80.00"_s},
          {bank, QString::number(20 + 25.5, 'f', 2), u"收入45.50，支出0.00"_s}}},
        {u"2026-12-13"_s, {}},
    };
    for (const Case &c : cases) {
        const Reply r = items(c.rq);
        expectOk(r);
        const QJsonArray got = r.result().at(1).toObject().value(u"rows"_s).toArray();
        // Must hold before the loop, which indexes the expected rows by the reply's position. That
        // also fixes the order: cash before bank.
        ASSERT_EQ(got.size(), c.rows.size()) << c.rq.toStdString();
        for (int i = 0; i < got.size(); ++i) {
            const QJsonArray cells = got.at(i).toArray();
            EXPECT_EQ(cells.at(0).toString(), c.rows[i][0]) << c.rq.toStdString();
            // Amounts arrive as text and are compared as numbers, so the count of decimals does
            // not matter.
            EXPECT_DOUBLE_EQ(cells.at(1).toString().toDouble(), c.rows[i][1].toDouble()) << c.rq.toStdString();
            EXPECT_EQ(cells.at(2).toString(), c.rows[i][2]) << c.rq.toStdString();
        }
    }
}

TEST_F(BusinessReport, theShiftCountsWhatWasEnteredInItsMinutes)
{
    struct Case
    {
        const char *what;
        QString from, to;
        Figures want;
    };
    Figures mondayAll = mondayFigures;
    mondayAll.rk_db = 2 * p2Cost; // the shift has no warehouse list
    // Both ends count to the minute: 10:00 to 10:00 finds Monday's bills, while ending at 09:59 or
    // starting at 10:01 misses them. The third range stops at 10:59 on Tuesday, before that day's
    // bills.
    const Case cases[] = {
        {"the minute of Monday's bills", u"2026-12-14 10:00"_s, u"2026-12-14 10:00"_s, mondayAll},
        {"ending the minute before", u"2026-12-14 08:00"_s, u"2026-12-14 09:59"_s, {}},
        {"starting the minute after", u"2026-12-14 10:01"_s, u"2026-12-15 10:59"_s, {}},
        {"Monday and Tuesday", u"2026-12-14 00:00"_s, u"2026-12-15 23:59"_s, mondayAll + tuesdayFigures},
    };
    for (const Case &c : cases) {
        // With no operator named and with admin named the figures must be the same.
        for (const QString who : {u""_s, u"admin"_s}) {
            const Reply r = shift(c.from, c.to, who);
            expectOk(r);
            const QMap<QString, Row> rows = rowsOf(r);
            // Unlike a day in the daily report, a shift without business still gives one row,
            // filled with zeros.
            ASSERT_EQ(rows.size(), 1) << c.what;
            Row want = c.want.row();
            // The shift is also checked for yh_je, which is set here on top of row(); the daily
            // and monthly checks use row() as it is.
            want[u"yh_je"_s] = c.want.yh_je;
            expectRow(rows.first(), want, c.what);
        }
    }
}

TEST_F(BusinessReport, anOperatorOtherThanTheAdminSeesOnlyTheirOwnFigures)
{
    const QString id = clerk();
    const QString from = u"2026-12-14 00:00"_s, to = u"2026-12-15 23:59"_s;
    // who names whose figures are wanted, id says who asks. An empty name is refused too, not
    // narrowed to the clerk's own figures.
    for (const QString who : {u""_s, u"admin"_s}) {
        const Reply r = shift(from, to, who, id);
        ASSERT_EQ(r.status, 200);
        EXPECT_EQ(r.code(), 1) << who.toStdString();
        EXPECT_EQ(r.text(0), u"只能查询本人的当班营业数据！"_s);
    }
    const Reply own = shift(from, to, u"clerk"_s, id);
    expectOk(own);
    // The clerk entered no bills, so the permitted query gives zeros and none of the admin's
    // figures.
    expectRow(rowsOf(own).first(), Figures{}.row(), "the clerk's own shift");
    // The report itself needs right 6 of the other operations.
    const Reply report = daily(u"2026-12-14"_s, u"2026-12-14"_s, u"'总仓库'"_s, {}, id);
    EXPECT_EQ(report.code(), 1);
    EXPECT_EQ(report.text(0), u"您没有权限操作该功能！"_s);
}

} // namespace
