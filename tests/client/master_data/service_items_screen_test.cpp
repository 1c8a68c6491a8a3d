// "服务项目" offscreen through the real proxy: opened from the settings hub's route, the editor's
// codes and checks, a rename reaching the consumption lines, the disable toggle, deletes, the code
// change and the member-type rates.
#include "base/U_Public.h"
#include "base/query.h"
#include "grids/data_grid.h"
#include "main_window_host.h"
#include "master_data_fixture.h"
#include "screenshot.h"
#include "shell/screen_openers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <client_dataset.h>
#include <gtest/gtest.h>
#include <master_data/TF_InputItems.h>
#include <master_data/TF_Items_ChangeID.h>
#include <master_data/TF_Items_Hyzk.h>
#include <master_data/TF_SetItems.h>
#include <master_data/TF_SetItemsAdd.h>
#include <master_data/master_data_entries.h>
#include <xlsx_writer.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the service-item list and the dialogs it opens, checking the stored rows in RepairBasic
// and its related tables next to the list's own dataset. SetUp empties those tables, screen()
// opens the tab on first use, and addItem() fills rows through the editor. A dialog is handled by
// a lambda queued on dialogs before the call that opens it, because that call returns only after
// the dialog has closed. Locals captured by reference carry what a lambda saw out to the checks
// that follow, while message texts collect in dialogs->texts().
class ServiceItemsScreen : public MasterDataTest
{
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        // A skip inside the base SetUp only returns from that function, so this override has to
        // stop by itself before it uses the server.
        if (IsSkipped()) {
            return;
        }
        // Tests expect the first new item to get code 00001 and count whole tables, so leftover
        // rows would shift both the codes and the counts.
        for (const char *table : {"RepairBasic", "Items_Hyzk", "Member_Consumption", "Member_Type"}) {
            ASSERT_EQ(server->execInAccountSet(u"DELETE FROM %1"_s.arg(QLatin1StringView(table))), QString());
        }
    }
    void TearDown() override
    {
        if (m_screen) {
            m_screen->close();
        }
        // Deferred deletes wait for an event loop, and none runs at this point. Delivering them
        // here destroys what close() may have scheduled while the main window still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_form.reset();
        MasterDataTest::TearDown();
    }
    TF_SetItems &screen()
    {
        // The window is made only when a screen is asked for, so a test that calls an entry point
        // directly runs without one.
        if (!m_form) {
            m_form = hostMainWindow();
        }
        if (!m_screen) {
            m_screen = qobject_cast<TF_SetItems *>(screens::openTab(u"TF_SetItems"_s, 1, 7));
        }
        return *m_screen;
    }
    // Adds an item through the editor as the operator does, with "保存后继续添加" off.
    void addItem(const QString &name, const QString &price = u"30"_s, bool repairOnly = false)
    {
        // CheckBox3 has to be off before the click: left on, a save keeps the editor open and
        // AddClick() would not return.
        dialogs->onDialog([=](QDialog &d) {
            auto &editor = static_cast<TF_SetItemsAdd &>(d);
            editor.CheckBox3->setChecked(false);
            editor.Edit2->setText(name);
            editor.Edit3->setText(price);
            editor.RadioButton2->setChecked(repairOnly);
            editor.Button1->click();
        });
        screen().AddClick();
    }
    // Joins the first column of the result with commas, so one comparison covers both content and
    // row order. A failed query gives "<failed>", which cannot be mistaken for an empty column.
    QString stored(const QString &sql)
    {
        const std::optional<QStringList> column = query::firstColumn(sql);
        return column ? column->join(u","_s) : u"<failed>"_s;
    }
    QString current() { return screen().CDS_Items->FieldByName(u"R_ID").asString(); }

    std::unique_ptr<TForm1> m_form;
    // Turns null by itself when the widget is destroyed, so TearDown skips a screen that is
    // already gone and screen() opens a new one.
    QPointer<TF_SetItems> m_screen;
};

