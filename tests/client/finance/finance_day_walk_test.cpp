// A day of the shop walked through the real methods: Tuesday of the finance days (a sale into the
// bank, a new member's top-up, a deposit, an expense and other income) with a repair bill and a
// purchase receipt besides. The business report's day, the owner's SMS built from it, the shift
// over the day, the profit statement and the cash book then tell the same story, each against
// plain arithmetic, and the books check stays clean (the fixture's tear-down).
#include "finance/cash_book.h"
#include "finance/owner_sms.h"
#include "finance/profit_statement.h"
#include "repair_packets.h"
#include "searched_bills.h"

using namespace Qt::Literals::StringLiterals;
using namespace finance_days;

namespace {

class DayWalk : public SearchedBills
{
protected:
    static constexpr double repairService = 50;
    static constexpr double repairPart = 12;
    static constexpr double receiptTotal = 10 * 5;
    // P1's average before Tuesday: 20 at 5.50, of which Monday sold 4 and took one back.
    static constexpr double p1Cost = (10 * 5 + 10 * 6) / 20.0;

    void SetUp() override
    {
        SearchedBills::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        MethodContext::fixClock(tuesday);
        execDirect(u"INSERT INTO RepairBasic (R_ID, R_Name) VALUES ('R1', '更换机油')"_s);
        RepairFields r;
        r.services = {{7001, u"R1"_s, repairService, 1, 1, u""_s}};
        r.parts = {{u"P1"_s, repairPart, 1}};
        r.paid = repairService + repairPart;
        const Reply repair = call(u"Save_Wxd"_s, {u"demo"_s, u""_s, u""_s, repairHeaderPacket(r), servicePacket(r),
                                                  partPacket(r), commissionPacket(r)});
        ASSERT_EQ(repair.code(), 0) << repair.text(0).toStdString();
        receive(u"P1"_s, 10, 5, mainWarehouse, u"2026-12-15 15:00"_s);
    }
};

TEST_F(DayWalk, theReportsOfTheDayAgree)
{
    const double cost = 2 * p2Cost + 1 * p1Cost; // the bank sale's P2 and the repair's P1
    const double sales = 2 * 10;
    const double repairDue = repairService + repairPart;
    const double member = 100;

    // The business report's day.
    const QMap<QString, Row> days = rowsOf(daily(u"2026-12-15"_s, u"2026-12-15"_s));
    ASSERT_EQ(days.size(), 1);
    const Row day = days.first();
    const Row want{{u"rk_jh"_s, receiptTotal},
                   {u"rk_je"_s, receiptTotal},
                   {u"ck_xs"_s, cost},
                   {u"ck_je"_s, cost},
                   {u"xs_je"_s, sales},
                   {u"xs_cb"_s, cost},
                   {u"qk_je"_s, 0},
                   {u"wx_qk"_s, 0},
                   {u"wx_je"_s, repairDue},
                   {u"jfje"_s, member},
                   {u"lr_je"_s, sales - cost + repairDue}};
    expectRow(day, want, "the day");

    // The owner's SMS carries the day's figures as shown.
    finance::ReportRow row{u"2026-12-15"_s,          receiptTotal,        cost, sales, cost, 0, member,
                           sales - cost + repairDue, day.value(u"yyzz"_s)};
    EXPECT_EQ(finance::ownerSmsText(row, false),
              u"(营业日报表)日期:2026-12-15入库金额:50.00出库金额:%1销售金额:20.00销售成本:%1销售欠款:0.00"
              "会员交费:100.00当日利润:%2当日营业额:%3"_s.arg(QString::number(cost, 'f', 2),
                                                              QString::number(sales - cost + repairDue, 'f', 2),
                                                              QString::number(day.value(u"yyzz"_s), 'f', 2)));

    // The shift over the whole day is the day.
    const QMap<QString, Row> shifts = rowsOf(shift(u"2026-12-15 00:00"_s, u"2026-12-15 23:59"_s, u"admin"_s));
    ASSERT_EQ(shifts.size(), 1);
    Row sameAsDay = day;
    sameAsDay.remove(u"rk_db"_s); // the shift has no warehouse list; Tuesday moved nothing between them
    expectRow(shifts.first(), sameAsDay, "the shift");

    // The profit statement: sales and repair income, member payments, cost, other income, expenses.
    const QJsonArray sums = onlyRow(finance::profitSumsSql(QDate(2026, 12, 15), QDate(2026, 12, 15)));
    const QList<int> lines = finance::summedProfitLines();
    QMap<int, double> line;
    for (int i = 0; i < lines.size(); ++i) {
        line[lines[i]] = amount(sums.at(i));
    }
    EXPECT_NEAR(line[1] + line[2], day.value(u"xs_je"_s) + day.value(u"wx_je"_s), 0.00005);
    EXPECT_NEAR(line[4], day.value(u"jfje"_s), 0.00005);
    EXPECT_NEAR(line[11], day.value(u"xs_cb"_s), 0.00005);
    EXPECT_NEAR(line[9], 25.5, 0.00005);
    EXPECT_NEAR(line[16], 80, 0.00005);

    // The cash book: Tuesday's movements of each account, and closings equal to the balances.
    const QList<Cells> summary = rows(finance::cashSummarySql({QDate(2026, 12, 15), QDate(2026, 12, 15), {}}));
    const std::map<QString, double> movedOnTuesday{
        {cash, member + 200 - 80 + repairDue - receiptTotal}, // top-up, deposit, rent, repair, receipt
        {bank, sales + 25.5},
    };
    ASSERT_EQ(summary.size(), int(movedOnTuesday.size()));
    for (const Cells &account : summary) {
        const QString name = account.value(u"settlement"_s).toString();
        ASSERT_TRUE(movedOnTuesday.contains(name)) << name.toStdString();
        EXPECT_NEAR(amount(account.value(u"je"_s)), movedOnTuesday.at(name), 0.00005) << name.toStdString();
        EXPECT_NEAR(amount(account.value(u"qmje"_s)), balance(name).toDouble(), 0.00005) << name.toStdString();
    }
}

} // namespace
