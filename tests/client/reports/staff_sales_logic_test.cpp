// The staff reports' arithmetic without a server: the summary folded from grouped rows, the sales
// commission of every mode at and around the tier bounds, stopped staff, and the rounding of a
// percentage.
#include "reports/car_care_staff.h"
#include "reports/staff_sales.h"

#include <gtest/gtest.h>
#include <tuple>

using namespace Qt::Literals::StringLiterals;
using namespace reports;

namespace {

// The parse result is dereferenced without a check, so pass only text that Currency::parse
// accepts. It is read as Latin-1, which is enough for signs, digits and a decimal point.
Currency money(const char *text)
{
    return *Currency::parse(QString::fromLatin1(text));
}

// Builds the grouped rows that foldStaffSales takes: staff name, kind, quantity, amount, cost,
// profit. The cells are written by column index, so the field list, the tuple and the setters must
// keep the same order.
DataPacket groups(const QList<std::tuple<QString, int, double, const char *, const char *, const char *>> &rows)
{
    DataPacket p({{u"Personnel_Name"_s, FieldType::String, 50},
                  {u"zt"_s, FieldType::Integer},
                  {u"sl"_s, FieldType::Float},
                  {u"je"_s, FieldType::Currency},
                  {u"cb"_s, FieldType::Currency},
                  {u"lr"_s, FieldType::Currency}});
    for (const auto &[name, kind, quantity, amount, cost, profit] : rows) {
        const int r = p.appendRow();
        p.setText(r, 0, name);
        p.setInteger(r, 1, kind);
        p.setNumber(r, 2, quantity);
        p.setCurrency(r, 3, money(amount));
        p.setCurrency(r, 4, money(cost));
        p.setCurrency(r, 5, money(profit));
    }
    return p;
}

// Joins every column in packet order, so an expected string pins the column order as well as the
// values. An empty last column leaves a trailing slash, as in the commission rows without a
// remark.
QString rowText(const DataPacket &p, int r)
{
    QStringList cells;
    for (int c = 0; c < p.fieldCount(); ++c) {
        cells << p.text(r, c);
    }
    return cells.join(u'/');
}

// Kinds 4, 6 and 46 count as sales and kind 5 as a return. For the first name the sales are 10 + 1
// + 3 = 14 pieces and 1000 + 50 + 90 = 1140. The return of -2 and -200 shows as 2 and 200, the net
// is 12 and 940, cost is 600 - 120 + 30 + 60 = 570 and profit 400 - 80 + 20 + 30 = 370.
TEST(StaffSalesFold, salesOfEveryKindAddUpAndReturnsShowAsPositiveFigures)
{
    // The server returns a sale of kind 5 with negative quantity and amount.
    const DataPacket folded = foldStaffSales(groups({{u"王建国"_s, 4, 10, "1000", "600", "400"},
                                                     {u"王建国"_s, 5, -2, "-200", "-120", "-80"},
                                                     {u"王建国"_s, 6, 1, "50", "30", "20"},
                                                     {u"王建国"_s, 46, 3, "90", "60", "30"},
                                                     {u"刘晓燕"_s, 5, -1, "-30", "-20", "-10"},
                                                     {noHandler, 4, 1, "10", "5", "5"}}));
    ASSERT_EQ(folded.rowCount(), 3);
    // ygmc, xssl, xsje, thsl, thje, zsl, zje, cb, lr
    EXPECT_EQ(rowText(folded, 0), u"王建国/14/1140/2/200/12/940/570/370"_s);
    // With returns only, the sales columns are zero, the return columns positive, and the net,
    // cost and profit stay negative.
    EXPECT_EQ(rowText(folded, 1), u"刘晓燕/0/0/1/30/-1/-30/-20/-10"_s);
    // Sales under noHandler get a row of their own labelled 无经办人 instead of being dropped.
    EXPECT_EQ(rowText(folded, 2), u"无经办人/1/10/0/0/1/10/5/5"_s);
    EXPECT_EQ(foldStaffSales(groups({})).rowCount(), 0);
}

struct Staff
{
    QString id, name;
    // The mode picks the commission rule, as the expected rows below spell out: 0 none, 1 by goods
    // sold, 2 a tier's percentage of the sales, 3 a percentage of the profit, 4 a tier's fixed
    // amount.
    int mode;
    // Decimal text for money(), in percent: "2.5" means 2.5%. Only the mode 3 case sets it to
    // something other than zero.
    const char *percent;
    bool stopped;
};

// The inputs of one commission run in short form. Sales, parts, repair and car care refer to staff
// by name, while tiers refer to them by id, so a test must keep both in step with the staff list.
struct Sources
{
    QList<Staff> staff;
    QList<std::tuple<QString, const char *, const char *>> sales; // name, ze, lr
    QList<std::pair<QString, const char *>> parts, repair, carCare;
    QList<std::tuple<QString, const char *, const char *, const char *, QString>> tiers; // id, from, to, value, text
};

// The field names are parameters because the part commissions arrive as Personnel_Name and tc, but
// repair and car care as ygmc and tcje.
DataPacket named(const QList<std::pair<QString, const char *>> &rows, const QString &key, const QString &value)
{
    DataPacket p({{key, FieldType::String, 50}, {value, FieldType::Currency}});
    for (const auto &[name, amount] : rows) {
        const int r = p.appendRow();
        p.setText(r, 0, name);
        p.setCurrency(r, 1, money(amount));
    }
    return p;
}

// Turns the short form into the packets of CommissionSources and runs staffCommissions on them.
// Columns are filled by index, so a change to a field list needs the same change in the setters
// under it.
DataPacket commissionsOf(const Sources &s)
{
    CommissionSources in;
    in.staff = DataPacket({{u"Personnel_id"_s, FieldType::String, 20},
                           {u"Personnel_Name"_s, FieldType::String, 50},
                           {u"Personnel_Tc"_s, FieldType::Integer},
                           {u"Personnel_Tc_Je"_s, FieldType::Currency},
                           {u"Personnel_Stop"_s, FieldType::Integer}});
    for (const Staff &st : s.staff) {
        const int r = in.staff.appendRow();
        in.staff.setText(r, 0, st.id);
        in.staff.setText(r, 1, st.name);
        in.staff.setInteger(r, 2, st.mode);
        in.staff.setCurrency(r, 3, money(st.percent));
        in.staff.setInteger(r, 4, st.stopped ? 1 : 0);
    }
    in.sales = DataPacket(
        {{u"Personnel_Name"_s, FieldType::String, 50}, {u"ze"_s, FieldType::Currency}, {u"lr"_s, FieldType::Currency}});
    for (const auto &[name, total, profit] : s.sales) {
        const int r = in.sales.appendRow();
        in.sales.setText(r, 0, name);
        in.sales.setCurrency(r, 1, money(total));
        in.sales.setCurrency(r, 2, money(profit));
    }
    in.partCommissions = named(s.parts, u"Personnel_Name"_s, u"tc"_s);
    in.repair = named(s.repair, u"ygmc"_s, u"tcje"_s);
    in.carCare = named(s.carCare, u"ygmc"_s, u"tcje"_s);
    in.tiers = DataPacket({{u"Personnel_id"_s, FieldType::String, 20},
                           {u"Tc_SX"_s, FieldType::Currency},
                           {u"Tc_XX"_s, FieldType::Currency},
                           {u"Tc_JE"_s, FieldType::Currency},
                           {u"Tc_bz"_s, FieldType::String, 100}});
    for (const auto &[id, from, to, value, text] : s.tiers) {
        const int r = in.tiers.appendRow();
        in.tiers.setText(r, 0, id);
        // The lower bound goes into Tc_SX and the upper one into Tc_XX; swapping them would turn
        // every band round.
        in.tiers.setCurrency(r, 1, money(from));
        in.tiers.setCurrency(r, 2, money(to));
        // A tier's value is a percentage in mode 2 and an amount of money in mode 4.
        in.tiers.setCurrency(r, 3, money(value));
        in.tiers.setText(r, 4, text);
    }
    return staffCommissions(in);
}

// ygmc/xsje/xslr/tczt/tcms/tcje/wxtc/mrtc/tczje/bz of the only row.
QString onlyRow(const Sources &s)
{
    const DataPacket p = commissionsOf(s);
    // A fatal ASSERT cannot be used in a function that returns a value, so the count is checked
    // with EXPECT and the next line avoids reading row 0 of an empty packet.
    EXPECT_EQ(p.rowCount(), 1);
    return p.rowCount() == 1 ? rowText(p, 0) : QString();
}

TEST(StaffCommission, tieredModesTakeTheBandWithTheHighestLowerBoundThatHoldsTheSales)
{
    // Tiers of 0001, listed with the higher band first; 0002's tiers must not apply to 0001.
    const QList<std::tuple<QString, const char *, const char *, const char *, QString>> tiers = {
        {u"0001"_s, "10000", "50000", "5", u"一万以上5%"_s},
        {u"0001"_s, "0", "10000", "3", u"一万以内3%"_s},
        {u"0002"_s, "0", "100000", "50", u"别人的等级"_s}};
    struct Case
    {
        const char *sales;
        int mode;
        QString expected;
    };
    // Both bounds belong to a band. 10000 lies in both bands and takes the higher one, 5% = 500,
    // while 9999.99 takes 3% = 299.9997, and 50000 still earns 2500. 60000 is above every band.
    // Sales of zero earn nothing although a band starts at 0, and negative sales match none
    // either. In mode 4 the tier's value 5 is paid as it is.
    const Case cases[] = {
        {"12000", 2, u"王建国/12000/1000/2/按销售额分等级百分比提成/600/0/0/600/一万以上5%"_s},
        {"10000", 2, u"王建国/10000/1000/2/按销售额分等级百分比提成/500/0/0/500/一万以上5%"_s},
        {"9999.99", 2, u"王建国/9999.99/1000/2/按销售额分等级百分比提成/299.9997/0/0/299.9997/一万以内3%"_s},
        {"50000", 2, u"王建国/50000/1000/2/按销售额分等级百分比提成/2500/0/0/2500/一万以上5%"_s},
        {"60000", 2, u"王建国/60000/1000/2/按销售额分等级百分比提成/0/0/0/0/销售金额不在提成等级中"_s},
        {"12000", 4, u"王建国/12000/1000/4/按销售额分等级固定金额提成/5/0/0/5/一万以上5%"_s},
        {"0", 4, u"王建国/0/1000/4/按销售额分等级固定金额提成/0/0/0/0/销售金额不在提成等级中"_s},
        {"-300", 2, u"王建国/-300/1000/2/按销售额分等级百分比提成/0/0/0/0/销售金额不在提成等级中"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sales);
        Sources s;
        // The staff percentage is zero, so any commission in the result can only come from the
        // tiers.
        s.staff = {{u"0001"_s, u"王建国"_s, c.mode, "0", false}};
        s.sales = {{u"王建国"_s, c.sales, "1000"}};
        s.tiers = tiers;
        EXPECT_EQ(onlyRow(s), c.expected);
    }
}

// The sales commission depends on the mode, but repair and car care amounts are added in any case.
// Mode 0 still totals 20 from repair, and mode 1 gives 12.5 + 5 + 7 = 24.5.
TEST(StaffCommission, otherModesAndTheStoredRepairAndCarCareCommissions)
{
    Sources s;
    s.staff = {{u"0001"_s, u"王建国"_s, 0, "0", false},
               {u"0002"_s, u"刘晓燕"_s, 1, "0", false},
               {u"0003"_s, u"陈刚"_s, 3, "2.5", false},
               {u"0004"_s, u"赵磊"_s, 1, "0", false}};
    s.sales = {{u"王建国"_s, "800", "300"}, {u"刘晓燕"_s, "500", "200"}, {u"陈刚"_s, "1000", "333.33"}};
    // The 99 belongs to a mode 0 member and must not show up in the result, since part commissions
    // count in mode 1.
    s.parts = {{u"刘晓燕"_s, "12.5"}, {u"王建国"_s, "99"}};
    s.repair = {{u"王建国"_s, "20"}, {u"刘晓燕"_s, "5"}};
    s.carCare = {{u"刘晓燕"_s, "7"}};
    const DataPacket p = commissionsOf(s);
    ASSERT_EQ(p.rowCount(), 4);
    EXPECT_EQ(rowText(p, 0), u"王建国/800/300/0/不提成/0/20/0/20/"_s);
    EXPECT_EQ(rowText(p, 1), u"刘晓燕/500/200/1/按商品销售提成/12.5/5/7/24.5/"_s);
    // 333.33 × 2.5% = 8.33325, kept to four decimals.
    EXPECT_EQ(rowText(p, 2), u"陈刚/1000/333.33/3/按销售利润百分比提成/8.3332/0/0/8.3332/按销售利润的2.5%提成"_s);
    // An active member without any figures is still listed, with zeros.
    EXPECT_EQ(rowText(p, 3), u"赵磊/0/0/1/按商品销售提成/0/0/0/0/"_s);
}

// Of the three stopped members one has sales, one has a car care commission and the third has
// neither, so only the third is left out. The active one stays without any figures, and the rows
// keep the order of the staff list.
TEST(StaffCommission, stoppedStaffAreListedOnlyWithSalesOrCommission)
{
    Sources s;
    s.staff = {{u"0001"_s, u"王建国"_s, 0, "0", true},
               {u"0002"_s, u"刘晓燕"_s, 0, "0", true},
               {u"0003"_s, u"陈刚"_s, 0, "0", true},
               {u"0004"_s, u"赵磊"_s, 0, "0", false}};
    s.sales = {{u"王建国"_s, "100", "40"}};
    s.carCare = {{u"刘晓燕"_s, "3"}};
    const DataPacket p = commissionsOf(s);
    QStringList names;
    for (int r = 0; r < p.rowCount(); ++r) {
        names << p.text(r, 0);
    }
    EXPECT_EQ(names, (QStringList{u"王建国"_s, u"刘晓燕"_s, u"赵磊"_s}));
}

// The ties show the rule: 50% of 0.0003 is 0.00015 and goes up to the even 0.0002, while 10% of
// 1.2345 is 0.12345 and goes down to 0.1234, where rounding halves up would give 0.1235. Negative
// amounts mirror the positive ones.
TEST(StaffCommission, aPercentageRoundsToFourDecimalsWithHalvesToEven)
{
    struct Case
    {
        const char *amount, *percent, *expected;
    };
    const Case cases[] = {{"12000", "5", "600"},        {"0.0001", "50", "0"},       {"0.0003", "50", "0.0002"},
                          {"-0.0003", "50", "-0.0002"}, {"333.33", "2.5", "8.3332"}, {"1.2345", "10", "0.1234"},
                          {"1.2355", "10", "0.1236"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(percentOf(money(c.amount), money(c.percent)), money(c.expected));
    }
}

// The line break ends each name rather than separating them, so the last name has one too. An
// empty list gives an empty text without a stray break.
TEST(StaffListArgument, everyNameIsFollowedByCarriageReturnAndLineFeed)
{
    EXPECT_EQ(staffListArgument({u"王建国"_s, u"刘晓燕"_s}), u"王建国\r\n刘晓燕\r\n"_s);
    EXPECT_EQ(staffListArgument({}), QString());
}

} // namespace
