// The merge rules of the summary reports from grouped rows, the periods of the daily and monthly
// reports and the filter conditions, without a server.
#include "reports/monthly_parts.h"
#include "reports/period_sales.h"
#include "reports/purchase_summary.h"
#include "reports/sales_summary.h"
#include "reports/summary_filter.h"
#include "reports/supplier_parts.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace reports;

namespace {

// A packet of `fields` holding `rows`, every cell given as text (numbers parsed by their field type).
using Cells = std::initializer_list<const char16_t *>;
// Each row needs at least as many cells as there are fields, in field order, because the cells are
// indexed by column. The texts are copied into QStrings before use, so the caller's lists need not
// outlive the call.
DataPacket packet(const QList<FieldDef> &fields, std::initializer_list<Cells> rows)
{
    DataPacket p(fields);
    for (const Cells &cellsOfRow : rows) {
        QStringList row;
        for (const char16_t *cell : cellsOfRow) {
            row << QString::fromUtf16(cell);
        }
        const int r = p.appendRow();
        for (int c = 0; c < fields.size(); ++c) {
            switch (fields[c].type) {
            case FieldType::Integer:
                // Text that is not a number becomes 0 here and in the next case without failing
                // the test, so a typing slip in a row shows only as a wrong total.
                p.setInteger(r, c, row[c].toInt());
                break;
            case FieldType::Float:
                p.setNumber(r, c, row[c].toDouble());
                break;
            case FieldType::Currency:
                // Unlike the dereference of a parse result, value_or turns text that cannot be
                // parsed into a default Currency.
                p.setCurrency(r, c, Currency::parse(row[c]).value_or(Currency()));
                break;
            default:
                p.setText(r, c, row[c]);
            }
        }
    }
    return p;
}

// Each row's fields as texts joined by "/".
QStringList cells(const DataPacket &p, const QStringList &fields)
{
    QStringList out;
    for (int r = 0; r < p.rowCount(); ++r) {
        QStringList row;
        for (const QString &f : fields) {
            // Columns are found by name, so these tests do not depend on the column order of the
            // result packets and may pick just the fields they care about.
            const int c = p.fieldIndex(f);
            const FieldType t = p.fields().at(c).type;
            // Floats and currencies are printed with up to 12 significant digits and no trailing
            // zeros, so an amount of 90 reads "90" and expected texts stay short.
            row << (t == FieldType::Float      ? QString::number(p.number(r, c), 'g', 12)
                    : t == FieldType::Currency ? QString::number(p.currency(r, c).toDouble(), 'g', 12)
                                               : p.text(r, c));
        }
        out << row.join(u'/');
    }
    return out;
}

// The columns of the grouped part rows, in the order the cells below are written. Sold and
// returned quantities sit in separate columns, cksl and thsl, so a return has a positive thsl but
// negative amount, cost and profit.
const QList<FieldDef> salesPartGroups{{u"P_ID"_s, FieldType::String, 50},     {u"P_Name"_s, FieldType::String, 100},
                                      {u"P_Type"_s, FieldType::String, 50},   {u"P_Brand"_s, FieldType::String, 50},
                                      {u"NoteName"_s, FieldType::String, 50}, {u"T_P_Unit"_s, FieldType::String, 20},
                                      {u"zt"_s, FieldType::Integer},          {u"cksl"_s, FieldType::Float},
                                      {u"thsl"_s, FieldType::Float},          {u"dj"_s, FieldType::Currency},
                                      {u"zje"_s, FieldType::Currency},        {u"cb"_s, FieldType::Currency},
                                      {u"lr"_s, FieldType::Currency}};

// The three P1 groups become one row although their units differ: 2 + 4 = 6 sold, 1 returned, net
// 5, amount 180 + 80 - 90 = 170, cost 120 + 40 - 60 = 100, profit 60 + 40 - 30 = 70. Unit 桶 and
// price 90 come from the first group, and quantities are added without converting units. The group
// of kind 2 leaves no row at all.
TEST(SalesSummaryMerge, partGroupsMergePerCodeAndNameAndKeepTheFirstGroupsUnitAndPrice)
{
    const DataPacket groups = packet(
        salesPartGroups,
        {
            {u"P1", u"机油", u"5W", u"壳牌", u"油品", u"桶", u"4", u"2", u"0", u"90", u"180", u"120", u"60"},
            {u"P1", u"机油", u"5W", u"壳牌", u"油品", u"升", u"6", u"4", u"0", u"20", u"80", u"40", u"40"},
            {u"P1", u"机油", u"5W", u"壳牌", u"油品", u"桶", u"5", u"0", u"1", u"90", u"-90", u"-60", u"-30"},
            // Two temporary parts of one code stay apart by name.
            {u"临时配件", u"雨刮片", u" ", u"", u"临时配件", u"个", u"4", u"1", u"0", u"30", u"30", u"12", u"18"},
            {u"临时配件", u"灯泡", u" ", u"", u"临时配件", u"个", u"46", u"2", u"0", u"5", u"10", u"4", u"6"},
            // A kind no summary counts.
            {u"P2", u"滤芯", u"", u"", u"", u"个", u"2", u"9", u"0", u"1", u"9", u"0", u"9"},
        });
    EXPECT_EQ(cells(mergeSalesSummary(SalesGrouping::Part, groups),
                    {u"spid"_s, u"spmc"_s, u"dw"_s, u"splx"_s, u"xssl"_s, u"thsl"_s, u"zsl"_s, u"dj"_s, u"zje"_s,
                     u"cb"_s, u"lr"_s}),
              (QStringList{u"P1/机油/桶/油品/6/1/5/90/170/100/70"_s, u"临时配件/雨刮片/个/临时配件/1/0/1/30/30/12/18"_s,
                           u"临时配件/灯泡/个/临时配件/2/0/2/5/10/4/6"_s}));
}

// Here a return arrives with negative quantity and amount in the shared sl and je columns. K1
// sells 3 + 1 = 4 for 350, returns 1 for 100 and nets 3 for 250, with cost 180 - 60 + 20 = 140.
// The key is the id alone, so a changed customer name does not split the row.
TEST(SalesSummaryMerge, keyedGroupsShowReturnsPositiveAndNetFiguresSigned)
{
    const QList<FieldDef> fields{{u"khid"_s, FieldType::String, 20}, {u"khmc"_s, FieldType::String, 200},
                                 {u"zt"_s, FieldType::Integer},      {u"sl"_s, FieldType::Float},
                                 {u"je"_s, FieldType::Currency},     {u"cb"_s, FieldType::Currency},
                                 {u"lr"_s, FieldType::Currency}};
    const DataPacket groups =
        packet(fields, {
                           {u"K1", u"张三", u"4", u"3", u"300", u"180", u"120"},
                           {u"K1", u"张三汽修", u"5", u"-1", u"-100", u"-60", u"-40"}, // a second name keeps the first
                           {u"K2", u"李四", u"5", u"-2", u"-40", u"-30", u"-10"},      // returns only
                           {u"K1", u"张三", u"6", u"1", u"50", u"20", u"30"},
                       });
    EXPECT_EQ(
        cells(mergeSalesSummary(SalesGrouping::Customer, groups),
              {u"khid"_s, u"khmc"_s, u"xssl"_s, u"xsje"_s, u"thsl"_s, u"thje"_s, u"zsl"_s, u"zje"_s, u"cb"_s, u"lr"_s}),
        (QStringList{u"K1/张三/4/350/1/100/3/250/140/110"_s, u"K2/李四/0/0/2/40/-2/-40/-30/-10"_s}));
}

// Purchases are kind 2 and returns kind 3. Returns come with positive figures and have to be
// subtracted, unlike in the sales groups. P1 nets 10 - 2 = 8 pieces and 360 - 80 = 280, which is
// not 8 times the shown price of 36: the amount is summed from je and the price is simply that of
// the first group. P2 has returns only and ends at -1 and -20.
TEST(PurchaseSummaryMerge, returnsArriveAbsoluteAndTheAmountIsTheDiscountedOne)
{
    const QList<FieldDef> partFields{{u"P_ID"_s, FieldType::String, 50},     {u"P_Name"_s, FieldType::String, 100},
                                     {u"P_Type"_s, FieldType::String, 50},   {u"P_Brand"_s, FieldType::String, 20},
                                     {u"NoteName"_s, FieldType::String, 50}, {u"T_P_Unit"_s, FieldType::String, 20},
                                     {u"zt"_s, FieldType::Integer},          {u"rksl"_s, FieldType::Float},
                                     {u"thsl"_s, FieldType::Float},          {u"dj"_s, FieldType::Currency},
                                     {u"je"_s, FieldType::Currency}};
    const DataPacket parts =
        packet(partFields, {
                               {u"P1", u"机油", u"", u"", u"油品", u"桶", u"2", u"10", u"0", u"36", u"360"},
                               {u"P1", u"机油", u"", u"", u"油品", u"桶", u"3", u"0", u"2", u"40", u"80"},
                               {u"P2", u"滤芯", u"", u"", u"", u"个", u"3", u"0", u"1", u"20", u"20"},
                           });
    EXPECT_EQ(cells(mergePurchaseSummary(PurchaseGrouping::Part, parts),
                    {u"spid"_s, u"jhsl"_s, u"thsl"_s, u"zsl"_s, u"dj"_s, u"zje"_s}),
              (QStringList{u"P1/10/2/8/36/280"_s, u"P2/0/1/-1/20/-20"_s}));

    const QList<FieldDef> keyed{{u"ghsid"_s, FieldType::String, 20},
                                {u"ghsmc"_s, FieldType::String, 200},
                                {u"zt"_s, FieldType::Integer},
                                {u"sl"_s, FieldType::Float},
                                {u"je"_s, FieldType::Currency}};
    // The supplier grouping follows the same signs, 10 - 2 = 8 and 360 - 80 = 280, and keeps the
    // first name seen for the id.
    EXPECT_EQ(cells(mergePurchaseSummary(PurchaseGrouping::Supplier,
                                         packet(keyed, {{u"G1", u"王伟", u"2", u"10", u"360"},
                                                        {u"G1", u"王伟配件", u"3", u"2", u"80"}})),
                    {u"ghsid"_s, u"ghsmc"_s, u"jhsl"_s, u"jhje"_s, u"thsl"_s, u"thje"_s, u"zsl"_s, u"zje"_s}),
              QStringList{u"G1/王伟/10/360/2/80/8/280"_s});
}

// P1 was bought, so its sales land on the purchase row, which keeps the supplier name stored
// there. P2 was sold but not bought in the range, so it gets a new row under the supplier id and
// name passed in, with zero purchases.
TEST(SupplierPartRows, salesJoinTheFirstRowOfTheirPartOrAddOneUnderTheLookedUpSupplier)
{
    const QList<FieldDef> bought{{u"dw_id"_s, FieldType::String, 20},   {u"dw_name"_s, FieldType::String, 200},
                                 {u"P_ID"_s, FieldType::String, 50},    {u"P_Name"_s, FieldType::String, 100},
                                 {u"P_Unit"_s, FieldType::String, 20},  {u"P_Type"_s, FieldType::String, 50},
                                 {u"P_Brand"_s, FieldType::String, 50}, {u"jhsl"_s, FieldType::Float},
                                 {u"jhzje"_s, FieldType::Currency}};
    const QList<FieldDef> soldFields{{u"P_ID"_s, FieldType::String, 50},    {u"P_Name"_s, FieldType::String, 100},
                                     {u"P_Unit"_s, FieldType::String, 20},  {u"P_Type"_s, FieldType::String, 50},
                                     {u"P_Brand"_s, FieldType::String, 50}, {u"xssl"_s, FieldType::Float},
                                     {u"xszje"_s, FieldType::Currency},     {u"xscb"_s, FieldType::Currency},
                                     {u"xslr"_s, FieldType::Currency}};
    const QList<FieldDef> stockFields{
        {u"P_ID"_s, FieldType::String, 50}, {u"kcsl"_s, FieldType::Float}, {u"kczje"_s, FieldType::Currency}};
    // The sources are given in order: purchases, sales, stock, then the supplier's id and name.
    // Stock is joined by part code, and a part without a stock row, here P1, shows 0 for quantity
    // and value.
    const DataPacket rows =
        supplierPartRows({packet(bought, {{u"G1", u"王伟", u"P1", u"机油", u"桶", u"", u"", u"10", u"360"}}),
                          packet(soldFields, {{u"P1", u"机油", u"桶", u"", u"", u"3", u"300", u"108", u"192"},
                                              {u"P2", u"滤芯", u"个", u"", u"", u"1", u"50", u"20", u"30"}}),
                          packet(stockFields, {{u"P2", u"4", u"80"}}), u"G1"_s, u"王伟配件"_s});
    EXPECT_EQ(cells(rows, {u"ghsid"_s, u"ghsmc"_s, u"spid"_s, u"jhsl"_s, u"xssl"_s, u"xslr"_s, u"kcsl"_s, u"kczje"_s}),
              (QStringList{u"G1/王伟/P1/10/3/192/0/0"_s, u"G1/王伟配件/P2/0/1/30/4/80"_s}));
}

// The month in rq picks the column pair, so 2026-01 fills sl1 and je1 and 2026-12 fills sl12 and
// je12. The wiper's year is 2 - 1 = 1 piece and 60 - 30 = 30. Months without a group stay 0. Both
// parts share one code, which gives two rows on the sales side but one on the purchase side.
TEST(MonthlyPartRows, monthsFillTheirColumnsAndTheYearSumsThem)
{
    const QList<FieldDef> fields{{u"P_ID"_s, FieldType::String, 50},   {u"P_Name"_s, FieldType::String, 100},
                                 {u"P_Unit"_s, FieldType::String, 20}, {u"P_Type"_s, FieldType::String, 50},
                                 {u"rq"_s, FieldType::String, 7},      {u"sl"_s, FieldType::Float},
                                 {u"je"_s, FieldType::Currency}};
    const DataPacket groups = packet(fields, {{u"临时配件", u"雨刮片", u" ", u" ", u"2026-01", u"2", u"60"},
                                              {u"临时配件", u"灯泡", u" ", u" ", u"2026-01", u"1", u"5"},
                                              {u"临时配件", u"雨刮片", u" ", u" ", u"2026-12", u"-1", u"-30"}});
    // The sales side keys rows by code and name.
    EXPECT_EQ(cells(monthlyPartRows(MonthlySide::Sales, groups),
                    {u"spmc"_s, u"sl1"_s, u"je1"_s, u"sl12"_s, u"je12"_s, u"zsl"_s, u"zje"_s}),
              (QStringList{u"雨刮片/2/60/-1/-30/1/30"_s, u"灯泡/1/5/0/0/1/5"_s}));
    // The purchase side by code alone.
    EXPECT_EQ(monthlyPartRows(MonthlySide::Purchases, groups).rowCount(), 1);
    // The two month texts differ in their ending: the caption ends in 月份, the label in 月.
    EXPECT_EQ(monthCaption(11), u"十一月份"_s);
    EXPECT_EQ(monthLabel(12), u"十二月"_s);
}

TEST(Periods, aRowPerCalendarDayOrMonthBothEndsIncluded)
{
    struct Case
    {
        Period period;
        QDate from, to;
        QStringList periods;
    };
    // The month cases have ends whose day numbers would trip a plain step of one month. From 31
    // January, steps lead to 29 February and 29 March, which is past 1 March, so March would be
    // lost; only year and month may decide. The same holds from 15 December to 2 January, across
    // the year's end. The day case runs over the leap day.
    const Case cases[] = {
        {Period::Day, {2024, 2, 28}, {2024, 3, 1}, {u"2024-02-28"_s, u"2024-02-29"_s, u"2024-03-01"_s}},
        {Period::Day, {2024, 3, 1}, {2024, 3, 1}, {u"2024-03-01"_s}},
        {Period::Month, {2024, 1, 31}, {2024, 3, 1}, {u"2024-01"_s, u"2024-02"_s, u"2024-03"_s}},
        {Period::Month, {2024, 7, 1}, {2024, 8, 31}, {u"2024-07"_s, u"2024-08"_s}},
        {Period::Month, {2024, 12, 15}, {2025, 1, 2}, {u"2024-12"_s, u"2025-01"_s}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(periodsOf(c.period, {c.from, c.to}), c.periods) << c.from.toString().toStdString();
    }
    // A range whose end lies before its start has no periods, and the result is an empty list.
    EXPECT_EQ(periodsOf(Period::Day, {{2024, 3, 2}, {2024, 3, 1}}), QStringList());
}

TEST(Periods, monthlyPresetsGiveThisMonthLastMonthTheYearOrEverything)
{
    // The 31st is chosen because the month before has no such day: preset 1 has to land on 29
    // February 2024.
    const QDate today(2024, 3, 31);
    struct Case
    {
        int preset;
        QDate from, to;
    };
    // Presets 0 and 1 give a single day as both ends, which is enough for a monthly report because
    // periodsOf with Period::Month lists the whole month of any day in it. Presets 2 and 3 start
    // on 1 January, of this year and of 2000, and end today.
    const Case cases[] = {
        {0, today, today}, {1, {2024, 2, 29}, {2024, 2, 29}}, {2, {2024, 1, 1}, today}, {3, {2000, 1, 1}, today}};
    for (const Case &c : cases) {
        const DayRange r = monthlyPreset(c.preset, today);
        EXPECT_EQ(r.from, c.from) << c.preset;
        EXPECT_EQ(r.to, c.to) << c.preset;
    }
}

// A named warehouse is matched alone, and the list counts only when no name is set. With neither,
// the condition is 1 = 0, so an empty list yields no rows rather than those of every warehouse. A
// quote inside a value is doubled, which keeps it within its SQL literal.
TEST(SummaryConditions, valuesEnterAsEscapedLiteralsAndAnEmptyWarehouseListMatchesNothing)
{
    SummaryFilter f;
    struct Case
    {
        QString warehouse;
        QStringList warehouses;
        QString condition;
    };
    const Case cases[] = {
        {u"一号'库"_s, {}, u" AND s.W_Name = '一号''库'"_s},
        {{}, {u"一号库"_s, u"O'Neil"_s}, u" AND s.W_Name IN ('一号库', 'O''Neil')"_s},
        {{}, {}, u" AND 1 = 0"_s},
    };
    for (const Case &c : cases) {
        // One filter serves all cases, so both fields are set each time; a name left from the case
        // before would hide the list.
        f.warehouse = c.warehouse;
        f.warehouses = c.warehouses;
        EXPECT_EQ(warehouseCondition(u"s.W_Name"_s, f), c.condition);
    }
    // Several kinds become an IN list and a single kind a plain comparison. These conditions start
    // with AND, to be appended to an existing WHERE clause.
    EXPECT_EQ(kindCondition(u"s.zt"_s, salesKindsAt(0)), u" AND s.zt IN (4, 5, 6, 46)"_s);
    EXPECT_EQ(kindCondition(u"s.zt"_s, purchaseKindsAt(2)), u" AND s.zt = 3"_s);
    // The upper bound is the day after the last one and is excluded, so times during 29 February
    // still match. This condition has no leading AND, unlike the two above.
    EXPECT_EQ(dayCondition(u"Date_Time"_s, {{2024, 2, 29}, {2024, 2, 29}}),
              u"Date_Time >= '2024-02-29' AND Date_Time < '2024-03-01'"_s);
}

} // namespace
