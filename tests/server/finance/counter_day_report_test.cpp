// The business report and the shift hand-over over one day at the counter: each line against what
// the day's bills add up to, by warehouse and over the whole shift.
#include "counter_day_fixture.h"
#include "finance/owner_sms.h"
#include "finance/shift_statement.h"

using namespace Qt::Literals::StringLiterals;
using namespace finance_days;

namespace {

class CounterDayReport : public CounterDay
{
};

TEST_F(CounterDayReport, theBusinessReportCountsEveryBillInTheWarehouseOfItsHeader)
{
    // The cost covers the parts of the sale, the repair and the consumption, so the amounts beside it
    // do too: the repair as 维修金额, the consumption as 美容金额; both count where their part came
    // from. Member payments and the receipt voucher belong to no warehouse and count in each; the
    // card paid the consumption.
    const double mainCost = saleCost + repairPartCost + consumedCost;
    const double memberPaid = topUp + joined + secondTopUp;
    const double mainTaken = salePaid + repairDue + received;
    const double secondTaken = otherSale + received;
    struct Case
    {
        const char *name;
        QString ckmc;
        Row want;
    } cases[] = {
        {"the main warehouse",
         u"'总仓库'"_s,
         {{u"rk_jh"_s, receiptTotal},
          {u"rk_je"_s, receiptTotal},
          {u"ck_xs"_s, mainCost},
          {u"ck_je"_s, mainCost},
          {u"xs_je"_s, saleDue},
          {u"xs_cb"_s, mainCost},
          {u"qk_je"_s, saleDue - salePaid},
          {u"wx_qk"_s, 0},
          {u"wx_je"_s, repairDue},
          {u"mr_je"_s, consumed},
          {u"lr_je"_s, saleDue - mainCost + repairDue + consumed},
          {u"jfje"_s, memberPaid},
          {u"fk_xj"_s, mainTaken}, // took the second warehouse's 10 as well
          {u"fk_czk"_s, consumed},
          {u"yyzz"_s, memberPaid + mainTaken}}},
        {"the second warehouse",
         u"'二号库'"_s,
         {{u"rk_je"_s, 0},
          {u"ck_xs"_s, otherSaleCost},
          {u"xs_je"_s, otherSale},
          {u"xs_cb"_s, otherSaleCost},
          {u"qk_je"_s, 0}, // showed the main warehouse's debt of 90
          {u"wx_je"_s, 0},
          {u"mr_je"_s, 0},
          {u"lr_je"_s, otherSale - otherSaleCost},
          {u"jfje"_s, memberPaid},
          {u"fk_xj"_s, secondTaken},
          {u"fk_czk"_s, 0},
          {u"yyzz"_s, memberPaid + secondTaken}}},
        {"both",
         u"'总仓库','二号库'"_s,
         {{u"ck_xs"_s, mainCost + otherSaleCost},
          {u"xs_je"_s, saleDue + otherSale},
          {u"xs_cb"_s, mainCost + otherSaleCost},
          {u"qk_je"_s, saleDue - salePaid},
          {u"lr_je"_s, saleDue + otherSale - mainCost - otherSaleCost + repairDue + consumed},
          {u"fk_xj"_s, mainTaken + otherSale},
          {u"yyzz"_s, memberPaid + mainTaken + otherSale}}},
    };
    for (const Case &c : cases) {
        const QMap<QString, Row> rows = rowsOf(daily(dayText, dayText, c.ckmc));
        ASSERT_EQ(rows.keys(), QStringList{dayText}) << c.name;
        expectRow(rows.first(), c.want, c.name);
    }

    // The owner's SMS of the main warehouse's day carries those figures.
    const Row day = rowsOf(daily(dayText, dayText)).first();
    const finance::ReportRow sms{dayText,
                                 day.value(u"rk_je"_s),
                                 day.value(u"ck_je"_s),
                                 day.value(u"xs_je"_s),
                                 day.value(u"xs_cb"_s),
                                 day.value(u"qk_je"_s),
                                 day.value(u"jfje"_s),
                                 day.value(u"lr_je"_s),
                                 day.value(u"yyzz"_s)};
    EXPECT_EQ(finance::ownerSmsText(sms, false),
              u"(营业日报表)日期:2026-12-16入库金额:1700.00出库金额:207.00销售金额:290.00销售成本:207.00"
              "销售欠款:90.00会员交费:1200.00当日利润:253.00当日营业额:1615.00"_s);
}

TEST_F(CounterDayReport, everyLineOfTheShiftStatementShowsWhatItsCaptionSays)
{
    const QMap<QString, Row> shifts = rowsOf(shift(dayText + u" 00:00"_s, dayText + u" 23:59"_s, u"admin"_s));
    ASSERT_EQ(shifts.size(), 1);
    QHash<QString, double> figures;
    for (auto it = shifts.first().begin(); it != shifts.first().end(); ++it) {
        figures.insert(it.key(), it.value());
    }
    QHash<QString, QString> shown;
    for (const auto &[name, text] : finance::shiftStatementVariables({u"a"_s, u"b"_s, u"admin"_s}, figures)) {
        shown[name] = text;
    }
    const double sales = saleDue + otherSale;
    const double cost = saleCost + repairPartCost + consumedCost + otherSaleCost;
    const double memberPaid = topUp + joined + secondTopUp;
    // Every sum of money that came in: the sales, the repair, the receipt voucher and the top-ups.
    const double drawer = salePaid + repairDue + received + otherSale + memberPaid;
    const std::pair<QString, double> lines[] = {
        {u"入库总额"_s, receiptTotal}, {u"出库总额"_s, cost},     {u"营业总额"_s, sales},
        {u"商品销售金额"_s, sales}, // showed the cost of the goods out
        {u"商品退货金额"_s, 0},        {u"优惠金额"_s, 0},        {u"欠款金额"_s, saleDue - salePaid},
        {u"销售成本"_s, cost},         {u"商品销售成本"_s, cost}, {u"商品退货成本"_s, 0},
        {u"维修金额"_s, repairDue},    {u"美容金额"_s, consumed}, {u"当日毛利"_s, sales - cost + repairDue + consumed},
        {u"会员交费"_s, memberPaid},   {u"现金收费"_s, drawer}, // left out the top-ups and the receipt voucher
        {u"当日营业额"_s, drawer},     {u"信用卡收费"_s, 0},      {u"代金券收费"_s, 0},
        {u"储值卡收费"_s, consumed}, // showed 0 with the consumption paid from the card
    };
    for (const auto &[name, amount] : lines) {
        EXPECT_EQ(shown.value(name), QString::number(amount, 'f', 2)) << name.toStdString();
    }
}

} // namespace
