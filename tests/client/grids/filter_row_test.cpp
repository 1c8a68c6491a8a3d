// The column filter row of DataGrid: what typing shows, how it sits with the screen's own filter,
// footers and cursor, and that its entries stay over their own columns.
#include "grid_fixture.h"
#include "grids/U_Public_grid.h"
#include "grids/filter_row.h"
#include "grids/frozen_columns.h"
#include "grids/grid_footer.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using grids::DataGrid;

namespace {

// Each test fills the filter entries, by setting their text or by key events, and then compares
// what the grid shows: the row ids, footer texts, dataset cursor and pixel positions. All start
// from the same four rows, loaded into ds and bound to a grid that form owns as its child. The
// filter row starts switched off and filterRow() is null until then, so showFilterRow() has to run
// before entry() is used. Results are read through shownIds(), which sees the effect of the
// dataset's filters and sort order together.
class FilterRowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        loadParts(ds, {{"A001", "Brake Pad", "12.50", 2, "front"},
                       {"A002", "brake disc", "80", 1, "rear"},
                       {"B010", "Oil Filter", "9.90", 10, "常用"},
                       {"C100", "机油", "45", 4, "Brake fluid"}});
        grid = new DataGrid(&form);
        grid->setObjectName(u"DBGridEh1"_s);
        grid->setColumns(partColumns());
        grid->setDataSet(&ds);
        // Gets only the form, so the grid must already be its child at this point.
        U_Public::SetDBGrid(&form);
        // The columns are 60+120+70+50+100 = 400 pixels wide, so a grid of 320 leaves something to
        // scroll sideways.
        grid->resize(320, 200);
        form.resize(320, 200);
    }

    // Events are processed after showing so that the layout has settled before a test reads
    // positions.
    void showFilterRow()
    {
        grid->setFilterRowVisible(true);
        form.show();
        QApplication::processEvents();
    }

    QLineEdit *entry(const char *field) const
    {
        return grid->filterRow()->entry(grid->columnIndex(QString::fromLatin1(field)));
    }

    // Ids are joined in row order, so a comparison checks sorting as well as filtering; no rows
    // gives an empty string.
    QString shownIds() const { return columnTexts(*grid, 0).join(u'|'); }

    QWidget form;
    ClientDataSet ds;
    DataGrid *grid = nullptr;
};

TEST_F(FilterRowTest, TypedTextsNarrowToRowsContainingThemAsShown)
{
    showFilterRow();
    struct Case
    {
        const char *name;
        const char *price;
        const char *note;
        const char *shown;
    };
    // For "0.0" only 80.00 matches: 45.00 has a 5 before the point, and 12.50 and 9.90 have
    // another digit than 0 after it.
    const Case cases[] = {
        {"", "", "", "A001|A002|B010|C100"},
        {"brake", "", "", "A001|A002"}, // a part of the text, in any case
        {"BRAKE P", "", "", "A001"},    // blanks are part of the text
        {"机", "", "", "C100"},         // Chinese
        {"", "0.0", "", "A002"},        // the text as shown: "80.00" under the format "0.00"
        {"brake", "", "rear", "A002"},  // two columns together
        {"brake", "", "fluid", ""},     // nothing passes both
        {"zzz", "", "", ""},
        {"", "", "", "A001|A002|B010|C100"}, // cleared again
    };
    for (const Case &c : cases) {
        // No events are processed between setting the texts and comparing, so filtering has to
        // happen as part of the text change itself. Each case overwrites all three entries, which
        // keeps the previous case's texts from leaking in.
        entry("P_Name")->setText(QString::fromUtf8(c.name));
        entry("Price")->setText(QString::fromUtf8(c.price));
        entry("Note")->setText(QString::fromUtf8(c.note));
        EXPECT_EQ(shownIds(), QString::fromUtf8(c.shown)) << c.name << " / " << c.price << " / " << c.note;
        // The dataset's own count must shrink too, which shows that the rows are filtered in the
        // dataset and not merely hidden by the view.
        EXPECT_EQ(ds.RecordCount(), grid->dataSetModel()->rowCount());
    }
    EXPECT_FALSE(ds.gridFiltered()) << "no filter left once every entry is empty";
}

