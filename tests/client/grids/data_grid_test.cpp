// DataGrid over a ClientDataSet: the set-up by Tag, title-click sorting, footers and the cursor.
#include "grid_fixture.h"
#include "grids/U_Public_grid.h"
#include "grids/grid_footer.h"
#include "grids/title_header.h"

#include <QHeaderView>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using grids::DataGrid;
using grids::SortMarker;

namespace {

// Loads four rows in the order A2, A1, B7, A3, with no price for B7, and shows them in a grid
// owned by the form. SetDBGrid is left to the tests, because it acts on the Tag and font it finds,
// so these must be set first.
class DataGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        loadParts(ds, {{"A2", "机油滤清器", "12.5", 3, "x"},
                       {"A1", "刹车片", "0.1", 1.5, "z"},
                       {"B7", "火花塞", nullptr, 2, "y"},
                       {"A3", "雨刮", "100.2", 0.25, "w"}});
        grid = new DataGrid(&form);
        grid->setObjectName(u"DBGridEh1"_s);
        grid->setColumns(partColumns());
        grid->setDataSet(&ds);
    }

    QWidget form;
    ClientDataSet ds;
    DataGrid *grid = nullptr;
};

TEST_F(DataGridTest, SetDBGridAppliesTheBehaviourEachTagAsksFor)
{
    // Of the four grids, the fixture's keeps its default Tag: it sorts and cannot be edited. Tag 1
    // edits cell by cell without sorting, Tag 2 sorts and keeps its own edit triggers, and Tag 5
    // keeps its triggers without sorting.
    auto *editable = new DataGrid(&form);
    editable->Tag = 1;
    auto *designed = new DataGrid(&form);
    designed->Tag = 2;
    // Set before SetDBGrid, to tell a Tag that keeps the triggers from one that replaces them.
    designed->setEditTriggers(QAbstractItemView::DoubleClicked);
    auto *lookOnly = new DataGrid(&form);
    lookOnly->Tag = 5;
    lookOnly->setEditTriggers(QAbstractItemView::DoubleClicked);
    for (DataGrid *g : {editable, designed, lookOnly}) {
        g->setColumns(partColumns());
        g->setDataSet(&ds);
    }

    // One call on the form sets up all four grids, as they are its children.
    U_Public::SetDBGrid(&form);

    EXPECT_TRUE(grid->titleSorting());
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_FALSE(grid->dataSetModel()->flags(grid->dataSetModel()->index(0, 0)) & Qt::ItemIsEditable);

    EXPECT_FALSE(editable->titleSorting());
    EXPECT_TRUE(editable->dataSetModel()->flags(editable->dataSetModel()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_EQ(editable->selectionBehavior(), QAbstractItemView::SelectItems);

    EXPECT_TRUE(designed->titleSorting());
    EXPECT_EQ(designed->editTriggers(), QAbstractItemView::DoubleClicked);

    EXPECT_FALSE(lookOnly->titleSorting());
    EXPECT_EQ(lookOnly->editTriggers(), QAbstractItemView::DoubleClicked);

    // Every tag gets the look: background, uniform rows and the footer.
    for (DataGrid *g : {grid, editable, designed, lookOnly}) {
        EXPECT_EQ(g->palette().color(QPalette::Base), QColor(0xE7, 0xF5, 0xFB));
        EXPECT_GE(g->rowHeight(), 15);
        EXPECT_GE(g->titleHeight(), 18);
        EXPECT_EQ(g->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        EXPECT_TRUE(g->footerVisible());
    }

    // A click on a title of the look-only grid leaves the order alone.
    emit lookOnly->horizontalHeader()->sectionClicked(0);
    // An empty index name means that no sort was put on the dataset. The four grids share it, so a
    // sort by one would reorder them all.
    EXPECT_TRUE(ds.indexName().isEmpty());

    QWidget empty;
    U_Public::SetDBGrid(&empty); // no grid: nothing happens
    U_Public::SetDBGrid(nullptr);
}

TEST_F(DataGridTest, RowsAndTitlesFitTheFont)
{
    QFont big = grid->font();
    big.setPointSize(20);
    // The font must be in place before SetDBGrid, which fits the row height to it.
    grid->setFont(big);
    U_Public::SetDBGrid(&form);
    // The height of two Chinese characters in the new font is the least that a row or title may
    // have.
    const int glyph = QFontMetrics(big).boundingRect(u"汉字"_s).height();
    EXPECT_GE(grid->rowHeight(), glyph);
    EXPECT_GE(grid->horizontalHeader()->sizeHint().height(), glyph);
    EXPECT_EQ(grid->verticalHeader()->defaultSectionSize(), grid->rowHeight());
}

TEST_F(DataGridTest, GroupedTitlesTakeASecondRowOnlyWhileSomeTitleAsksForIt)
{
    // The title is split at its first bar, so "a|b|c" gives the group "a" and the caption "b|c". A
    // bar at the very start gives no group and is dropped from the caption.
    const struct
    {
        QString title, group, caption;
    } cases[] = {
        {u"商品信息|商品编码"_s, u"商品信息"_s, u"商品编码"_s},
        {u"合计|总数量"_s, u"合计"_s, u"总数量"_s},
        {u"库存数量"_s, {}, u"库存数量"_s},
        {u"a|b|c"_s, u"a"_s, u"b|c"_s},
        {u"|单价"_s, {}, u"单价"_s},
    };
    for (const auto &c : cases) {
        const grids::TitleHeader::Title t = grids::TitleHeader::splitTitle(c.title);
        EXPECT_EQ(t.group, c.group) << c.title.toStdString();
        EXPECT_EQ(t.caption, c.caption) << c.title.toStdString();
    }
    auto *header = static_cast<grids::TitleHeader *>(grid->horizontalHeader());
    // Measured while no title has a group, as the unit for the two-row height below.
    const int oneRow = header->sizeHint().height();
    EXPECT_FALSE(header->twoRows());
    QList<grids::GridColumn> columns = partColumns();
    // Two grouped titles out of five are enough to double the height of the whole header.
    columns[0].title = u"商品信息|"_s + columns[0].title;
    columns[1].title = u"商品信息|"_s + columns[1].title;
    grid->setColumns(columns);
    EXPECT_TRUE(header->twoRows());
    EXPECT_EQ(header->sizeHint().height(), 2 * oneRow);
    // Setting plain titles again must bring the header back to one row, not just leave the groups
    // blank.
    grid->setColumns(partColumns());
    EXPECT_EQ(header->sizeHint().height(), oneRow);
}

TEST_F(DataGridTest, TitleClicksSortTheDataSetAndAlternate)
{
    U_Public::SetDBGrid(&form);
    const int id = 0;

    // No marker: descending.
    emit grid->horizontalHeader()->sectionClicked(id);
    EXPECT_EQ(ds.indexName(), u"px"_s);
    // The rows were loaded as A2, A1, B7, A3, so this order can only come from the sort.
    EXPECT_EQ(columnTexts(*grid, id), (QStringList{u"B7"_s, u"A3"_s, u"A2"_s, u"A1"_s}));
    EXPECT_EQ(grid->sortMarker(id), SortMarker::Down);

    // Down marker: ascending.
    emit grid->horizontalHeader()->sectionClicked(id);
    EXPECT_EQ(columnTexts(*grid, id), (QStringList{u"A1"_s, u"A2"_s, u"A3"_s, u"B7"_s}));
    EXPECT_EQ(grid->sortMarker(id), SortMarker::Up);

    // Up marker: descending again.
    emit grid->horizontalHeader()->sectionClicked(id);
    EXPECT_EQ(columnTexts(*grid, id).first(), u"B7"_s);

    // Numbers sort as numbers, NULL first in ascending order.
    const int price = 2;
    // The marker decides the direction of the next click. With Down set by hand, the first click
    // on the price sorts ascending; without a marker it would sort descending.
    grid->setSortMarker(price, SortMarker::Down);
    emit grid->horizontalHeader()->sectionClicked(price);
    // Compared as text, 100.20 would come before 12.50. The empty first entry is B7, which has no
    // price.
    EXPECT_EQ(columnTexts(*grid, price), (QStringList{u""_s, u"0.10"_s, u"12.50"_s, u"100.20"_s}));
    EXPECT_EQ(grid->sortMarker(id), SortMarker::None) << "one column carries the marker";
}

TEST_F(DataGridTest, MemoColumnsAndMissingDataAreNotSorted)
{
    U_Public::SetDBGrid(&form);
    const QStringList before = columnTexts(*grid, 0);
    // The memo column must leave both the row order and the index name as they were.
    emit grid->horizontalHeader()->sectionClicked(4); // Note is a memo
    EXPECT_EQ(columnTexts(*grid, 0), before);
    EXPECT_TRUE(ds.indexName().isEmpty());

    // With the dataset closed, the sort request must return without setting an index.
    ds.close();
    grid->sortByTitle(0);
    EXPECT_TRUE(ds.indexName().isEmpty());

    DataGrid unbound;
    unbound.setColumns(partColumns());
    unbound.sortByTitle(0); // no dataset: nothing, no crash
}

TEST_F(DataGridTest, FooterSumsTheVisibleRowsExactly)
{
    U_Public::SetDBGrid(&form);
    grids::GridFooter &footer = *grid->footer();
    EXPECT_EQ(footer.text(0), u"合计"_s);
    // Column 1 counts rows, B7 included. Column 3 adds 3 + 1.5 + 2 + 0.25 = 6.75.
    EXPECT_EQ(footer.value(1).toInt(), 4);
    // 12.5 + 0.1 + 100.2 = 112.8, with the missing price adding nothing. It is compared as
    // Currency because the sum has to be exact, which binary doubles would not ensure.
    EXPECT_EQ(footer.value(2).value<Currency>(), *Currency::parse(u"112.8"));
    EXPECT_EQ(footer.text(2), u"112.80"_s);
    EXPECT_DOUBLE_EQ(footer.value(3).toDouble(), 6.75);
    // The column has no footer, which shows as an invalid value and not as zero.
    EXPECT_FALSE(footer.value(4).isValid());

    // A filter and an edit both reach the footer.
    ds.setFilter([](const DataPacket &p, int row) { return p.text(row, 0).startsWith(u'A'); });
    // The filter hides B7, so the count drops from 4 to 3. The price total stays, because B7 had
    // no price to lose.
    EXPECT_EQ(footer.value(1).toInt(), 3);
    EXPECT_EQ(footer.text(2), u"112.80"_s);
    ds.First();
    ds.Edit();
    // The first visible record is A2 at 12.50, so the new total is 112.80 - 12.50 + 2.50 = 102.80.
    ds.FieldByName(u"Price").setCurrency(*Currency::parse(u"2.5"));
    ds.Post();
    EXPECT_EQ(footer.text(2), u"102.80"_s);
}

TEST_F(DataGridTest, CursorFollowsTheDataSetBothWays)
{
    U_Public::SetDBGrid(&form);
    // Record numbers start at 1 and grid rows at 0, so record 3 is row 2.
    ds.setRecNo(3);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    grid->setCurrentIndex(grid->dataSetModel()->index(1, 1));
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(ds.FieldByName(u"P_ID").asString(), u"A1"_s);

    // After a sort the grid shows the dataset's current record where it now stands.
    emit grid->horizontalHeader()->sectionClicked(0);
    // Compares the part number instead of a fixed row, since the sort moves the current record to
    // another row.
    EXPECT_EQ(grid->dataSetModel()->displayText(grid->currentIndex().row(), 0), ds.FieldByName(u"P_ID").asString());
}

TEST_F(DataGridTest, EditableGridWritesThroughTheDataSetAndRefusesBadInput)
{
    // The Tag must be set before SetDBGrid, or the grid would be set up as one that cannot be
    // edited.
    grid->Tag = 1;
    U_Public::SetDBGrid(&form);
    // Has to exist before the bad input below, whose message it records.
    ScopedGridDialogs dialogs;
    auto *model = grid->dataSetModel();
    EXPECT_TRUE(model->setData(model->index(0, 3), u"4"_s));
    EXPECT_DOUBLE_EQ(ds.packet().number(0, 3), 4.0);
    // Browse shows that setData has already posted the change; no edit is left open for the caller
    // to finish.
    EXPECT_EQ(ds.state(), DataSetState::Browse);

    // Text that is no number is refused: setData returns false, the 4 from before stays, no edit
    // is left open and one message is shown.
    EXPECT_FALSE(model->setData(model->index(0, 3), u"four"_s));
    EXPECT_DOUBLE_EQ(ds.packet().number(0, 3), 4.0);
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(dialogs->shown.size(), 1);
}

TEST(NumberFormat, DisplayFormatsAsTheScreensWriteThem)
{
    // A value that rounds to zero loses its sign (-0.004 gives 0.00). "#" drops a needless zero,
    // so 0.5 gives .5, and 3 under "0.##" has no point left. A percent sign multiplies by 100.
    // Halves round away from zero: 0.125 gives 0.13 and -1234.5 gives -1,235. An empty format
    // writes the plain number.
    struct Case
    {
        double value;
        const char16_t *format;
        const char16_t *expected;
    } cases[] = {
        {12.5, u"0.00", u"12.50"},      {-0.004, u"0.00", u"0.00"}, {1234567.891, u"#,##0.00", u"1,234,567.89"},
        {0.5, u"#.##", u".5"},          {3, u"0.##", u"3"},         {0.125, u"0.0%", u"12.5%"},
        {-1234.5, u"#,##0", u"-1,235"}, {0.125, u"0.00", u"0.13"},  {7, u"", u"7"},
        {42, u"¥0.00", u"¥42.00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(grids::formatNumber(c.value, QStringView(c.format)), QString::fromUtf16(c.expected))
            << c.value << " " << QString::fromUtf16(c.format).toStdString();
}

// Cells, and the footer through formatValue, follow the display format of the columns in place at
// the time: formats given with new columns replace those of the previous ones.
TEST(NumberFormat, CellsAndFooterFollowTheColumnsCurrentFormats)
{
    DataPacket packet({{u"Price"_s, FieldType::Currency, 0}, {u"Sold"_s, FieldType::DateTime, 0}});
    const int row = packet.appendRow();
    packet.setCurrency(row, 0, *Currency::parse(u"1234.5"_s));
    // The time has seconds so that the formatted text, which leaves them out, differs from the
    // unformatted one.
    packet.setDateTime(row, 1, QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
    ClientDataSet ds;
    ds.loadPacket(std::move(packet));

    grids::DataSetModel model;
    model.setDataSet(&ds);
    // Builds the same two columns each time with other formats, so a changed text can come only
    // from the format.
    auto columns = [](const QString &price, const QString &sold) {
        QList<grids::GridColumn> list;
        list << grids::GridColumn{u"Price"_s, u"单价"_s, 70, true, {}, price, grids::FooterKind::Sum, {}};
        list << grids::GridColumn{u"Sold"_s, u"日期"_s, 70, true, {}, sold, grids::FooterKind::None, {}};
        return list;
    };
    // Three decimals make rounding visible: two places give 99.13, while as a percentage with one
    // place nothing is lost, 9912.5%.
    const QVariant total = QVariant::fromValue(*Currency::parse(u"99.125"_s));

    // In these date formats "nn" stands for minutes and "mm" for the month.
    model.setColumns(columns(u"#,##0.00"_s, u"yyyy-mm-dd hh:nn"_s));
    EXPECT_EQ(model.displayText(0, 0), u"1,234.50"_s);
    EXPECT_EQ(model.displayText(0, 1), u"2026-03-05 14:07"_s);
    EXPECT_EQ(model.formatValue(0, total), u"99.13"_s);

    // The columns are replaced without setting the dataset again, so a format remembered from the
    // earlier columns would show here: 1234.5 must now read 123450.0%.
    model.setColumns(columns(u"0.0%"_s, u"yyyy-mm-dd"_s));
    EXPECT_EQ(model.displayText(0, 0), u"123450.0%"_s);
    EXPECT_EQ(model.displayText(0, 1), u"2026-03-05"_s);
    EXPECT_EQ(model.formatValue(0, total), u"9912.5%"_s);

    // Without a format the cell shows the packet's own text, the date comes with its seconds and
    // the footer value is written by toWire.
    model.setColumns(columns(QString(), QString()));
    EXPECT_EQ(model.displayText(0, 0), ds.packet().text(0, 0));
    EXPECT_EQ(model.displayText(0, 1), u"2026-03-05 14:07:09"_s);
    EXPECT_EQ(model.formatValue(0, total), total.value<Currency>().toWire());
}

// Regression: flags showed as "True"/"False" (Boolean fields, SQLite) or "0"/"1" (the same columns
// on PostgreSQL, and flags computed in SQL) where a check box belongs.
TEST(FlagColumns, ShowAsCheckBoxesOnScreenAndAsTicksInExportsAndPrints)
{
    // SaveZT and Qty are filled with the same integers, so the only reason for them to look
    // different is the tick set on the first one's column.
    DataPacket packet({{u"P_StopUse"_s, FieldType::Boolean, 0},
                       {u"SaveZT"_s, FieldType::Integer, 0},
                       {u"M_State"_s, FieldType::String, 10},
                       {u"Qty"_s, FieldType::Integer, 0}});
    // The flag comes as a boolean, an integer and a text. Any cell of a row must give the same
    // answer: -1 counts as ticked like 1, and the texts "True" and "1" both count as yes.
    struct Case
    {
        bool boolean;
        int integer;
        const char16_t *text;
        bool ticked;
    } cases[] = {
        {true, 1, u"True", true}, {false, 0, u"False", false}, {true, -1, u"1", true}, {false, 0, u"0", false}};
    for (const Case &c : cases) {
        const int row = packet.appendRow();
        packet.setBoolean(row, 0, c.boolean);
        packet.setInteger(row, 1, c.integer);
        packet.setText(row, 2, QString::fromUtf16(c.text));
        packet.setInteger(row, 3, c.integer);
    }
    // A fifth row with an empty flag. It is appended after the cases, so the loop below does not
    // reach it and the last check reads it by itself.
    packet.setNull(packet.appendRow(), 1);
    ClientDataSet ds;
    ds.loadPacket(std::move(packet));
    grids::DataSetModel model;
    model.setDataSet(&ds);
    // Asks for a check box through tick, which the integer and text flags need. The Boolean field
    // P_StopUse gets one without it.
    auto tick = [](const QString &field) {
        grids::GridColumn c{field, field, 60, true, {}, {}, grids::FooterKind::None, {}};
        c.tick = true;
        return c;
    };
    model.setColumns({grids::GridColumn{u"P_StopUse"_s, u"是否禁用"_s, 60, true, {}, {}, grids::FooterKind::None, {}},
                      tick(u"SaveZT"_s), tick(u"M_State"_s),
                      grids::GridColumn{u"Qty"_s, u"数量"_s, 60, true, {}, {}, grids::FooterKind::None, {}}});
    for (int row = 0; row < int(std::size(cases)); ++row) {
        for (int column = 0; column < 3; ++column) {
            const QModelIndex index = model.index(row, column);
            EXPECT_EQ(index.data(Qt::CheckStateRole).value<Qt::CheckState>(),
                      cases[row].ticked ? Qt::Checked : Qt::Unchecked)
                << "row " << row << ", column " << column;
            // The display role is empty so that no text stands beside the check box; the tick sign
            // comes from displayText, the text used for exports and prints.
            EXPECT_EQ(index.data(Qt::DisplayRole).toString(), QString()) << "row " << row << ", column " << column;
            EXPECT_EQ(model.displayText(row, column), cases[row].ticked ? u"√"_s : QString())
                << "row " << row << ", column " << column;
            EXPECT_EQ(model.alignment(column), Qt::AlignCenter);
        }
        // An invalid check state means that the view draws no box, so a quantity of 1 still reads
        // as 1.
        EXPECT_FALSE(model.index(row, 3).data(Qt::CheckStateRole).isValid()) << "a number stays a number";
        EXPECT_EQ(model.displayText(row, 3), QString::number(cases[row].integer));
    }
    EXPECT_EQ(model.displayText(int(std::size(cases)), 1), QString()) << "an empty flag";
}

} // namespace
