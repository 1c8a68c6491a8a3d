// The reports computed on the client from SQL text, over one day at the counter: the daily sales
// report, the profit statement ("经营情况表") and the composite statistics, each line against what
// the day's bills add up to, and one cost for the day in every report that shows it.
#include "counter_day_fixture.h"
#include "finance/profit_statement.h"
#include "reports/period_sales.h"

#include <QJsonDocument>
#include <wire_codec.h>

using namespace Qt::Literals::StringLiterals;
using namespace finance_days;

namespace {

class CounterDayFigures : public CounterDay
{
protected:
    static inline const QDate day{2026, 12, 16};
    // Every part that left that day: the sale's, the repair's, the consumption's and the second
    // warehouse's.
    static constexpr double dayCost = saleCost + repairPartCost + consumedCost + otherSaleCost;

    DataPacket packetOf(const QString &sql)
    {
        QString error;
        const std::optional<DataPacket> p = wire::decodePacket(QJsonDocument(searched(sql)).toJson(), &error);
        EXPECT_TRUE(p) << error.toStdString();
        return p.value_or(DataPacket());
    }
};

TEST_F(CounterDayFigures, theDailySalesReportCountsTheMemberConsumptionAsASaleFromTheCard)
{
    const reports::PeriodFilter f{reports::Period::Day, {day, day}, {}};
    const DataPacket rows = reports::periodRows(
        reports::Period::Day, {day, day},
        {packetOf(reports::periodPartSalesSql(f)), packetOf(reports::periodMoneySql(f)),
         packetOf(reports::periodServiceSql(f, 6, u"wxje"_s)), packetOf(reports::periodServiceSql(f, 46, u"mrje"_s))});
    ASSERT_EQ(rows.rowCount(), 1);
    const double partsSold = saleDue + repairPart + consumed + otherSale;
    const double due = saleDue + repairDue + otherSale + consumed;
    const double paid = salePaid + repairDue + otherSale + consumed;
    const std::pair<const char16_t *, double> lines[] = {
        {u"xssl", 10 + 1 + 1 + 1},
        {u"xsje", partsSold},
        {u"xscb", dayCost},
        {u"xslr", partsSold - dayCost},
        {u"wxje", repairService},
        {u"mrje", 0},
        {u"ysje", due}, // left out the consumption
        {u"ssje", paid},
        {u"yhje", 0},
        {u"qkje", saleDue - salePaid},
        {u"yfkje", 0},
        {u"xj", salePaid + repairDue + otherSale},
        {u"czk", consumed}, // showed 0.00
        {u"xyk", 0},
        {u"djq", 0},
        {u"jf", 0},
    };
    for (const auto &[field, amount] : lines) {
        const int c = rows.fieldIndex(QString::fromUtf16(field));
        ASSERT_GE(c, 0) << QString::fromUtf16(field).toStdString();
        const double shown = c == rows.fieldIndex(u"xssl") ? rows.number(0, c) : rows.currency(0, c).toDouble();
        EXPECT_NEAR(shown, amount, 0.00005) << QString::fromUtf16(field).toStdString();
    }
    // The part lines and the service line cover the amount due.
    EXPECT_NEAR(partsSold + repairService, due, 0.00005);

    // Every part line names its customer or member; the consumption's its member (it had none).
    const QList<Cells> partLines = this->rows(reports::periodPartLinesSql(dayText));
    ASSERT_EQ(partLines.size(), 4);
    for (const Cells &line : partLines) {
        const QString name = line.value(u"dw_name"_s).toString();
        EXPECT_FALSE(name.isEmpty()) << line.value(u"id"_s).toString().toStdString();
        if (line.value(u"zt"_s).toInt() == 46) {
            EXPECT_EQ(name, u"张三"_s);
        }
    }
}

TEST_F(CounterDayFigures, theProfitStatementHasTheCostOfTheSameBillsAsItsIncome)
{
    const QJsonArray sums = onlyRow(finance::profitSumsSql(day, day));
    const QList<int> summedLines = finance::summedProfitLines();
    ASSERT_EQ(sums.size(), summedLines.size());
    std::array<Currency, finance::profitLineCount> summed{};
    for (int i = 0; i < summedLines.size(); ++i) {
        summed[summedLines[i]] = Currency::fromDouble(amount(sums.at(i))).value();
    }
    const std::array<Currency, finance::profitLineCount> a = finance::profitAmounts(summed);
    const double income = saleDue + otherSale + repairDue + topUp + joined + secondTopUp;
    const std::pair<int, double> lines[] = {
        {1, saleDue + otherSale},          // 销售收入
        {2, repairDue},                    // 维修收入
        {3, 0},                            // 美容收入: the consumption was paid from the card
        {4, topUp + joined + secondTopUp}, // 会员交费
        {0, income},
        {11, dayCost}, // 销售成本: left out the consumption's product
        {10, dayCost},
        {17, income - dayCost},
    };
    for (const auto &[line, amount] : lines) {
        EXPECT_NEAR(a[line].toDouble(), amount, 0.00005) << finance::profitLines()[line].name.toStdString();
    }

    // One day, one cost: the business report over both warehouses and the daily sales report agree.
    const QMap<QString, Row> report = rowsOf(daily(dayText, dayText, u"'总仓库','二号库'"_s));
    ASSERT_EQ(report.size(), 1);
    EXPECT_NEAR(report.first().value(u"xs_cb"_s), dayCost, 0.00005);
    const reports::PeriodFilter f{reports::Period::Day, {day, day}, {}};
    EXPECT_NEAR(amount(onlyRow(reports::periodPartSalesSql(f)).at(3)), dayCost, 0.00005);
}

TEST_F(CounterDayFigures, theCompositeStatisticsCountEveryTopUpAndTheNewMembersCash)
{
    const finance::CompositeFigures got = compositeFigures(day, day);
    const double payments = topUp + secondTopUp;
    const std::map<QString, double> want{
        {u"新增会员数"_s, 1},
        {u"新增会员储值卡交费"_s, joined},
        {u"新增会员实收"_s, joined},
        {u"新增会员现金"_s, joined},         // was 0.00: the joining payment had no cash in its split
        {u"会员交费储值卡交费"_s, payments}, // was 0.00: a top-up's content was the operator's remark
        {u"会员交费实收"_s, payments},
        {u"会员交费现金"_s, payments},
        {u"产品消费"_s, consumed},
        {u"实收金额"_s, consumed},
        {u"会员消费储值卡"_s, consumed},
        // The card's 45 was counted when it was topped up.
        {u"营业总额"_s, joined + payments},
        {u"现金收入"_s, joined + payments},
        {u"储值卡消费"_s, consumed},
    };
    for (const QString &name : finance::compositeFigureNames()) {
        const auto it = want.find(name);
        EXPECT_NEAR(got.value(name).toDouble(), it == want.end() ? 0 : it->second, 0.00005) << name.toStdString();
    }
}

} // namespace
