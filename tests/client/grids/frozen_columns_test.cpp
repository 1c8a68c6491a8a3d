// Frozen leading columns of a DataGrid: what stays in view while scrolling, and how the frozen part
// and the scrolling part share the cursor, the selection, sorting, hidden columns and editing.
#include "grid_fixture.h"
#include "grids/U_Public_grid.h"
#include "grids/frozen_columns.h"
#include "grids/grid_footer.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using grids::DataGrid;

namespace {

// The tests freeze leading columns of a 40-row grid and then act on one part, by mouse, keys or
// scroll bar, and read the effect back from the other part or the dataset. The frozen part shows
// its columns in a table view of its own, which shares the grid's selection model and keeps its
// scrolling, sorting and widths in step. freeze() must come before frozenView(), because
// frozenPart() is null while no column is frozen. form owns the grid as its child widget, so the
// fixture never deletes it.
class FrozenColumnsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Enough rows to scroll down; columns 60+120+70+50+100 pixels wide, more than the grid shows.
        DataPacket packet({{u"P_ID"_s, FieldType::String, 20},
                           {u"P_Name"_s, FieldType::String, 50},
                           {u"Price"_s, FieldType::Currency, 0},
                           {u"Qty"_s, FieldType::Float, 0},
                           {u"Note"_s, FieldType::Memo, 0}});
        for (int r = 0; r < rowCount; ++r) {
            const int row = packet.appendRow();
            // Ids run against the load order: row 0 is P40 and row 39 is P01. Padding to two
            // digits makes text order agree with number order; unpadded, P9 would sort after P10.
            packet.setText(row, 0, u"P"_s + QString::number(rowCount - r).rightJustified(2, u'0'));
            packet.setText(row, 1, u"配件%1"_s.arg(r));
            packet.setCurrency(row, 2, *Currency::parse(QString::number(r + 1)));
            packet.setNumber(row, 3, r);
            packet.setText(row, 4, u"备注%1"_s.arg(r));
        }
        ds.loadPacket(std::move(packet));
        grid = new DataGrid(&form);
        grid->setObjectName(u"DBGridEh1"_s);
        grid->setColumns(partColumns());
        grid->setDataSet(&ds);
        U_Public::SetDBGrid(&form);
        grid->resize(300, 200);
        form.resize(300, 200);
    }

    // Shows the form and processes events so that both views have their final geometry when a test
    // measures them.
    void freeze(int n)
    {
        grid->setFrozenColumns(n);
        form.show();
        QApplication::processEvents();
    }

    QTableView *frozenView() const { return grid->frozenPart()->view(); }

    // Uses the bar's current maximum, so it must be called after the columns and the freezing are
    // in place.
    void scrollFullyRight()
    {
        QScrollBar *bar = grid->horizontalScrollBar();
        bar->setValue(bar->maximum());
        QApplication::processEvents();
    }

    // The pixels of the grid's left part as wide as the frozen columns, titles to footer.
    QImage frozenArea()
    {
        // The area starts at the grid's top edge to take in the titles. The + 1 includes the
        // footer's last pixel row, since bottom() lies inside the rectangle.
        const QRect vp = grid->viewport()->geometry();
        const QRect area(vp.left(), 0, grid->frozenPart()->width(), grid->footer()->geometry().bottom() + 1);
        return grid->grab(area).toImage();
    }

    static constexpr int rowCount = 40;
    QWidget form;
    ClientDataSet ds;
    DataGrid *grid = nullptr;
};