TEST_F(FilterRowTest, FootersAndCursorFollowTheShownRows)
{
    showFilterRow();
    // The cursor is put on a row that passes "brake" but not "oil", so the two filters below test
    // both outcomes: staying and moving.
    ASSERT_TRUE(ds.Locate({u"P_ID"_s}, {u"A002"_s}));
    entry("P_Name")->setText(u"brake"_s);
    // A001 and A002 remain: 2 rows, 12.50 + 80 = 92.50 for the price and 2 + 1 = 3 for the
    // quantity.
    EXPECT_EQ(grid->footer()->text(1), u"2"_s);
    EXPECT_EQ(grid->footer()->text(2), u"92.50"_s);
    EXPECT_EQ(grid->footer()->text(3), u"3"_s);
    EXPECT_EQ(ds.FieldByName(u"P_ID").asString(), u"A002"_s) << "the current row is still shown and stays current";
    // RecNo() counts shown rows from 1 and the view counts from 0: A002 is record 2 in row 1.
    EXPECT_EQ(grid->currentIndex().row(), ds.RecNo() - 1);

    entry("P_Name")->setText(u"oil"_s);
    EXPECT_EQ(ds.FieldByName(u"P_ID").asString(), u"B010"_s) << "the cursor goes to a shown row";
    EXPECT_EQ(grid->footer()->text(2), u"9.90"_s);

    entry("P_Name")->clear();
    // All four rows count again: 12.50 + 80 + 9.90 + 45 = 147.40.
    EXPECT_EQ(grid->footer()->text(1), u"4"_s);
    EXPECT_EQ(grid->footer()->text(2), u"147.40"_s);
}

TEST_F(FilterRowTest, ScreensOwnFilterAndTheGridFilterHoldTogether)
{
    showFilterRow();
    // Field 3 is Qty, with 2, 1, 10 and 4 in the rows, so this filter alone drops only A002.
    const auto atLeastTwo = [](const DataPacket &packet, int row) { return packet.number(row, 3) >= 2; };
    ds.setFilter(atLeastTwo);
    entry("Note")->setText(u"r"_s); // front, rear, Brake fluid
    EXPECT_EQ(shownIds(), u"A001|C100"_s);

    // The screen changing its filter keeps the grid's, and the other way round.
    ds.setFilter(nullptr);
    EXPECT_EQ(shownIds(), u"A001|A002|C100"_s);
    ds.setFilter(atLeastTwo);
    entry("Note")->clear();
    EXPECT_EQ(shownIds(), u"A001|B010|C100"_s);
    EXPECT_TRUE(ds.filtered());

    // Sorting by a title keeps both.
    entry("Note")->setText(u"r"_s);
    grid->sortByTitle(0);
    // The first sort by a title is descending, hence C100 before A001. A002 still fails the
    // quantity filter and B010, whose note has no r, the grid's.
    EXPECT_EQ(shownIds(), u"C100|A001"_s);
}