// Both items are saved from one editor session. The short names are the pinyin initials, 洗车 giving
// xc and 打蜡 giving dl. The untouched radio choice is stored as 0, while RadioButton3 is stored as
// 2 and listed as 美容专用.
TEST_F(ServiceItemsScreen, newItemsTakeNumberedCodesAndTheListMovesToThem)
{
    QString firstCode;
    QString caption;
    dialogs->onDialog([&](QDialog &d) {
        auto &editor = static_cast<TF_SetItemsAdd &>(d);
        firstCode = editor.Edit1->text();
        caption = editor.windowTitle();
        editor.CheckBox3->setChecked(true); // stays open for the next one
        editor.Edit2->setText(u"洗车"_s);
        editor.Edit3->setText(u"30"_s);
        editor.Edit4->setText(u"外观清洗"_s);
        test_support::screenshot(editor, u"TF_SetItemsAdd"_s);
        // This save leaves the same dialog open and resets it: the code moves on to 00002, the
        // name is emptied and the price returns to 0.00.
        editor.Button1->click();
        EXPECT_EQ(editor.Edit1->text(), u"00002"_s);
        EXPECT_TRUE(editor.Edit2->text().isEmpty());
        EXPECT_EQ(editor.Edit3->text(), u"0.00"_s);
        editor.Edit2->setText(u"打蜡"_s);
        editor.RadioButton3->setChecked(true);
        // Switched off before the second save so that this one closes the editor and lets
        // AddClick() return.
        editor.CheckBox3->setChecked(false);
        editor.Button1->click();
    });
    screen().AddClick();
    EXPECT_EQ(firstCode, u"00001"_s);
    EXPECT_EQ(caption, u"添加服务项目"_s);
    EXPECT_EQ(stored(u"SELECT R_ID || ':' || R_Name || ':' || R_NameShort || ':' || CAST(MrORWx AS TEXT) FROM "
                     "RepairBasic ORDER BY R_ID"_s),
              u"00001:洗车:xc:0,00002:打蜡:dl:2"_s);
    EXPECT_EQ(screen().CDS_Items->RecordCount(), 2);
    EXPECT_EQ(current(), u"00002"_s);
    EXPECT_EQ(screen().CDS_Items->FieldByName(u"wxmr").asString(), u"美容专用"_s);
    EXPECT_TRUE(dialogs->texts().isEmpty()) << shownTexts();
    test_support::screenshot(screen(), u"TF_SetItems"_s);
}

TEST_F(ServiceItemsScreen, aRepeatedNameAsksAndAnEmptyNameIsRefused)
{
    addItem(u"洗车"_s);
    // Cleared first, so that shown[0] and texts() below start with the messages of the editor
    // opened next.
    dialogs->clear();
    dialogs->answers = {false};
    dialogs->onDialog([](QDialog &d) {
        auto &editor = static_cast<TF_SetItemsAdd &>(d);
        editor.CheckBox3->setChecked(false);
        editor.Edit2->setText(u"  "_s);
        editor.Button1->click(); // refused
        editor.Edit2->setText(u"洗车"_s);
        editor.Button1->click(); // asked, No
        // The empty name and the No both leave the editor open with nothing saved, so it has to be
        // closed by hand.
        editor.reject();
    });
    screen().AddClick();
    EXPECT_EQ(dialogs->texts(), (QStringList{u"服务名称不能为空，请重新输入！"_s, u"服务名称重复，是否继续保存?"_s}));
    EXPECT_EQ(dialogs->shown[0].title, u"系统信息"_s);
    EXPECT_EQ(stored(u"SELECT COUNT(*) FROM RepairBasic"_s), u"1"_s);

    // With Yes the same name is stored a second time: a repeated name only needs confirming,
    // whereas a repeated code is refused.
    dialogs->answers = {true};
    addItem(u"洗车"_s);
    EXPECT_EQ(stored(u"SELECT COUNT(*) FROM RepairBasic WHERE R_Name = '洗车'"_s), u"2"_s);
}