TEST_F(FrozenColumnsTest, FrozenPartStaysInViewWhileTheRestScrolls)
{
    QList<grids::GridColumn> columns = partColumns();
    columns[0].title = u"配件|编号"_s; // two title rows
    columns[1].title = u"配件|名称"_s;
    grid->setColumns(columns);
    freeze(2);
    // Without room to scroll, the image comparison further down would pass without proving
    // anything.
    ASSERT_GT(grid->horizontalScrollBar()->maximum(), 0);

    QTableView *frozen = frozenView();
    EXPECT_EQ(grid->frozenPart()->columns(), (QList<int>{0, 1}));
    // Columns 0 and 1 are 60 and 120 pixels wide.
    EXPECT_EQ(grid->frozenPart()->width(), 180);
    // Beside the row indicator, over both title rows and every shown row, not over the footer.
    EXPECT_EQ(frozen->geometry().left(), grid->viewport()->geometry().left());
    EXPECT_GT(grid->verticalHeader()->width(), 0);
    EXPECT_EQ(frozen->horizontalHeader()->height(), grid->horizontalHeader()->height());
    EXPECT_EQ(frozen->geometry().bottom(), grid->viewport()->geometry().bottom());
    // The frozen view knows every column of the model; the ones that are not frozen are hidden in
    // it.
    EXPECT_TRUE(frozen->isColumnHidden(2) && frozen->isColumnHidden(4));

    const QImage before = frozenArea();
    scrollFullyRight();
    EXPECT_LT(grid->columnViewportPosition(0), 0) << "the grid itself scrolled";
    EXPECT_EQ(frozen->columnViewportPosition(0), 0);
    EXPECT_EQ(frozenArea(), before) << "titles, cells and footer of the frozen columns did not move";

    // Rows scroll together.
    grid->verticalScrollBar()->setValue(10);
    // The rows are scrolled once from each side, to 10 through the grid and to 4 through the
    // frozen view, as either bar has to drive the other.
    EXPECT_EQ(frozen->verticalScrollBar()->value(), 10);
    frozen->verticalScrollBar()->setValue(4);
    EXPECT_EQ(grid->verticalScrollBar()->value(), 4);
    EXPECT_EQ(frozen->rowViewportPosition(12), grid->rowViewportPosition(12));

    // Widening a frozen column from its own title widens the grid's column and the frozen part.
    frozen->horizontalHeader()->resizeSection(1, 140);
    EXPECT_EQ(grid->columnWidth(1), 140);
    // 60 + 140, the frozen part growing with its column.
    EXPECT_EQ(frozen->width(), 200);
}

TEST_F(FrozenColumnsTest, CursorMovesKeepTheCurrentCellOutFromUnderTheFrozenPart)
{
    freeze(2);
    grid->setFocus();
    // Starts in the last frozen column and scrolls away, so that column 2 lies hidden under the
    // frozen part when the Right key moves the cursor there.
    grid->setCurrentIndex(grid->model()->index(0, 1));
    scrollFullyRight();

    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->currentIndex().column(), 2);
    // Column 2 begins at 60 + 120 = 180 pixels, exactly the frozen width, so the grid has to
    // scroll all the way back to show it here.
    EXPECT_EQ(grid->columnViewportPosition(2), grid->frozenPart()->width()) << "shown whole beside the frozen part";

    QTest::keyClick(grid, Qt::Key_Left);
    EXPECT_EQ(grid->currentIndex().column(), 1);
    // The last column is wider than the room beside the frozen part: its start is shown.
    QTest::keyClick(grid, Qt::Key_End);
    EXPECT_EQ(grid->currentIndex().column(), 4);
    // Column 4 begins at 60+120+70+50 = 300 pixels; standing at 180 means the grid has scrolled by
    // 120.
    EXPECT_EQ(grid->columnViewportPosition(4), grid->frozenPart()->width());
    const int sideways = grid->horizontalScrollBar()->value();
    EXPECT_GT(sideways, 0);
    QTest::keyClick(grid, Qt::Key_Home);
    EXPECT_EQ(grid->currentIndex().column(), 0);
    EXPECT_EQ(grid->horizontalScrollBar()->value(), sideways) << "a frozen column is in view wherever the grid stands";
}

TEST_F(FrozenColumnsTest, BothPartsShareTheCurrentCellAndTheSelection)
{
    freeze(2);
    QTableView *frozen = frozenView();
    // One selection model for both views is what makes the current cell and the selection common
    // to them without any copying.
    EXPECT_EQ(frozen->selectionModel(), grid->selectionModel());

    const QModelIndex cell = grid->model()->index(5, 1);
    // The position comes from the frozen view's own visualRect(), because the grid may have the
    // same cell scrolled elsewhere.
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, frozen->visualRect(cell).center());
    EXPECT_EQ(grid->currentIndex(), cell);
    EXPECT_EQ(ds.RecNo(), 6) << "the dataset's cursor follows a click in the frozen part";
    EXPECT_TRUE(grid->hasFocus()) << "keys go on to the grid";
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(5, {})) << "the whole row, as the grid selects";

    // Column 3 is hidden in the frozen view but may still be its current cell. The row shows as
    // selected there because the grid selects whole rows, cell (7, 0) included.
    grid->setCurrentIndex(grid->model()->index(7, 3));
    EXPECT_EQ(frozen->currentIndex(), grid->model()->index(7, 3));
    EXPECT_TRUE(frozen->selectionModel()->isSelected(grid->model()->index(7, 0)));
    ds.setRecNo(9);
    // Record 9 is row 8, as records count from 1.
    EXPECT_EQ(frozen->currentIndex().row(), 8);
}

