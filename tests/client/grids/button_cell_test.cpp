// A button column of a DataGrid: a click, Space or Enter on its cell makes that row the current line
// and runs the column's action once; other cells, other mouse buttons and a sorted grid keep to it.
#include "grid_fixture.h"
#include "grids/U_Public_grid.h"
#include "grids/grid_cells.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using grids::DataGrid;

namespace {

class ButtonCellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        loadParts(
            ds,
            {{"A2", "机油滤清器", "12.5", 3, "x"}, {"A1", "刹车片", "0.1", 1.5, "z"}, {"B7", "火花塞", "8", 2, "y"}});
        QList<grids::GridColumn> columns = partColumns();
        columns << grids::GridColumn{u"P_ID"_s, u"删除"_s, 50};
        grid = new DataGrid(&form);
        grid->Tag = 1;
        grid->setColumns(columns);
        grid->setDataSet(&ds);
        U_Public::SetDBGrid(&form);
        buttonColumn = columns.size() - 1;
        grids::useButtonColumn(grid, u"删除"_s, [this] { pressedOn << ds.FieldByName(u"P_ID").asString(); });
        form.resize(700, 200);
        grid->resize(680, 180);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    QPoint centre(int row, int column) { return grid->visualRect(grid->dataSetModel()->index(row, column)).center(); }
    void click(int row, int column, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(grid->viewport(), button, Qt::NoModifier, centre(row, column));
    }

    QWidget form;
    ClientDataSet ds;
    DataGrid *grid = nullptr;
    int buttonColumn = 0;
    QStringList pressedOn; // the current line's part each time the action ran
};

TEST_F(ButtonCellTest, aClickRunsTheActionOnTheClickedRowAndNothingElseDoes)
{
    click(2, buttonColumn);
    EXPECT_EQ(pressedOn, QStringList{u"B7"_s});
    EXPECT_EQ(ds.RecNo(), 3);

    click(0, 1);
    click(1, buttonColumn, Qt::RightButton);
    EXPECT_EQ(pressedOn, QStringList{u"B7"_s}) << "another column or the right button is no press";

    // Sorted by part number, the second row shown is A2 whatever its place in the loaded packet.
    grid->sortByTitle(0);
    click(1, buttonColumn);
    EXPECT_EQ(pressedOn, (QStringList{u"B7"_s, u"A2"_s}));
}

TEST_F(ButtonCellTest, spaceAndEnterOnTheCurrentButtonCellPressItWhileEnterElsewhereMovesOn)
{
    grid->setFocus();
    grid->setCurrentIndex(grid->dataSetModel()->index(1, buttonColumn));
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(grid, key);
    }
    EXPECT_EQ(pressedOn, (QStringList{u"A1"_s, u"A1"_s, u"A1"_s}));

    grid->setCurrentIndex(grid->dataSetModel()->index(0, 0));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().column(), 1);
    EXPECT_EQ(pressedOn.size(), 3);
}

// A double click on "删除" ran the delete twice and then the grid's double-click routine (which
// edits the line on the bill screens).
TEST_F(ButtonCellTest, aDoubleClickPressesOnceAndIsNotTheGridsDoubleClick)
{
    QSignalSpy doubleClicks(grid, &QAbstractItemView::doubleClicked);
    const QPointF at = centre(0, buttonColumn);
    // What the window system delivers for a double click.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                    QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &event);
    }
    EXPECT_EQ(pressedOn, QStringList{u"A2"_s});
    EXPECT_EQ(doubleClicks.count(), 0);

    click(0, buttonColumn);
    EXPECT_EQ(pressedOn.size(), 2) << "the next click is a press again";
}

} // namespace
