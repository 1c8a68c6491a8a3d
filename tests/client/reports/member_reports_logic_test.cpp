// The member, slow-mover and tracking reports' client-side rules without a server: reading stored
// dates, the turnover text, the part sales analysis over its three reads, the customer list merged
// from its three reads, the local follow-up filters, the package expiry and the bulk SMS numbers.
#include "reports/member_analysis.h"
#include "reports/member_tracking.h"
#include "reports/slow_movers.h"
#include "reports/stored_dates.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace reports;

namespace {

// A packet of text fields from a header and rows.
DataPacket texts(const QStringList &fields, const QList<QStringList> &rows)
{
    // The fields are all strings of width 50, so dates reach the code under test as text and it
    // has to read them itself. A row may be shorter than the field list, which leaves its last
    // cells unset, but it must not be longer.
    QList<FieldDef> defs;
    for (const QString &f : fields) {
        defs << FieldDef{f, FieldType::String, 50};
    }
    DataPacket p(defs);
    for (const QStringList &row : rows) {
        const int r = p.appendRow();
        for (int c = 0; c < row.size(); ++c) {
            p.setText(r, c, row[c]);
        }
    }
    return p;
}

// Finds the field by name, so the expectations hold whatever order the report puts its columns in.
// The values come back in row order, which lets one comparison check both content and sorting.
QStringList column(const DataPacket &p, const QString &field)
{
    QStringList out;
    for (int r = 0; r < p.rowCount(); ++r) {
        out << p.text(r, p.fieldIndex(field));
    }
    return out;
}

// Unreadable input must give an empty optional, not an exception and not a neighbouring valid day.
// The readable rows cover a bare day, which becomes midnight, unpadded parts with the seconds
// missing, a fraction and surrounding blanks.
TEST(StoredDates, readsTheFormsTheTablesHoldAndRefusesTheRestWithoutThrowing)
{
    const struct
    {
        const char16_t *text;
        const char *expected; // empty: unreadable
    } cases[] = {
        {u"2026-03-05 10:20:30", "2026-03-05 10:20:30"},
        {u"2026-03-05", "2026-03-05 00:00:00"},
        {u"2026-3-5 9:05", "2026-03-05 09:05:00"},
        {u"2026-03-05T10:20:30.250", "2026-03-05 10:20:30"},
        {u" 2026-03-05 10:20:30 ", "2026-03-05 10:20:30"},
        {u"", ""},
        {u"2026-02-30", ""},
        {u"05/03/2026", ""},
        {u"2026-03-05 25:00:00", ""},
    };
    for (const auto &c : cases) {
        const std::optional<QDateTime> m = readStoredMoment(QString::fromUtf16(c.text));
        // An empty optional is turned into an empty string, which is what the unreadable cases
        // expect. The format shows no milliseconds, so the ".250" case proves that a fraction is
        // accepted, not that it is kept.
        const QString shown = m ? m->toString(u"yyyy-MM-dd HH:mm:ss"_s) : QString();
        EXPECT_EQ(shown, QString::fromLatin1(c.expected)) << QString::fromUtf16(c.text).toStdString();
    }
}

// The figure is sales divided by purchases in percent: 1 of 3 gives 33.33%, 2 of 3 rounds up to
// 66.67%, and 1 of 8 drops its trailing zero to give 12.5%. Purchases of zero give 0% instead of a
// division by zero. Negative results and those above 100% are not clamped.
TEST(Turnover, isFormattedOnTheClientWithAtMostTwoDecimals)
{
    const struct
    {
        double sales, purchases;
        const char16_t *expected;
    } cases[] = {
        {4, 10, u"40%"},  {1, 3, u"33.33%"}, {0, 10, u"0%"},   {5, 0, u"0%"},
        {1, 8, u"12.5%"}, {2, 3, u"66.67%"}, {-1, 4, u"-25%"}, {12, 10, u"120%"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(turnoverText(c.sales, c.purchases), QString::fromUtf16(c.expected)) << c.sales << "/" << c.purchases;
    }
}

// The three packets stand for the three reads the analysis joins by part id. Their row order
// matters, because the tests expect the result in the reverse order of the purchases. P1 has two
// purchase rows, one per supplier, and each is judged on its own date.
class PartSalesAnalysis : public ::testing::Test
{
protected:
    // P1 bought from two suppliers; P2 never sold; P3 sold only before its last purchase; P4 sold two
    // days after its purchase; P5 has no stock row; P6's stored dates are bare days.
    const DataPacket purchases =
        texts({u"P_ID"_s, u"DW_Name"_s, u"jhrq"_s}, {{u"P1"_s, u"甲"_s, u"2026-03-01 08:00:00"_s},
                                                     {u"P1"_s, u"乙"_s, u"2026-03-10 08:00:00"_s},
                                                     {u"P2"_s, u"甲"_s, u"2026-03-02 08:00:00"_s},
                                                     {u"P3"_s, u"甲"_s, u"2026-03-05 08:00:00"_s},
                                                     {u"P4"_s, u"乙"_s, u"2026-03-01 08:00:00"_s},
                                                     {u"P5"_s, u"甲"_s, u"2026-03-01 08:00:00"_s},
                                                     {u"P6"_s, u"甲"_s, u"2026-3-1"_s}});
    // There is one sale date per part. P1's date, 6 March, lies between its two purchases, so it
    // counts as sold after the one from 甲 but not after the one from 乙. P6 needs real date
    // reading: compared as text, "2026-3-1" would sort after "2026-03-09" and the sale would seem
    // to come before the purchase.
    const DataPacket sales = texts({u"P_ID"_s, u"xsrq"_s}, {{u"P1"_s, u"2026-03-06 09:00:00"_s},
                                                            {u"P3"_s, u"2026-03-04 09:00:00"_s},
                                                            {u"P4"_s, u"2026-03-03 09:00:00"_s},
                                                            {u"P5"_s, u"2026-03-03 09:00:00"_s},
                                                            {u"P6"_s, u"2026-03-09"_s}});
    DataPacket stock()
    {
        DataPacket p = texts({u"P_ID"_s, u"P_Name"_s, u"P_Type"_s, u"P_Brand"_s, u"P_Unit"_s, u"P_BZ"_s},
                             {{u"P1"_s, u"机油"_s, u"5W30"_s, u"壳"_s, u"桶"_s, u""_s},
                              {u"P2"_s, u"滤芯"_s, u""_s, u""_s, u"个"_s, u"慢"_s},
                              {u"P3"_s, u"雨刮"_s, u""_s, u""_s, u"副"_s, u""_s},
                              {u"P4"_s, u"灯泡"_s, u""_s, u""_s, u"个"_s, u""_s},
                              {u"P6"_s, u"火花塞"_s, u""_s, u""_s, u"个"_s, u""_s}});
        // The stock quantity is numeric while texts() makes string fields, so it is added
        // afterwards and filled with 1 to 5 in row order.
        p.addField({u"kcsl"_s, FieldType::Float});
        for (int r = 0; r < p.rowCount(); ++r) {
            p.setNumber(r, p.fieldIndex(u"kcsl"), r + 1);
        }
        return p;
    }
    // Runs the analysis and flattens each row to "part/supplier/last sale". A part without a sale
    // keeps the trailing slash, as in "P2/甲/", so a missing date shows up in the comparison.
    QStringList listed(SlowMode mode, int days)
    {
        const DataPacket out = partSalesAnalysis(purchases, sales, stock(), mode, days);
        QStringList rows;
        for (int r = 0; r < out.rowCount(); ++r) {
            rows << out.text(r, 0) + u'/' + out.text(r, out.fieldIndex(u"dwname")) + u'/' +
                        out.text(r, out.fieldIndex(u"xsrq"));
        }
        return rows;
    }
};

// The first mode leaves out P4, P6 and P1 from 甲, because their sales came after the purchase. The
// second mode with N = 0 brings those three back, so its result contains the whole of the first
// one.
TEST_F(PartSalesAnalysis, aPartUnsoldSinceItsLastPurchaseIsListedInBothModes)
{
    // In reverse order of the purchases; P5 has no stock row. P1 from 乙 and P3 have lain unsold
    // since they were bought, like the never-sold P2.
    EXPECT_EQ(listed(SlowMode::UnsoldSincePurchase, 0),
              (QStringList{u"P3/甲/2026-03-04 09:00:00"_s, u"P2/甲/"_s, u"P1/乙/2026-03-06 09:00:00"_s}));
    // N = 0: every part sold after its purchase is listed too.
    EXPECT_EQ(listed(SlowMode::NotSoldWithinDays, 0),
              (QStringList{u"P6/甲/2026-03-09"_s, u"P4/乙/2026-03-03 09:00:00"_s, u"P3/甲/2026-03-04 09:00:00"_s,
                           u"P2/甲/"_s, u"P1/乙/2026-03-06 09:00:00"_s, u"P1/甲/2026-03-06 09:00:00"_s}));
}

// A part stays listed while its sale came later than the purchase plus N days. The time of day
// counts: P4, at 2 days 1 hour, is listed for N = 2 and gone for N = 3. A sale exactly on the
// limit counts as within it, so P6, at 8 days, is gone for N = 8.
TEST_F(PartSalesAnalysis, aSaleWithinTheDaysAfterThePurchaseDropsThePart)
{
    // P4 sold 2 days 1 hour after its purchase, P1 from 甲 5 days 1 hour after, P6 8 days after.
    const struct
    {
        int days;
        QStringList sold; // the parts listed for having sold late
    } cases[] = {
        {2, {u"P6"_s, u"P4"_s, u"P1"_s}}, {3, {u"P6"_s, u"P1"_s}}, {5, {u"P6"_s, u"P1"_s}}, {6, {u"P6"_s}}, {8, {}},
    };
    for (const auto &c : cases) {
        QStringList late;
        for (const QString &row : listed(SlowMode::NotSoldWithinDays, c.days)) {
            const QStringList cells = row.split(u'/');
            // These rows are listed whatever N is, since no sale followed the purchase, and are
            // set aside to leave the late sellers. && binds tighter than ||, so the supplier is
            // tested for P1 alone and P1 from 甲 still counts.
            const bool unsoldSince =
                cells[0] == u"P2"_s || cells[0] == u"P3"_s || cells[1] == u"乙"_s && cells[0] == u"P1"_s;
            if (!unsoldSince) {
                late << cells[0];
            }
        }
        EXPECT_EQ(late, c.sold) << c.days;
    }
}

// C1's latest sale stands in the middle of its three groups, so taking the first or the last row
// would fail. The plate must come from that same row, not from the group with the empty plate that
// follows it.
TEST(CustomerList, takesTheLatestSaleAndItsPlateWhateverTheOrderOfTheGroups)
{
    const DataPacket customers = texts(
        {u"C_ID"_s, u"C_Name"_s, u"NoteName"_s, u"C_Linkman"_s, u"C_Tel"_s, u"C_Personnel_Name"_s, u"C_Address"_s},
        {{u"C1"_s, u"甲"_s, u"零售"_s, u"张"_s, u"139"_s, u"陈刚"_s, u"一路"_s},
         {u"C2"_s, u"乙"_s, u""_s, u""_s, u""_s, u""_s, u""_s}});
    const DataPacket sales =
        texts({u"DW_ID"_s, u"Car_NO"_s, u"xsrq"_s}, {{u"C1"_s, u"京A1"_s, u"2026-03-01 10:00:00"_s},
                                                     {u"C1"_s, u"京B2"_s, u"2026-03-09 10:00:00"_s},
                                                     {u"C1"_s, u""_s, u"2026-03-05 10:00:00"_s}});
    // The customer key has a different name in each read: C_ID, DW_ID and here C_id. C2 has no row
    // here and none among the sales, which tests the merge for a customer without history.
    DataPacket totals(
        {{u"C_id"_s, FieldType::String, 20}, {u"xsje"_s, FieldType::Currency}, {u"qkje"_s, FieldType::Currency}});
    totals.appendRow();
    totals.setText(0, 0, u"C1"_s);
    totals.setCurrency(0, 1, *Currency::parse(u"350.5"));
    totals.setCurrency(0, 2, *Currency::parse(u"20"));
    const DataPacket list = customerList(customers, sales, totals);
    // C2 must stay in the list although two of the three reads do not mention it.
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(column(list, u"xsrq"_s), (QStringList{u"2026-03-09 10:00:00"_s, u""_s}));
    EXPECT_EQ(column(list, u"cphm"_s), (QStringList{u"京B2"_s, u""_s}));
    // Missing sums come out as 0, while a missing sale date or plate stays empty.
    EXPECT_EQ(column(list, u"xsje"_s), (QStringList{u"350.5"_s, u"0"_s}));
    EXPECT_EQ(column(list, u"qkje"_s), (QStringList{u"20"_s, u"0"_s}));
    EXPECT_EQ(column(list, u"khlx"_s), (QStringList{u"零售"_s, u""_s}));
}

// A fixed day replaces the clock. Three days before 10 March is 7 March: a sale at 23:59:59 on
// that day still counts as not seen for 3 days, and one a second later does not.
TEST(CustomerFilter, keepsTheCutOffDayAndComparesTheAmounts)
{
    const QDate today(2026, 3, 10);
    DataPacket list({{u"c_id"_s, FieldType::String, 20},
                     {u"xsrq"_s, FieldType::String, 20},
                     {u"xsje"_s, FieldType::Currency},
                     {u"qkje"_s, FieldType::Currency}});
    const QList<std::tuple<QString, QString, int, int>> rows = {{u"cut-off day"_s, u"2026-03-07 23:59:59"_s, 100, 0},
                                                                {u"day after"_s, u"2026-03-08 00:00:00"_s, 50, 10},
                                                                {u"never"_s, u""_s, 0, -5},
                                                                {u"today"_s, u"2026-03-10 08:00:00"_s, 100, 30}};
    for (const auto &[id, when, billed, owed] : rows) {
        const int r = list.appendRow();
        list.setText(r, 0, id);
        list.setText(r, 1, when);
        list.setCurrency(r, 2, Currency::fromInteger(billed));
        list.setCurrency(r, 3, Currency::fromInteger(owed));
    }
    // The predicate is built once per filter and then asked about each row. The lambda reads
    // `list` by reference, so the rows must be in place before it is called.
    const auto kept = [&](const CustomerFilter &f) {
        const auto keep = customerFilter(f, today);
        QStringList ids;
        for (int r = 0; r < list.rowCount(); ++r) {
            if (keep(list, r)) {
                ids << list.text(r, 0);
            }
        }
        return ids;
    };
    const struct
    {
        // The values are the condition, the days, the operator and the amount; conditions that do
        // not use the days pass 0. "> 50" leaves out the customer with exactly 50. The customer
        // with -5 owed passes "<> 0" and also NoDebt, so NoDebt means nothing above zero.
        CustomerFilter filter;
        QStringList expected;
    } cases[] = {
        {{CustomerCondition::NotSeenFor, 3}, {u"cut-off day"_s, u"never"_s}},
        {{CustomerCondition::NotSeenFor, 0}, {u"cut-off day"_s, u"day after"_s, u"never"_s, u"today"_s}},
        {{CustomerCondition::NeverSold, 0}, {u"never"_s}},
        {{CustomerCondition::Spending, 0, u"="_s, Currency::fromInteger(100)}, {u"cut-off day"_s, u"today"_s}},
        {{CustomerCondition::Spending, 0, u">"_s, Currency::fromInteger(50)}, {u"cut-off day"_s, u"today"_s}},
        {{CustomerCondition::Spending, 0, u"<"_s, Currency::fromInteger(100)}, {u"day after"_s, u"never"_s}},
        {{CustomerCondition::Debt, 0, u"<>"_s, Currency()}, {u"day after"_s, u"never"_s, u"today"_s}},
        {{CustomerCondition::NoDebt, 0}, {u"cut-off day"_s, u"never"_s}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(kept(c.filter), c.expected) << static_cast<int>(c.filter.condition) << " " << c.filter.days;
    }
}

// The result follows the data set's view, not the packet: the index sets the order and the filter
// decides which rows count. Blanks around a number are trimmed, as for C3.
TEST(BulkSms, takesTheVisiblePhonesInListOrderAndSkipsEmptyOnes)
{
    ClientDataSet list;
    list.loadPacket(texts(
        {u"c_id"_s, u"lxdh"_s},
        {{u"C1"_s, u"13800000003"_s}, {u"C2"_s, u""_s}, {u"C3"_s, u" 13800000001 "_s}, {u"C4"_s, u"13800000002"_s}}));
    // The flag asks for descending order, so the walk runs from C4 to C1 and the expected numbers
    // end in 2, 1 and 3.
    list.setIndex({{u"c_id"_s, true}});
    EXPECT_EQ(phonesOf(list, u"lxdh"_s), (QStringList{u"13800000002"_s, u"13800000001"_s, u"13800000003"_s}));
    list.setFilter([](const DataPacket &p, int r) { return p.text(r, 0) != u"C4"_s; });
    EXPECT_EQ(phonesOf(list, u"lxdh"_s), (QStringList{u"13800000001"_s, u"13800000003"_s}));
    EXPECT_TRUE(phonesOf(ClientDataSet(), u"lxdh"_s).isEmpty());
}

// The day bought plus 30 days, from 31 January 2026, is 2 March, with the time of day kept. A
// validity of 0, a kind other than 0 and an unreadable date each give "无" instead of a date.
TEST(PackageExpiry, isTheDayBoughtPlusTheValidityForServicePackagesOnly)
{
    DataPacket rows({{u"Package_LX"_s, FieldType::Integer},
                     {u"Member_Package_Yxts"_s, FieldType::Integer},
                     {u"Member_Package_Jrrq"_s, FieldType::String, 20}});
    const QList<std::tuple<int, int, QString>> cases = {{0, 30, u"2026-01-31 10:00:00"_s},
                                                        {0, 0, u"2026-01-31 10:00:00"_s},
                                                        {1, 30, u"2026-01-31 10:00:00"_s},
                                                        {0, 30, u"unreadable"_s}};
    for (const auto &[kind, days, bought] : cases) {
        const int r = rows.appendRow();
        rows.setInteger(r, 0, kind);
        rows.setInteger(r, 1, days);
        rows.setText(r, 2, bought);
    }
    // The expiry is a column that withPackageExpiry adds; the input rows have no jzrq field.
    EXPECT_EQ(column(withPackageExpiry(rows), u"jzrq"_s),
              (QStringList{u"2026-03-02 10:00:00"_s, u"无"_s, u"无"_s, u"无"_s}));
}

} // namespace
