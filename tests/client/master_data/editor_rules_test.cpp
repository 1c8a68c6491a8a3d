// The rules of the customer, staff and payment-method editors that need no server: birthdays,
// amount typing, refusals in their order, tier bands, the import's row reading, and the list SQL
// run on the backend of the run.
#include "base/query.h"
#include "master_data_fixture.h"

#include <QHash>
#include <gtest/gtest.h>
#include <master_data/customer_import.h>
#include <master_data/customers.h>
#include <master_data/payment_methods.h>
#include <master_data/staff.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the rules behind the customer, staff, payment-method and commission editors as direct
// function calls, mostly as tables of input and expected outcome. The refusal checks share one
// idea: the first broken rule supplies the message, and an empty result lets the entry through.
// The import test fakes a spreadsheet with a hash and follows it from the header row through the
// column mapping to finished packets. Only the last test touches a database: it seeds customers
// and staff, then executes the generated list statements.
TEST(CustomerBirthday, monthAndDayMakeADateOrNothing)
{
    // Three outcomes are kept apart: a real date gives MM-DD, a zero in either part gives an empty
    // string, and an impossible date gives nullopt. No year is involved, so 29 February is
    // accepted while 30 February is not.
    const struct
    {
        int month;
        int day;
        std::optional<QString> birthday;
    } cases[] = {
        {2, 29, u"02-29"_s},   {12, 31, u"12-31"_s},  {5, 0, u""_s},         {0, 7, u""_s},         {0, 0, u""_s},
        {13, 1, std::nullopt}, {2, 30, std::nullopt}, {4, 31, std::nullopt}, {1, 99, std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(master_data::birthdayOf(c.month, c.day), c.birthday) << c.month << "-" << c.day;
    }
}

TEST(CustomerAmounts, typingTakesOneLeadingSignOnePointAndTwoDecimals)
{
    // The text is judged while it is still being typed, so unfinished entries such as an empty
    // field, a lone minus or ".5" must pass. "-12.345" fails on its third decimal and ".-1"
    // because the sign is not in front.
    const struct
    {
        const char16_t *text;
        bool taken;
    } cases[] = {
        {u"", true},     {u"-", true},   {u"-12.34", true}, {u"+5", true},   {u".5", true},   {u"-12.345", false},
        {u"--1", false}, {u"1-", false}, {u"1.2.3", false}, {u".-1", false}, {u"1e5", false}, {u"12,5", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(master_data::isAmountEntry(QString::fromUtf16(c.text)), c.taken)
            << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(EditorRefusals, comeInTheOrderOfTheFields)
{
    using F = master_data::CustomerField;
    // All three values are blank here, yet the code is the one reported. A single space counts as
    // blank, as it does for the name in the next check.
    EXPECT_EQ(master_data::customerRefusal(u" "_s, u""_s, u""_s)->field, F::Code);
    EXPECT_EQ(master_data::customerRefusal(u"K1"_s, u" "_s, u""_s)->text, u"客户名称不能为空，请重新输入！"_s);
    EXPECT_EQ(master_data::customerRefusal(u"K1"_s, u"张三"_s, u""_s)->text, u"客户类型不能为空，请重新输入！"_s);
    EXPECT_FALSE(master_data::customerRefusal(u"K1"_s, u"张三"_s, u"维修厂"_s));

    // Code and name are filled, so the branch is the only thing left to refuse; the second
    // argument of staffRefusal decides whether it is required.
    const master_data::StaffMember noBranch{u"Y1"_s, u"张师傅"_s, {}, false, {}, {}};
    EXPECT_EQ(master_data::staffRefusal(noBranch, true)->text, u"所属分店不能为空，请重新输入！"_s);
    EXPECT_FALSE(master_data::staffRefusal(noBranch, false)) << "a bill screen hides the branch list";
    EXPECT_EQ(master_data::staffRefusal({u""_s, u"张师傅"_s}, false)->field, master_data::StaffField::Code);

    // This check returns a plain string instead of an optional, so an empty string is what means
    // accepted.
    EXPECT_EQ(master_data::paymentMethodRefusal(u"  "_s), u"付款方式不能为空！"_s);
    EXPECT_EQ(master_data::paymentMethodRefusal(u"银行"_s), QString());
}

TEST(CommissionTiers, boundsCompareExactlyAndDescribeTheBand)
{
    const auto money = [](const char16_t *text) { return *Currency::parse(QString::fromUtf16(text)); };
    // The two bounds share the whole part 100 and differ only in the decimals, so a comparison of
    // whole amounts would miss that 100.90 is above 100.40.
    EXPECT_EQ(master_data::tierRefusal(money(u"100.90"), money(u"100.40")), u"等级下限不能大于等级上限！"_s);
    EXPECT_EQ(master_data::tierRefusal(money(u"100.40"), money(u"100.90")), QString());
    EXPECT_EQ(master_data::tierRefusal(money(u"100"), money(u"100")), QString()) << "equal bounds are one amount";
    // The last argument picks the unit of the commission: true reads 3 as 3.00%, false reads 20 as
    // 20.00元.
    EXPECT_EQ(master_data::tierDescription(money(u"0"), money(u"5000"), money(u"3"), true),
              u"0.00至5000.00元提成3.00%"_s);
    EXPECT_EQ(master_data::tierDescription(money(u"5000.01"), money(u"9999"), money(u"20"), false),
              u"5000.01至9999.00元提成20.00元"_s);
}

TEST(CustomerImport, rowsFollowTheMappingAndEndAtTheFirstEmptyCode)
{
    // Keys are (row, column), both counted from 1, with the headers in row 1. A cell that was not
    // filled reads as an empty string, because QHash::value falls back to a default.
    QHash<QPair<int, int>, QString> cells;
    const QStringList headers{u"客户编号"_s, u"客户名称"_s, u"期初金额"_s, u"车牌号码"_s, u"车型品牌"_s, u"其它"_s};
    for (int c = 0; c < headers.size(); ++c) {
        cells[{1, c + 1}] = headers[c];
    }
    const QStringList rows[] = {{u"K1"_s, u"张三"_s, u"12.5"_s, u"粤B1"_s, u"丰田"_s},
                                {u" K2 "_s, u"李四"_s, u"abc"_s, u""_s, u"本田"_s},
                                {u""_s, u"王五"_s, u"1"_s, u""_s, u""_s}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            cells[{r + 2, c + 1}] = rows[r][c];
        }
    }
    const master_data::CellReader cell = [&](int r, int c) { return cells.value({r, c}); };
    // Each position of the mapping stands for a target field and holds the 1-based source column,
    // with 0 for none. The opening amount is in column 3, hence mapping[7] is 3.
    const QList<int> mapping = master_data::presetImportMapping(headers);
    EXPECT_EQ(mapping.mid(0, 4), (QList<int>{1, 2, 0, 0})) << "headers map by their exact text";
    EXPECT_EQ(mapping[7], 3);
    EXPECT_EQ(mapping[9], 4);

    const auto first = master_data::customerImportRow(cell, 2, mapping, u"admin"_s, u"01"_s);
    ASSERT_TRUE(first);
    const DataPacket &c1 = first->customer;
    EXPECT_EQ(c1.text(0, c1.fieldIndex(u"C_ID")), u"K1"_s);
    EXPECT_EQ(c1.currency(0, c1.fieldIndex(u"Customer_Qcje")).toString(2), u"12.50"_s);
    EXPECT_EQ(c1.text(0, c1.fieldIndex(u"C_Type")), QString()) << "the server resolves the category";
    ASSERT_EQ(first->vehicles.rowCount(), 1);
    EXPECT_EQ(first->vehicles.text(0, first->vehicles.fieldIndex(u"CarType")), u"丰田"_s);

    const auto second = master_data::customerImportRow(cell, 3, mapping, u"admin"_s, u"01"_s);
    ASSERT_TRUE(second);
    // The cell holds " K2 ", so the code is trimmed on the way in. The unreadable amount "abc"
    // does not reject the row either; it becomes zero.
    EXPECT_EQ(second->customer.text(0, 0), u"K2"_s);
    EXPECT_TRUE(second->customer.currency(0, second->customer.fieldIndex(u"C_Money")).isZero()) << "not a number";
    EXPECT_EQ(second->vehicles.rowCount(), 0) << "no plate, no vehicle";

    // Row 4 has a name and an amount but no code, and that alone yields no row.
    EXPECT_FALSE(master_data::customerImportRow(cell, 4, mapping, u"admin"_s, u"01"_s));
}

class EditorListSql : public MasterDataTest
{
};

TEST_F(EditorListSql, customerAndStaffSearchesRunOnTheBackendAndEscapeTheirText)
{
    // K2 is stopped and has a literal _ and % in its name; T2 is the only seeded staff member with
    // an underscore. The searches below depend on these characters.
    exec({u"DELETE FROM CustomerBasic"_s, u"DELETE FROM PersonnelBasic WHERE Personnel_id LIKE 'T%'"_s,
          u"INSERT INTO CustomerBasic (C_ID, C_Name, C_Tel, CarNO, C_Stop, C_Type) VALUES "
          "('K1', '张三', '138', '粤B1', 0, '00000001'), ('K2', '李四_50%', '139', '', 1, '00000001')"_s,
          u"INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name, Personnel_Stop) VALUES "
          "('T1', '王师傅', 0), ('T2', '赵_师傅', 1)"_s});
    const struct
    {
        QString search;
        bool stopped;
        QStringList codes;
    } customers[] = {
        {u""_s, false, {u"K1"_s}},   {u""_s, true, {u"K1"_s, u"K2"_s}},
        {u"粤B"_s, true, {u"K1"_s}}, {u"_50%"_s, true, {u"K2"_s}},
        {u"'"_s, true, {}},
    };
    for (const auto &c : customers) {
        const auto codes = query::firstColumn(
            u"SELECT C_ID FROM (%1) x"_s.arg(master_data::customerListSql(c.search, c.stopped, {}, {})));
        ASSERT_TRUE(codes) << shownTexts();
        EXPECT_EQ(*codes, c.codes) << c.search.toStdString();
    }
    // Stopped customers are included, so K1 and K2 would both appear if the last argument did not
    // filter.
    const auto own = query::firstColumn(master_data::customerListSql({}, true, {}, u"没有的人"_s));
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->isEmpty());
    // As a LIKE wildcard the underscore would also match T1; only an escaped one leaves T2 alone.
    const auto staff = query::firstColumn(master_data::staffListSql(true, u"_"_s));
    ASSERT_TRUE(staff) << shownTexts();
    EXPECT_EQ(*staff, QStringList{u"T2"_s});
}

} // namespace
