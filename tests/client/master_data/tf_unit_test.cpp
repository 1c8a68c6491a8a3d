// "编辑信息" offscreen through the real proxy: opened from the main menu on the body colours, the
// entry panel, the writes and what the opener and the global lists see afterwards.
#include "base/U_Public.h"
#include "grids/data_grid.h"
#include "master_data_fixture.h"
#include "screenshot.h"
#include "shell/entry_point.h"
#include "shell/main_menu.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <client_dataset.h>
#include <gtest/gtest.h>
#include <master_data/TF_Unit.h>
#include <master_data/master_data_entries.h>

using namespace Qt::Literals::StringLiterals;
using master_data::LookupEdit;
using master_data::LookupPage;

namespace {

// Each handler for a dialog has to be registered with dialogs->onDialog before the call that opens
// it, since the opener returns only when the editor has been closed.
class UnitScreen : public MasterDataTest
{
protected:
    // Runs the editor as the operator would: `act` gets the dialog the opener shows.
    QList<LookupEdit> edit(LookupPage page, const std::function<void(TF_Unit &)> &act)
    {
        // The cast is unchecked, so the next dialog shown must be the TF_Unit. Button4 closes it
        // after `act`; without that click editLookupLists would not come back with its list of
        // edits.
        dialogs->onDialog([&](QDialog &d) {
            auto &screen = static_cast<TF_Unit &>(d);
            act(screen);
            screen.Button4->click();
        });
        return master_data::editLookupLists(page);
    }

    // Whether this adds or changes an entry depends on how the panel was opened before: Button1
    // starts a new entry, a double click on the grid a change.
    static void enter(TF_Unit &screen, const QString &text)
    {
        screen.Edit1->setText(text);
        screen.Button5->click();
    }