TEST_F(ServiceItemsScreen, anEditRenamesTheSingleServiceLinesAndKeepsTheCode)
{
    addItem(u"洗车"_s);
    // The two lines share code and name and differ only in zt. The rename must reach the line with
    // zt 1 and leave the one with zt 3, which ordered by zt reads 精洗,洗车.
    ASSERT_EQ(server->execInAccountSet(u"INSERT INTO Member_Consumption (T_ID, T_Name, zt) VALUES "
                                       "('00001', '洗车', 1), ('00001', '洗车', 3)"_s),
              QString());
    QString caption;
    bool codeEnabled = true;
    bool continueShown = true;
    dialogs->onDialog([&](QDialog &d) {
        auto &editor = static_cast<TF_SetItemsAdd &>(d);
        caption = editor.windowTitle();
        codeEnabled = editor.Edit1->isEnabled();
        // isHidden() reports the widget's own hidden state, so the answer does not depend on
        // whether the surrounding dialog is on screen.
        continueShown = !editor.CheckBox3->isHidden();
        editor.Edit2->setText(u"精洗"_s);
        editor.Button1->click();
    });
    screen().EditClick();
    EXPECT_EQ(caption, u"修改服务项目"_s);
    EXPECT_FALSE(codeEnabled);
    EXPECT_FALSE(continueShown);
    EXPECT_EQ(stored(u"SELECT T_Name FROM Member_Consumption ORDER BY zt"_s), u"精洗,洗车"_s);
    EXPECT_EQ(screen().CDS_Items->FieldByName(u"R_Name").asString(), u"精洗"_s);
}

TEST_F(ServiceItemsScreen, disabledItemsHideUntilAskedForAndEnableAgain)
{
    addItem(u"洗车"_s);
    // Disabling changes the flag on the current row but keeps the row in the dataset; it drops out
    // only when Query() runs again.
    screen().DisableClick();
    EXPECT_TRUE(screen().CDS_Items->FieldByName(u"R_Zt").asBoolean()); // flipped in place
    screen().Query();
    EXPECT_TRUE(screen().CDS_Items->IsEmpty());
    // No Query() follows, so the click itself must reload the list with disabled items included.
    screen().CheckBox1->click();
    ASSERT_EQ(screen().CDS_Items->RecordCount(), 1);
    EXPECT_TRUE(screen().CDS_Items->FieldByName(u"R_Zt").asBoolean());
    // The same command works as a toggle: on a disabled row it sets R_Zt back to 0.
    screen().DisableClick();
    EXPECT_EQ(stored(u"SELECT CAST(R_Zt AS TEXT) FROM RepairBasic"_s), u"0"_s);
}

TEST_F(ServiceItemsScreen, aDeleteAsksAndAReferencedItemStays)
{
    addItem(u"洗车"_s);
    addItem(u"打蜡"_s);
    ASSERT_EQ(
        server->execInAccountSet(u"INSERT INTO Member_Consumption (T_ID, T_Name, zt) VALUES ('00002', '打蜡', 1)"_s),
        QString());
    // One Yes for each of the two deletes. The first is confirmed and then refused by the server,
    // so the row count stays at 2.
    dialogs->answers = {true, true};
    screen().DeleteClick(); // the current row, 00002, is in use
    EXPECT_EQ(dialogs->texts().value(0), u"是否要删除选中的[1]条维修项目信息?"_s);
    EXPECT_EQ(dialogs->texts().value(1), u"服务器返回提示！以下服务项目已有业务数据，不能删除：00002"_s);
    EXPECT_EQ(screen().CDS_Items->RecordCount(), 2);
    // After the refusal 00002 is still the current row, so the list has to be moved to the unused
    // item before the second delete.
    ASSERT_TRUE(screen().CDS_Items->Locate({u"R_ID"_s}, {u"00001"_s}, {}));
    screen().DeleteClick();
    EXPECT_EQ(screen().CDS_Items->RecordCount(), 1);
    EXPECT_EQ(stored(u"SELECT R_ID FROM RepairBasic"_s), u"00002"_s);
}

