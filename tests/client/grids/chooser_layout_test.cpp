// The column chooser (right, choice, cancel) and grid layouts kept in Grid.ini.
#include "base/U_Public.h"
#include "grid_fixture.h"
#include "grids/TF_SeTtitle.h"
#include "grids/U_Public_grid.h"
#include "grids/grid_layout.h"

#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using grids::DataGrid;

namespace {

// Binds a one-row ClientDataSet to a grid with the five part columns: 编号, 名称, 单价, 数量 and 备注,
// numbered 0 to 4. The tests set the right in Qx[7] and then call SeTtitle, while the scoped
// dialogs record or answer what it opens.
class ChooserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        loadParts(ds, {{"A1", "刹车片", "1", 1, ""}});
        grid.setColumns(partColumns());
        grid.setDataSet(&ds);
        U_Public::U_Name = u"张三"_s;
    }
    // U_Name and Qx are static, so values left here would reach tests that run later in the same
    // process.
    void TearDown() override
    {
        U_Public::U_Name.clear();
        U_Public::Qx[7].clear();
    }

    ClientDataSet ds;
    DataGrid grid;
    ScopedGridDialogs dialogs;
};

TEST_F(ChooserTest, DeniedRightShowsTheNoticeAndNothingElse)
{
    // This differs from the string in the next test only in its last character: 0 refuses the
    // chooser and 1 opens it.
    U_Public::Qx[7] = u"111111110"_s;
    U_Public::SeTtitle(&grid);
    EXPECT_EQ(dialogs->executed, QStringList{u"TF_Popedom"_s});
}

TEST_F(ChooserTest, OkAppliesTheTicksInColumnOrderAndCancelChangesNothing)
{
    U_Public::Qx[7] = u"111111111"_s;
    // moveSection takes positions on screen. Column 4 keeps its number and is merely shown first,
    // which is why the checks below still ask for column 4.
    grid.horizontalHeader()->moveSection(4, 0); // 备注 shown first
    grid.setColumnVisible(1, false);

    QStringList offered;
    // The handler must be queued before SeTtitle is called, since it acts on the chooser while
    // that call is running.
    dialogs->handlers.push_back([&](QDialog &d) {
        auto &chooser = static_cast<TF_SeTtitle &>(d);
        for (int i = 0; i < chooser.CheckListBox1->count(); ++i)
            offered << chooser.CheckListBox1->item(i)->text() + (chooser.isChecked(i) ? u"+"_s : u"-"_s);
        // Items stand in shown order, so item 0 is column 4 and item 2 is the hidden column 1.
        chooser.CheckListBox1->item(0)->setCheckState(Qt::Unchecked); // 备注
        chooser.CheckListBox1->item(2)->setCheckState(Qt::Checked);   // 名称
        chooser.SpeedButton1->click();
    });
    U_Public::SeTtitle(&grid);
    EXPECT_EQ(offered, (QStringList{u"备注+"_s, u"编号+"_s, u"名称-"_s, u"单价+"_s, u"数量+"_s}));
    EXPECT_FALSE(grid.columnVisible(4));
    EXPECT_TRUE(grid.columnVisible(1));

    // Unticks all the columns and then cancels; the visibility left by the first round must come
    // through unchanged.
    dialogs->handlers.push_back([](QDialog &d) {
        auto &chooser = static_cast<TF_SeTtitle &>(d);
        for (int i = 0; i < chooser.CheckListBox1->count(); ++i)
            chooser.CheckListBox1->item(i)->setCheckState(Qt::Unchecked);
        chooser.SpeedButton2->click();
    });
    U_Public::SeTtitle(&grid);
    EXPECT_TRUE(grid.columnVisible(0));
    EXPECT_TRUE(grid.columnVisible(1));
    EXPECT_FALSE(grid.columnVisible(4));
}

