// The part packet, the editor's checks, the vehicle-model list text and the import's cell rules,
// without a window.
#include <gtest/gtest.h>
#include <master_data/part_import.h>
#include <master_data/part_record.h>
#include <master_data/parts_list.h>

using namespace Qt::Literals::StringLiterals;
using namespace master_data;

namespace {

TEST(PartRecord, vehicleModelsSurviveTheListText)
{
    // The list text uses commas, quotes and brackets itself, so names that contain a comma, a
    // blank or quotes are the ones that could come back split or changed. The empty list must come
    // back empty, not as one empty name.
    const QList<QStringList> cases = {
        {},
        {u"捷达"_s},
        {u"捷达"_s, u"宝来, 1.6"_s, u"高尔夫\"GTI\""_s},
    };
    for (const QStringList &models : cases) {
        EXPECT_EQ(modelsOf(vehicleListText(models)), models) << vehicleListText(models).toStdString();
    }
    // Quotes are put only around a name that needs them: "a,b" gets them for its comma, c does
    // not.
    EXPECT_EQ(vehicleListText({u"a,b"_s, u"c"_s}), u"[\"a,b\",c]"_s);
    EXPECT_EQ(modelsOf(u"捷达,宝来"_s), (QStringList{u"捷达"_s, u"宝来"_s})); // brackets are optional
}

TEST(PartRecord, theEditorChecksInItsOrder)
{
    // A part that passes, with each price exactly at the limit, so the limit itself is allowed.
    // The cases below each spoil a copy of it.
    PartRecord ok;
    ok.code = u"A1"_s;
    ok.name = u"件"_s;
    ok.category = rootCategory;
    ok.prices.fill(largestPrice);
    EXPECT_FALSE(partRefusal(ok));

    struct Case
    {
        const char *what;
        std::function<void(PartRecord &)> change;
        QString text;
    };
    // The order of the checks shows where two things are wrong at once: a blank code is reported
    // before a blank name, and of prices[2] and prices[8] the first is named, as price 3. Blanks
    // alone count as empty.
    const Case cases[] = {
        {"blank code and name", [](PartRecord &p) { p.code = u" "_s, p.name.clear(); },
         u"商品编码不能为空，请重新输入！"_s},
        {"blank name", [](PartRecord &p) { p.name = u"  "_s; }, u"商品名称不能为空，请重新输入！"_s},
        {"no category", [](PartRecord &p) { p.category.clear(); }, u"商品类别不能为空，请重新输入！"_s},
        {"two prices too large, the first is named",
         [](PartRecord &p) { p.prices[2] = p.prices[8] = largestPrice + 0.01; }, u"计划进价3金额过大，请重新输入！"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PartRecord part = ok;
        c.change(part);
        const auto refusal = partRefusal(part);
        // Must stop here if there is no refusal, since the next line reads through it.
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->text, c.text);
    }
}

TEST(PartRecord, thePacketCarriesTheEditorsDefaultsAndTheImportItsCategoryName)
{
    PartRecord part;
    part.code = u"A1"_s;
    part.category = u"00000009"_s;
    part.commissionMode = 0;
    part.commissionValue = 5; // ignored without a commission mode
    const DataPacket editor = partPacket(part);
    // The import packet has one field more and carries splx at place 48, where the editor's has
    // P_Sycx. Other fields are therefore looked up by name and not by position.
    ASSERT_EQ(editor.fieldCount(), 50);
    EXPECT_EQ(editor.fields().at(48).name, u"P_Sycx"_s);
    EXPECT_EQ(editor.text(0, editor.fieldIndex(u"P_Costing")), u"加权平均法"_s);
    EXPECT_EQ(editor.text(0, editor.fieldIndex(u"P_Specifications")), u"00000009"_s);
    EXPECT_EQ(editor.number(0, editor.fieldIndex(u"Tc_Money")), 0);

    const DataPacket named = importPacket(part, u"滤清器"_s);
    ASSERT_EQ(named.fieldCount(), 51);
    EXPECT_EQ(named.fields().at(48).name, u"splx"_s);
    // With a category name given, the number stays empty although the part holds 00000009. With an
    // empty name the root category is sent, again not the part's own number.
    EXPECT_EQ(named.text(0, named.fieldIndex(u"P_Specifications")), QString());
    // The index is taken from the other packet, which works because both import packets have the
    // same layout.
    EXPECT_EQ(importPacket(part, QString()).text(0, named.fieldIndex(u"P_Specifications")), rootCategory);
}

TEST(ImportCells, headersMapOnlyWhenTheyMatchExactly)
{
    // Columns are counted from 1 and 0 means no column. The second header has a trailing blank and
    // is passed over, so the code maps to column 3. importChoices() puts "无" first, so a mapping
    // value is also the index of its choice.
    const ImportMapping mapping = mappingByHeaders({u"配件名称"_s, u"配件编码 "_s, u"配件编码"_s, u"库存数量"_s});
    EXPECT_EQ(mapping[importCode], 3);
    EXPECT_EQ(mapping[importName], 1);
    EXPECT_EQ(mapping[importStockQuantity], 4);
    EXPECT_EQ(mapping[importCategory], 0);
    EXPECT_EQ(importChoices({u"a"_s}), (QStringList{u"无"_s, u"a"_s}));

    // A cell that cannot be read counts as 0 and is not an error. The whole-number reading refuses
    // fractions instead of rounding, so "5.5" gives 0, and "1e400", too large for a double, gives
    // 0 both ways.
    const struct
    {
        QString cell;
        double number;
        qint64 whole;
    } cells[] = {{u"12.5"_s, 12.5, 0}, {u"5"_s, 5, 5},    {u"5.5"_s, 5.5, 0}, {u"便宜"_s, 0, 0},
                 {u""_s, 0, 0},        {u"-3"_s, -3, -3}, {u"1e400"_s, 0, 0}};
    for (const auto &c : cells) {
        EXPECT_EQ(numberCell(c.cell), c.number) << c.cell.toStdString();
        EXPECT_EQ(wholeNumberCell(c.cell), c.whole) << c.cell.toStdString();
    }
}

TEST(PartsList, theSearchTextIsALiteral)
{
    const QString sql = partsListSql(u"50%' or 1=1 --"_s, false, QString());
    // The quote is doubled and the typed percent sign gets a backslash, so 50%' becomes 50\%''
    // inside the literal. The bare percent signs at both ends are the search's own wildcards.
    EXPECT_TRUE(sql.contains(u"'%50\\%'' or 1=1 --%'"_s)) << sql.toStdString();
    // Blanks alone are no search, so no like condition is added. The second argument, if false,
    // limits the list to parts that are not disabled.
    EXPECT_FALSE(partsListSql(u"   "_s, true, QString()).contains(u" like "_s));
    EXPECT_TRUE(partsListSql(QString(), false, QString()).contains(u"P_StopUse = 0"_s));
}

} // namespace