TEST_F(ServiceItemsScreen, aCodeChangeIsRefusedForATakenCodeAndMovesTheList)
{
    addItem(u"洗车"_s);
    addItem(u"打蜡"_s);
    QString original;
    dialogs->onDialog([&](QDialog &d) {
        auto &change = static_cast<TF_Items_ChangeID &>(d);
        original = change.Label6->text();
        change.Edit1->setText(u"00001"_s);
        change.Button1->click(); // taken
        // result() stays Rejected until a dialog is accepted, so this shows that the taken code
        // did not close it.
        EXPECT_EQ(change.result(), int(QDialog::Rejected));
        // The surrounding blanks are trimmed before saving, and a code need not be numeric: the
        // row is stored as X99 and the list moves to it.
        change.Edit1->setText(u" X99 "_s);
        test_support::screenshot(change, u"TF_Items_ChangeID"_s);
        change.Button1->click();
    });
    screen().ChangeIdClick();
    EXPECT_EQ(original, u"00002"_s);
    EXPECT_EQ(dialogs->texts(), QStringList{u"服务器返回提示：服务项目编号“00001”已经存在"_s});
    EXPECT_EQ(current(), u"X99"_s);
    EXPECT_EQ(stored(u"SELECT R_ID FROM RepairBasic ORDER BY R_ID"_s), u"00001,X99"_s);
}

TEST_F(ServiceItemsScreen, memberTypeRatesAreSavedOnlyWithinRange)
{
    addItem(u"洗车"_s);
    ASSERT_EQ(server->execInAccountSet(u"INSERT INTO Member_Type (M_T_Name) VALUES ('金卡'), ('银卡')"_s), QString());
    // Two lambdas are queued before EditClick(). The editor takes the first, and Label9Click()
    // inside it opens the rates dialog, which takes the second.
    dialogs->onDialog([&](QDialog &d) {
        auto &editor = static_cast<TF_SetItemsAdd &>(d);
        EXPECT_FALSE(editor.Label9->isHidden());
        editor.Label9Click();
        // The editor is cancelled, yet the rates remain stored, because the rates dialog saves
        // them on its own.
        editor.reject();
    });
    dialogs->onDialog([&](QDialog &d) {
        auto &rates = static_cast<TF_Items_Hyzk &>(d);
        // Items_Hyzk is empty at this point, so the dialog itself offers one row per member type,
        // starting at rate 1.
        ASSERT_EQ(rates.CDS_Hylx_Setup->RecordCount(), 2);
        EXPECT_DOUBLE_EQ(rates.CDS_Hylx_Setup->FieldByName(u"Dzl").asFloat(), 1);
        rates.CDS_Hylx_Setup->Edit();
        // A rate must be above 0 and at most 1, so 1.2 is refused and the dialog stays open, while
        // 0.85 goes through. The untouched 银卡 row is saved as well, which makes two stored rows.
        rates.CDS_Hylx_Setup->FieldByName(u"Dzl").setFloat(1.2);
        rates.CDS_Hylx_Setup->Post();
        rates.Button1->click(); // refused before the call
        rates.CDS_Hylx_Setup->Edit();
        rates.CDS_Hylx_Setup->FieldByName(u"Dzl").setFloat(0.85);
        rates.CDS_Hylx_Setup->Post();
        test_support::screenshot(rates, u"TF_Items_Hyzk"_s);
        rates.Button1->click();
    });
    screen().EditClick();
    EXPECT_EQ(dialogs->texts(), QStringList{u"会员类型“金卡”的折扣率必须大于0且不大于1"_s});
    EXPECT_EQ(stored(u"SELECT COUNT(*) FROM Items_Hyzk WHERE R_ID = '00001'"_s), u"2"_s);
    EXPECT_DOUBLE_EQ(stored(u"SELECT dzl FROM Items_Hyzk WHERE M_T_Name = '金卡'"_s).toDouble(), 0.85);
}