// Points the settings at a new temporary directory for each test, so no layout saved elsewhere can
// be restored here.
class LayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.isValid());
        core::setSettingsDir(settings.path());
    }
    // The screen becomes the parent and deletes the grid with itself. The object names of screen
    // and grid tie a saved layout to its grid, so both have to match when reopening.
    static DataGrid *addGrid(QWidget &screen, const QString &name)
    {
        auto *grid = new DataGrid(&screen);
        grid->setObjectName(name);
        grid->setColumns(partColumns());
        return grid;
    }
    QTemporaryDir settings;
};

TEST_F(LayoutTest, WidthsOrderAndVisibilitySurviveClosingAndOpening)
{
    {
        // This screen and its grids are destroyed at the end of the block, so what the second
        // screen shows can come only from the saved layout.
        QWidget screen;
        screen.setObjectName(u"F_Part"_s);
        DataGrid *first = addGrid(screen, u"DBGridEh1"_s);
        DataGrid *second = addGrid(screen, u"DBGridEh2"_s);
        first->setColumnWidth(1, 211);
        first->horizontalHeader()->moveSection(3, 0);
        // The width is set before the column is hidden. Qt reports 0 for a hidden section, so
        // saving has to use the remembered 144.
        first->setColumnWidth(4, 144);
        first->setColumnVisible(4, false);
        second->setColumnWidth(0, 33);
        ASSERT_TRUE(grids::saveGridLayouts(screen));
    }
    QWidget screen;
    screen.setObjectName(u"F_Part"_s);
    DataGrid *first = addGrid(screen, u"DBGridEh1"_s);
    DataGrid *second = addGrid(screen, u"DBGridEh2"_s);
    grids::restoreGridLayouts(screen);
    EXPECT_EQ(first->columnWidth(1), 211);
    // Moving position 3 to the front of 0, 1, 2, 3, 4 gives 3, 0, 1, 2, 4.
    EXPECT_EQ(first->columnsInOrder(false), (QList<int>{3, 0, 1, 2, 4}));
    EXPECT_FALSE(first->columnVisible(4));
    EXPECT_EQ(first->layoutWidth(4), 144) << "a hidden column keeps its width";
    first->setColumnVisible(4, true);
    EXPECT_EQ(first->columnWidth(4), 144);
    EXPECT_EQ(second->columnWidth(0), 33);
    EXPECT_EQ(second->columnsInOrder(false), (QList<int>{0, 1, 2, 3, 4}));

    // Another screen's section is its own.
    QWidget other;
    other.setObjectName(u"F_S_XS"_s);
    DataGrid *unrelated = addGrid(other, u"DBGridEh1"_s);
    grids::restoreGridLayouts(other);
    // F_Part has a grid of the same name with width 211 here; the column staying at 120 shows that
    // the screen's name counts too.
    EXPECT_EQ(unrelated->columnWidth(1), 120);
}

TEST_F(LayoutTest, DamagedOrStaleEntriesAreSkipped)
{
    QWidget screen;
    DataGrid *grid = addGrid(screen, u"DBGridEh1"_s);
    // An entry reads field:width:visible. GONE names no column, abc and the empty width are no
    // numbers, 99999 is out of range and junk has no parts. Only Note and P_ID can be applied, and
    // their order in the text puts columns 4 and 0 first.
    grids::applyLayoutText(*grid, u"GONE:50:1|Qty:abc:1|Price:99999:0|P_Name::1|Note:40:0|junk|P_ID:70:1"_s);
    EXPECT_EQ(grid->columnWidth(3), 50); // unreadable width: untouched
    EXPECT_TRUE(grid->columnVisible(2)); // absurd width: entry skipped
    EXPECT_EQ(grid->layoutWidth(4), 40);
    EXPECT_FALSE(grid->columnVisible(4));
    EXPECT_EQ(grid->columnsInOrder(false).mid(0, 2), (QList<int>{4, 0}));
}

} // namespace