TEST_F(FrozenColumnsTest, ClicksAndMenusInTheFrozenPartReachTheGridsListeners)
{
    freeze(2);
    QTableView *frozen = frozenView();
    QList<QModelIndex> clicked, doubleClicked;
    QList<QPoint> menus;
    // The listeners are connected to the grid alone, as a screen would do, so whatever they
    // receive from the frozen view has been passed on by the grid.
    QObject::connect(grid, &QAbstractItemView::clicked, [&](const QModelIndex &i) { clicked << i; });
    QObject::connect(grid, &QAbstractItemView::doubleClicked, [&](const QModelIndex &i) { doubleClicked << i; });
    // Set after freezing, so the frozen part has to go by the grid's policy at the time of the
    // event.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, [&](const QPoint &at) { menus << at; });

    const QModelIndex cell = grid->model()->index(4, 0);
    const QPoint at = frozen->visualRect(cell).center();
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(frozen->viewport(), Qt::LeftButton, {}, at);
    // Only the first click is compared, because the presses and releases of a double click can
    // report clicks too. The double click itself must arrive exactly once. value(0) gives an
    // invalid index, and so a plain failure, if nothing arrived.
    EXPECT_EQ(clicked.value(0), cell);
    EXPECT_EQ(doubleClicked, (QList<QModelIndex>{cell}));

    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, frozen->viewport()->mapToGlobal(at));
    QApplication::sendEvent(frozen->viewport(), &rightClick);
    // Stops the test here if no menu was requested, since menus[0] is read next.
    ASSERT_EQ(menus.size(), 1);
    // In the grid's cell coordinates, as for a right click on the grid's own cells: the screens pop
    // the menu up at viewport()->mapToGlobal(at).
    EXPECT_EQ(grid->viewport()->mapToGlobal(menus[0]), frozen->viewport()->mapToGlobal(at));
    EXPECT_EQ(grid->indexAt(menus[0]).row(), 4);
}

TEST_F(FrozenColumnsTest, ClickOnAFrozenTitleSortsTheDataSet)
{
    freeze(2);
    QHeaderView *titles = frozenView()->horizontalHeader();
    const QPoint idTitle(titles->sectionViewportPosition(0) + 10, titles->height() / 2);

    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, idTitle);
    EXPECT_EQ(ds.indexName(), u"px"_s);
    // The rows were loaded with P40 first already, so it is the index name and the marker that
    // show that this click sorted; the next click visibly reverses the rows.
    EXPECT_EQ(columnTexts(*grid, 0).first(), u"P40"_s);
    EXPECT_EQ(grid->sortMarker(0), grids::SortMarker::Down);
    EXPECT_TRUE(titles->isSortIndicatorShown());
    EXPECT_EQ(titles->sortIndicatorSection(), 0);

    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, idTitle);
    EXPECT_EQ(columnTexts(*grid, 0).first(), u"P01"_s);
    EXPECT_EQ(grid->sortMarker(0), grids::SortMarker::Up);
    EXPECT_EQ(titles->sortIndicatorOrder(), grid->horizontalHeader()->sortIndicatorOrder());

    // A title of the scrolling part moves the marker off the frozen titles.
    grid->sortByTitle(3);
    // Column 3 is hidden in the frozen view, so none of the frozen titles shows the indicator now.
    EXPECT_EQ(titles->sortIndicatorSection(), 3);
}

TEST_F(FrozenColumnsTest, FrozenColumnsAreTheFirstShownOnes)
{
    freeze(2);
    grids::FrozenColumns *part = grid->frozenPart();

    grid->setColumnVisible(0, false);
    EXPECT_EQ(part->columns(), (QList<int>{1, 2})) << "a hidden column leaves the next one frozen";
    // Hiding P_Name's neighbour P_ID brings Price in: 120 + 70 = 190.
    EXPECT_EQ(part->width(), 190);
    EXPECT_TRUE(part->view()->isColumnHidden(0));
    grid->setColumnVisible(0, true);
    EXPECT_EQ(part->columns(), (QList<int>{0, 1}));

    // Moving a column in front freezes it in its shown place.
    grid->horizontalHeader()->moveSection(3, 0);
    // The list follows the shown order and not the column numbers. Still only two columns are
    // frozen, so P_Name goes back to the scrolling part.
    EXPECT_EQ(part->columns(), (QList<int>{3, 0}));
    EXPECT_EQ(part->view()->horizontalHeader()->visualIndex(3), 0);

    // New columns, as a report rebuilding its columns: the frozen part follows them.
    QList<grids::GridColumn> fewer = partColumns().mid(1, 3);
    grid->setColumns(fewer);
    EXPECT_EQ(part->columns(), (QList<int>{0, 1}));
    EXPECT_EQ(part->width(), 190);
    grid->setFrozenColumns(5);
    // The part is fetched from the grid again here instead of using the pointer taken before the
    // count changed.
    EXPECT_EQ(grid->frozenPart()->columns(), (QList<int>{0, 1, 2})) << "not more than there are";
}