// A repair screen adds an item for a new service line and takes it back.
TEST_F(ServiceItemsScreen, theEntryPointAddsAnItemAndGivesItBack)
{
    bool continueShown = true;
    dialogs->onDialog([&](QDialog &d) {
        auto &editor = static_cast<TF_SetItemsAdd &>(d);
        continueShown = !editor.CheckBox3->isHidden();
        editor.CheckBox3->setChecked(true); // hidden, so it does not keep the editor open
        editor.Edit2->setText(u"四轮定位"_s);
        editor.Edit3->setText(u"120"_s);
        editor.Button1->click();
    });
    // Opens the same editor with no list behind it and hands back the saved code, name and price,
    // so the caller need not read the row again.
    const std::optional<master_data::ServiceItem> item = master_data::addServiceItem();
    EXPECT_FALSE(continueShown);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->code, u"00001"_s);
    EXPECT_EQ(item->name, u"四轮定位"_s);
    EXPECT_EQ(item->price, Currency::fromInteger(120));
    EXPECT_EQ(stored(u"SELECT R_Name FROM RepairBasic"_s), u"四轮定位"_s);
}

TEST_F(ServiceItemsScreen, anImportMapsTitledColumnsAndLogsEveryRow)
{
    using spreadsheet::SheetCell;
    spreadsheet::SheetContents sheet;
    auto row = [](std::initializer_list<QString> cells) {
        std::vector<SheetCell> r;
        for (const QString &c : cells) {
            r.push_back(SheetCell::ofText(c));
        }
        return r;
    };
    // Each row tests one rule. " 00001 " is trimmed, the price "abc" is imported as 0, and the
    // second 00001 fails as a duplicate. The row without a code ends the import, so 00009 after it
    // is neither stored nor logged: two successes and one failure.
    sheet.rows = {row({u"服务编码"_s, u"服务名称"_s, u"单价"_s}),
                  row({u" 00001 "_s, u"洗车"_s, u"30"_s}),
                  row({u"00002"_s, u"打蜡"_s, u"abc"_s}),
                  row({u"00001"_s, u"重复"_s, u"5"_s}),
                  row({u""_s, u"空行"_s, u"1"_s}),
                  row({u"00009"_s, u"空行之后"_s, u"1"_s})};
    const QString path = settings.filePath(u"items.xlsx"_s);
    QString error;
    ASSERT_TRUE(spreadsheet::writeXlsx(sheet, path, &error)) << error.toStdString();

    QStringList mapped;
    QString log;
    dialogs->onDialog([&](QDialog &d) {
        auto &import = static_cast<TF_InputItems &>(d);
        // Importing is possible only once a file has been loaded.
        EXPECT_FALSE(import.Button1->isEnabled());
        import.loadFile(path);
        // Columns are matched by title. The sheet has three known titles, so the remaining two of
        // the five boxes read fall back to 无.
        for (int r = 0; r < 5; ++r) {
            mapped << import.mapping(r)->currentText();
        }
        test_support::screenshot(import, u"TF_InputItems"_s);
        import.Button1->click();
        EXPECT_EQ(import.PageControl1->currentIndex(), 1);
        log = import.Memo1->toPlainText();
        test_support::screenshot(import, u"TF_InputItems_log"_s);
        import.Button3->click();
    });
    screen().ImportClick();
    EXPECT_EQ(mapped, (QStringList{u"服务编码"_s, u"服务名称"_s, u"单价"_s, u"无"_s, u"无"_s}));
    EXPECT_EQ(log, u"开始导入数据\n导入服务项目：洗车成功\n导入服务项目：打蜡成功\n"
                   "导入服务项目：重复失败，失败原因：00001编号已经存在！\n导入完成，成功导入2条，导入失败1条"_s);
    EXPECT_DOUBLE_EQ(stored(u"SELECT R_Expense FROM RepairBasic WHERE R_ID = '00001'"_s).toDouble(), 30);
    EXPECT_DOUBLE_EQ(stored(u"SELECT R_Expense FROM RepairBasic WHERE R_ID = '00002'"_s).toDouble(), 0);
    EXPECT_EQ(stored(u"SELECT COUNT(*) FROM RepairBasic"_s), u"2"_s);
    EXPECT_EQ(screen().CDS_Items->RecordCount(), 2);
}

} // namespace