    // Besides answering, this moves the dataset's cursor to the row it finds. The tests rely on
    // that: the double click and Button3 that follow act on the current row. 0 means not found, so
    // a found row compares greater than 0.
    static int rowOf(TF_Unit &screen, const QString &text)
    {
        ClientDataSet &rows = *screen.data[int(screen.page())];
        // The name given by tableOf also serves as the column name here, so a page's text column
        // must be called like its table.
        return rows.Locate({master_data::tableOf(screen.page())}, {text}) ? rows.RecNo() : 0;
    }
};

// The texts are copied out while the dialog is open and compared once the menu call has returned.
TEST_F(UnitScreen, theMainMenuOpensTheBodyColoursAndTheNewColourReachesTheVehicleScreens)
{
    QString page;
    QString label;
    dialogs->onDialog([&](QDialog &d) {
        auto &screen = static_cast<TF_Unit &>(d);
        page = screen.PageControl1->tabText(screen.PageControl1->currentIndex());
        screen.Button1->click();
        label = screen.Label1->text();
        // This text is only there for the screenshot; enter() replaces it with the padded one
        // before anything is saved.
        screen.Edit1->setText(u"珍珠白"_s);
        test_support::screenshot(screen, u"TF_Unit"_s);
        // The blanks around the name must be gone from both the table and the global list, as the
        // checks below look for the bare three characters.
        enter(screen, u"  珍珠白 "_s);
        screen.Button4->click();
    });
    main_menu::N49Click();

    EXPECT_EQ(dialogs->executed, QStringList{u"F_Unit"_s});
    EXPECT_EQ(page, u"车身颜色"_s);
    EXPECT_EQ(label, u"车身颜色："_s);
    EXPECT_TRUE(stored(LookupPage::BodyColours).contains(u"珍珠白"_s));
    EXPECT_TRUE(U_Public::Car_Ys_List.contains(u"珍珠白"_s)); // reloaded on closing
    EXPECT_TRUE(dialogs->texts().isEmpty()) << shownTexts();
}

TEST_F(UnitScreen, anEntryOfBlanksIsRefusedAndNothingIsWritten)
{
    // Taken before the editor opens, so the last check compares the whole stored list and not just
    // the absence of a blank entry.
    const QStringList before = stored(LookupPage::Units);
    bool panelStays = false;
    const QList<LookupEdit> edits = edit(LookupPage::Units, [&](TF_Unit &screen) {
        screen.Button1->click();
        enter(screen, u"   "_s);
        // isHidden() tells whether the panel itself was hidden, whatever the visibility of the
        // windows around it, which suits an offscreen run.
        panelStays = !screen.Panel1->isHidden();
    });
    EXPECT_EQ(dialogs->texts(), QStringList{u"请输入要保存的内容！"_s});
    EXPECT_EQ(dialogs->shown[0].title, u"系统信息"_s);
    EXPECT_TRUE(panelStays);
    EXPECT_TRUE(edits.isEmpty());
    EXPECT_EQ(stored(LookupPage::Units), before);
}

// The opener learns every change in order, and only what the server took.
TEST_F(UnitScreen, changesAndDeletesAreWrittenAtOnceAndReturnedToTheOpener)
{
    exec(
        {master_data::insertSql(LookupPage::Brands, u"博世"_s), master_data::insertSql(LookupPage::Brands, u"马勒"_s)});
    // The answers are used up in order: the first click on Button3 gets No, the second gets Yes.
    dialogs->answers = {false, true};
    QString changeText;
    const QList<LookupEdit> edits = edit(LookupPage::Brands, [&](TF_Unit &screen) {
        // A failing ASSERT inside the lambda leaves only the lambda. edit() still clicks Button4,
        // so the dialog closes and the checks after it run.
        ASSERT_GT(rowOf(screen, u"博世"_s), 0);
        // The index passed is empty, so the row to change is the one rowOf has just made current.
        emit screen.grid[int(LookupPage::Brands)]->doubleClicked({}); // 修改
        changeText = screen.Edit1->text();
        enter(screen, u"博世(德)"_s);
        EXPECT_TRUE(screen.Panel1->isHidden());

        // The cursor has to be moved again, as it is still needed on the second brand before
        // Button3 asks about deleting.
        ASSERT_GT(rowOf(screen, u"马勒"_s), 0);
        screen.Button3->click(); // No
        // Shows that No kept the row and at the same time leaves the cursor on it for the next
        // click.
        EXPECT_GT(rowOf(screen, u"马勒"_s), 0);
        screen.Button3->click(); // Yes
        EXPECT_EQ(rowOf(screen, u"马勒"_s), 0);
    });
    EXPECT_EQ(changeText, u"博世"_s);
    EXPECT_EQ(dialogs->texts(), (QStringList{u"是否要删除该品牌信息?"_s, u"是否要删除该品牌信息?"_s}));
    EXPECT_EQ(dialogs->shown[0].title, u"系统提示"_s);
    // Two edits for three attempts: the refused delete leaves no trace. A change carries the old
    // and the new text, a delete only the old one.
    EXPECT_EQ(edits, (QList<LookupEdit>{{LookupEdit::Kind::Changed, LookupPage::Brands, u"博世"_s, u"博世(德)"_s},
                                        {LookupEdit::Kind::Deleted, LookupPage::Brands, u"马勒"_s, {}}}));
    const QStringList brands = stored(LookupPage::Brands);
    EXPECT_TRUE(brands.contains(u"博世(德)"_s));
    EXPECT_FALSE(brands.contains(u"博世"_s));
    EXPECT_FALSE(brands.contains(u"马勒"_s));
    EXPECT_TRUE(U_Public::Brand_List.contains(u"博世(德)"_s));
}

// A write the server did not take leaves the list as the database holds it and keeps the entry.
TEST_F(UnitScreen, aFailedWriteChangesNeitherTheListNorTheOpener)
{
    // Both counts start equal, so they would also agree if the handler never ran; panelStays,
    // which starts as false, catches that case.
    int rowsBefore = -1;
    int rowsAfter = -1;
    bool panelStays = false;
    const QList<LookupEdit> edits = edit(LookupPage::Shelves, [&](TF_Unit &screen) {
        rowsBefore = screen.data[int(LookupPage::Shelves)]->RecordCount();
        screen.Button1->click();
        // Stopped only after the page is loaded and the panel is open, so that the write is the
        // one call that fails.
        server->stop();
        enter(screen, u"C-09"_s);
        // The server has to be back before edit() clicks Button4, because closing the editor
        // reloads the global lists.
        server->start();
        rowsAfter = screen.data[int(LookupPage::Shelves)]->RecordCount();
        panelStays = !screen.Panel1->isHidden();
    });
    ASSERT_FALSE(dialogs->shown.empty());
    EXPECT_EQ(dialogs->shown[0].text, u"本地提示：\r连接服务器失败！"_s);
    EXPECT_EQ(rowsAfter, rowsBefore);
    EXPECT_TRUE(panelStays);
    EXPECT_TRUE(edits.isEmpty());
}

TEST_F(UnitScreen, aChangeWithAnEmptyListDoesNothing)
{
    // Starts as true so that the test fails if the handler is not run at all.
    bool panelShown = true;
    edit(LookupPage::VehicleBrands, [&](TF_Unit &screen) {
        // Empties the open dataset instead of the database table, so there is no current row for
        // Button2 to change.
        screen.data[int(LookupPage::VehicleBrands)]->emptyDataSet();
        screen.Button2->click();
        panelShown = !screen.Panel1->isHidden();
    });
    EXPECT_FALSE(panelShown);
}

// Uses no fixture and therefore brings its own scripted dialogs to catch the notice. Before
// install() the call gives the int default 0 for the argument 3; afterwards the installed function
// gets the argument and returns 3 + 1 = 4.
TEST(EntryPoint, anEntryNotInstalledShowsTheNoticeAndGivesNothing)
{
    ScopedScriptedDialogs dialogs;
    core::EntryPoint<int(int)> probe{u"选择配件"};
    EXPECT_EQ(probe(3), 0);
    EXPECT_EQ(dialogs->texts(), QStringList{u"此版本尚未提供该功能：选择配件"_s});
    probe.install([](int n) { return n + 1; });
    EXPECT_EQ(probe(3), 4);
}

} // namespace