TEST_F(FrozenColumnsTest, EditingAFrozenCellWritesTheDataSet)
{
    // SetUp has already run SetDBGrid() with the former Tag, so it is run again after the change.
    grid->Tag = 1;
    U_Public::SetDBGrid(&form);
    freeze(2);
    scrollFullyRight();
    grid->setFocus();
    // Column 1 is scrolled out of the grid's own view here, so an editor opened there could not be
    // seen.
    grid->setCurrentIndex(grid->model()->index(2, 1));

    QTest::keyClick(grid, Qt::Key_F2);
    auto *editor = frozenView()->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr) << "the frozen cell is edited where it is shown";
    // There must be one editor only; a second one in the grid's viewport would lie under the
    // frozen part.
    EXPECT_TRUE(grid->viewport()->findChildren<QLineEdit *>().isEmpty());
    // The typed text has to replace the cell's old text, not be added to it.
    editor->selectAll();
    QTest::keyClicks(editor, u"NGK-7"_s);
    // Tab both commits the text and moves on, so the dataset is written without a separate step.
    QTest::keyClick(editor, Qt::Key_Tab);

    // Row 2 is record 3.
    ds.setRecNo(3);
    EXPECT_EQ(ds.FieldByName(u"P_Name").asString(), u"NGK-7"_s);
    // Tab goes on to the next cell, in the scrolling part, and edits it there.
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(2, 2));
    EXPECT_EQ(grid->viewport()->findChildren<QLineEdit *>().size(), 1);
    EXPECT_GE(grid->columnViewportPosition(2), grid->frozenPart()->width());
}

TEST_F(FrozenColumnsTest, FrozenPartTakesTheLookGivenToTheGridAfterwards)
{
    // The fixture's grid is set up before it is frozen; this one is frozen first, so the set-up
    // has to reach a frozen view that already exists.
    auto *late = new DataGrid(&form);
    late->setColumns(partColumns());
    late->setDataSet(&ds);
    late->setFrozenColumns(2);
    U_Public::SetDBGrid(&form); // as the screens do: their grids first, then the common set-up
    form.show();
    QApplication::processEvents();

    QTableView *frozen = late->frozenPart()->view();
    EXPECT_EQ(frozen->viewport()->palette().color(QPalette::Base), QColor(0xE7, 0xF5, 0xFB));
    EXPECT_EQ(frozen->rowViewportPosition(5), late->rowViewportPosition(5)) << "rows line up";
    EXPECT_EQ(frozen->horizontalHeader()->height(), late->horizontalHeader()->height());
    const QModelIndex cell = late->model()->index(3, 0);
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, frozen->visualRect(cell).center());
    EXPECT_TRUE(late->selectionModel()->isRowSelected(3, {})) << "a click selects as the grid was set up to";
}

TEST_F(FrozenColumnsTest, NoneFrozenLeavesThePlainGrid)
{
    // Remembered because freezing may switch the way the grid scrolls, and unfreezing has to put
    // it back.
    const auto scrollMode = grid->horizontalScrollMode();
    EXPECT_EQ(grid->frozenColumns(), 0);
    EXPECT_EQ(grid->frozenPart(), nullptr);
    EXPECT_TRUE(grid->findChildren<QTableView *>().isEmpty());

    freeze(3);
    EXPECT_EQ(grid->frozenColumns(), 3);
    grid->setFrozenColumns(0);
    EXPECT_EQ(grid->frozenPart(), nullptr);
    // No events are processed after setFrozenColumns(0), so the view must be gone at once and not
    // through a deferred delete.
    EXPECT_TRUE(grid->findChildren<QTableView *>().isEmpty());
    EXPECT_EQ(grid->horizontalScrollMode(), scrollMode);
}

} // namespace