TEST_F(FilterRowTest, EntriesStayOverTheirColumnsWhenMovedHiddenScrolledOrFrozen)
{
    showFilterRow();
    const auto expectAligned = [this](const char *where) {
        const QHeaderView *header = grid->horizontalHeader();
        // Section positions count from the viewport's left edge, while the entries are measured in
        // the grid's coordinates, so the viewport's offset is added.
        const int left = grid->viewport()->mapTo(grid, QPoint(0, 0)).x();
        for (int column = 0; column < grid->columns().size(); ++column) {
            const QLineEdit *edit = grid->filterRow()->entry(column);
            if (grid->isColumnHidden(column)) {
                EXPECT_FALSE(edit->isVisible()) << where << " column " << column;
                continue;
            }
            // A frozen column does not move with the scroll bar, so its place comes from the
            // frozen part; the grid's header would give the scrolled position.
            const bool frozen = grid->frozenPart() && grid->frozenPart()->contains(column);
            const int x = frozen ? grid->frozenPart()->columnPosition(column) : header->sectionViewportPosition(column);
            EXPECT_EQ(edit->mapTo(grid, QPoint(0, 0)).x(), left + x) << where << " column " << column;
            EXPECT_EQ(edit->width(), header->sectionSize(column)) << where << " column " << column;
        }
        // Between the titles and the rows.
        const QRect strip = grid->filterRow()->geometry();
        // QRect::bottom() is the last row of pixels inside the rectangle, so the neighbour below
        // starts at bottom() + 1.
        EXPECT_EQ(strip.top(), header->geometry().bottom() + 1) << where;
        EXPECT_EQ(grid->viewport()->geometry().top(), strip.bottom() + 1) << where;
        EXPECT_EQ(grid->verticalHeader()->geometry().top(), grid->viewport()->geometry().top()) << where;
    };
    expectAligned("as defined");

    // Moving changes only the visual order. Column numbers stay as defined, so entry(3) is still
    // Qty afterwards.
    grid->horizontalHeader()->moveSection(3, 0); // Qty first
    grid->setColumnVisible(1, false);            // P_Name hidden
    grid->setColumnWidth(2, 90);
    QApplication::processEvents();
    expectAligned("moved, hidden and widened");

    // The moved column's entry still filters its own column; the hidden one's text takes no part.
    grid->filterRow()->entry(3)->setText(u"10"_s);
    EXPECT_EQ(shownIds(), u"B010"_s);
    grid->filterRow()->entry(3)->clear();
    grid->filterRow()->entry(1)->setText(u"zzz"_s);
    EXPECT_EQ(shownIds(), u"A001|A002|B010|C100"_s);
    grid->setColumnVisible(1, true);
    EXPECT_EQ(shownIds(), u""_s) << "shown again, its text applies";
    grid->filterRow()->entry(1)->clear();

    // P_Name is visible again by now, which makes the columns 60+120+90+50+100 = 420 pixels wide;
    // without it they would take only 300.
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    ASSERT_GT(grid->horizontalScrollBar()->value(), 0);
    expectAligned("scrolled");

    // Qty was moved to the front, so column 3 is the one that freezes, not column 0.
    grid->setFrozenColumns(1);
    QApplication::processEvents();
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    expectAligned("frozen and scrolled");
    const QTableView *frozen = grid->frozenPart()->view();
    EXPECT_EQ(frozen->viewport()->mapTo(grid, QPoint(0, 0)).y(), grid->viewport()->geometry().top())
        << "frozen rows line up with the grid's below the filter row";
}

TEST_F(FilterRowTest, OffByDefaultAndTurningItOffShowsEveryRowAgain)
{
    form.show();
    QApplication::processEvents();
    EXPECT_FALSE(grid->filterRowVisible());
    EXPECT_EQ(grid->filterRow(), nullptr);
    // The entries are not created in advance: a grid without the filter row holds no line edit at
    // all.
    EXPECT_EQ(grid->findChildren<QLineEdit *>().size(), 0);
    const int rowsTop = grid->viewport()->geometry().top();
    EXPECT_EQ(rowsTop, grid->horizontalHeader()->geometry().bottom() + 1);

    showFilterRow();
    EXPECT_EQ(grid->viewport()->geometry().top(), rowsTop + grid->filterRowHeight());
    entry("P_ID")->setText(u"a"_s);
    EXPECT_EQ(shownIds(), u"A001|A002"_s);
    // The entry still holds "a" here, so switching off must itself remove the filter from the
    // dataset.
    grid->setFilterRowVisible(false);
    QApplication::processEvents();
    EXPECT_EQ(shownIds(), u"A001|A002|B010|C100"_s);
    EXPECT_FALSE(ds.gridFiltered());
    EXPECT_EQ(grid->viewport()->geometry().top(), rowsTop);
}

TEST_F(FilterRowTest, EscClearsAnEntryAndNewRowsEmptyTheEntries)
{
    showFilterRow();
    entry("P_Name")->setFocus();
    QTest::keyClicks(entry("P_Name"), u"Oil"_s);
    EXPECT_EQ(shownIds(), u"B010"_s);
    QTest::keyClick(entry("P_Name"), Qt::Key_Escape);
    EXPECT_EQ(entry("P_Name")->text(), QString());
    EXPECT_EQ(shownIds(), u"A001|A002|B010|C100"_s);

    // A new load drops the grid filter with the screen's; the entries must not claim otherwise.
    entry("P_Name")->setText(u"brake"_s);
    // X1 would pass a leftover "brake" filter, so X2 is the row that proves the filter is gone.
    loadParts(ds, {{"X1", "brake shoe", "1", 1, ""}, {"X2", "wiper", "2", 1, ""}});
    EXPECT_EQ(entry("P_Name")->text(), QString());
    EXPECT_EQ(shownIds(), u"X1|X2"_s);
}

} // namespace
