// The screen kit: button rows whose keys belong to their own screen, and grids declared by column.
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <client_dataset.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Two screens side by side in one window, each with a button on F2, as two docked tabs would be.
struct TwoScreens
{
    TwoScreens()
    {
        auto *layout = new QHBoxLayout(&window);
        for (int i = 0; i < 2; ++i) {
            screen[i] = new QWidget(&window);
            const kit::ToolRow row =
                kit::toolButtons(*screen[i], {{u"Button1", u"添加", Qt::Key_F2, [this, i] { ++runs[i]; }}});
            button[i] = row.buttons[0];
            screen[i]->setLayout(row.layout);
            layout->addWidget(screen[i]);
        }
        window.show();
        window.activateWindow();
    }

    QWidget window;
    QWidget *screen[2] = {};
    QPushButton *button[2] = {};
    int runs[2] = {};
};

TEST(ToolButtons, aKeyRunsTheButtonOfTheScreenWithTheFocusAlone)
{
    TwoScreens w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    EXPECT_EQ(w.button[0]->toolTip(), u"添加 (F2)"_s);

    w.button[1]->setFocus();
    QTest::keyClick(w.button[1], Qt::Key_F2);
    EXPECT_EQ(w.runs[0], 0);
    EXPECT_EQ(w.runs[1], 1);

    w.button[1]->setEnabled(false);
    w.button[0]->setFocus();
    QTest::keyClick(w.button[0], Qt::Key_F2);
    EXPECT_EQ(w.runs[0], 1);
    EXPECT_EQ(w.runs[1], 1);

    w.button[0]->setEnabled(false);
    w.screen[0]->setFocus();
    QTest::keyClick(w.screen[0], Qt::Key_F2);
    EXPECT_EQ(w.runs[0], 1); // a disabled button ignores its key
}

TEST(GridColumns, aDeclaredGridShowsItsDataSetThroughItsColumns)
{
    ClientDataSet parts;
    parts.createDataSet({{u"P_ID"_s, FieldType::String, 20}, {u"P_Price"_s, FieldType::Currency, 0}});
    parts.Append();
    parts.FieldByName(u"P_ID").setString(u"A1"_s);
    parts.FieldByName(u"P_Price").setCurrency(*Currency::parse(u"12.5"));
    parts.Post();
    QWidget screen;
    grids::DataGrid *grid =
        kit::grid(&screen, u"DBGridEh1"_s, &parts,
                  {kit::textColumn(u"p_id"_s, u"编号"_s), kit::moneyColumn(u"P_Price"_s, u"售价"_s)}, 1);
    EXPECT_EQ(grid->objectName(), u"DBGridEh1"_s);
    EXPECT_EQ(grid->Tag, 1);
    const QAbstractItemModel *model = grid->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), u"编号"_s);
    EXPECT_EQ(model->index(0, 0).data().toString(), u"A1"_s); // fields are found without regard to case
    EXPECT_EQ(model->index(0, 1).data().toString(), u"12.50"_s);
}

} // namespace
