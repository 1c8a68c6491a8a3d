// The customer list, its editor, the renumbering dialog and the import, offscreen through the real
// proxy, opened as the operator opens them: what reaches the database, what the list shows, and
// the texts shown.
#include "base/U_Public.h"
#include "base/query.h"
#include "base/server_call.h"
#include "grids/data_grid.h"
#include "lookups/U_Public_settings.h"
#include "master_data_fixture.h"
#include "screenshot.h"
#include "shell/TForm1.h"
#include "shell/screen_openers.h"
#include "transport/TServerMethods1Client.h"

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <client_dataset.h>
#include <gtest/gtest.h>
#include <master_data/TF_Customer_ChangeID.h>
#include <master_data/TF_InputCustomer.h>
#include <master_data/TF_Set_Customer.h>
#include <master_data/TF_Set_CustomerAdd.h>
#include <master_data/master_data_entries.h>
#include <xlsx_writer.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each test starts from emptied customer tables, one added category and its own main window. Tests
// queue a dialog handler before the click that opens the dialog, because the handler runs inside
// that click; values it captures by reference are read once the click returns. Results are then
// checked three ways: in the database through value(), in the list's dataset, and in the texts the
// dialogs showed.
class CustomerScreens : public MasterDataTest
{
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        // A skip inside the base SetUp only returns from that function, so it is checked here
        // before anything touches the database.
        if (IsSkipped()) {
            return;
        }
        // The tests count on this exact state: no customers, so codes start at 00001, the root
        // category 00000001 kept, and 维修厂 below it as 00000002. Expected C_Type values refer to
        // these two codes.
        exec({u"DELETE FROM CustomerBasic"_s, u"DELETE FROM C_CarBasic"_s, u"DELETE FROM PJ_CK"_s,
              u"DELETE FROM Customer_Type WHERE Child_Num <> '00000001'"_s,
              u"INSERT INTO Customer_Type (Father_Num, Child_Num, NoteName, Folder, FileType) "
              "VALUES ('00000001', '00000002', '维修厂', 0, 0)"_s});
        // This prefix is what a new vehicle row starts with, so tests expect 粤B as the untouched
        // plate.
        U_Public::Mrhm = u"粤B"_s;
        // Tab screens dock in the main window.
        form = std::make_unique<TForm1>();
        form->show();
        // Both timers are stopped once the window is shown, so no tick can run while a dialog or a
        // test step processes events.
        form->Timer_Mrtx->stop();
        form->Timer_ShowTx->stop();
    }
    void TearDown() override
    {
        // The window and the screens docked in it go before the base tears down. Left to the
        // member's destructor, they would outlive the base's TearDown.
        form.reset();
        MasterDataTest::TearDown();
    }

    // Built in SetUp, not with the fixture, because the base has to be set up first. It stays null
    // when the test is skipped, and resetting it then does nothing.
    std::unique_ptr<TForm1> form;

    // Returns the first column of the first row. A failed query and an empty result both give an
    // empty string, so a check should expect some text, such as a count cast to TEXT, rather than
    // emptiness.
    QString value(const QString &sql)
    {
        const std::optional<QStringList> rows = query::firstColumn(sql);
        return rows && !rows->isEmpty() ? rows->first() : QString();
    }

    // Gives null both when no tab opened and when the tab is of another class, so callers assert
    // on the result before using it.
    TF_Set_Customer *openList()
    {
        QWidget *screen = screens::openTab(u"TF_Set_Customer"_s, 1, 13);
        return qobject_cast<TF_Set_Customer *>(screen);
    }

    // Picks a category by its caption, as a click in the tree would. A missing caption fails the
    // test but returns only from this helper, so the caller carries on with its category
    // unchanged.
    static void chooseCategory(TF_Set_CustomerAdd &editor, const QString &caption)
    {
        editor.showCategories();
        // The recursive flag is needed because the categories sit below the root item; a plain
        // search looks at top-level items only.
        const QList<QTreeWidgetItem *> found =
            editor.RzTreeView1->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty());
        editor.RzTreeView1->setCurrentItem(found.first());
        editor.takeCategory();
    }

    // Writes through the dataset instead of the grid's cell editor. The vehicle row must already
    // be there, so a new customer's editor has to be shown first.
    static void setFirstPlate(TF_Set_CustomerAdd &editor, const QString &plate)
    {
        editor.CDS_Car.First();
        editor.CDS_Car.Edit();
        editor.CDS_Car.FieldByName(u"C_CarNO").setString(plate);
        editor.CDS_Car.Post();
    }

    int pictureCount(const QString &plate)
    {
        // Starts at -1 so that a call that never got through cannot pass for a plate without
        // pictures.
        int count = -1;
        core::callQuietly([&](TServerMethods1Client &server) {
            count = server.LoadCarImageCount(plate);
            return 0;
        });
        return count;
    }
};

// Fills in a complete new customer and follows it into the customer record, the opening bill and
// the stored pictures.
TEST_F(CustomerScreens, aNewCustomerWithAnOpeningBalanceOwesItsOpeningBill)
{
    TF_Set_Customer *list = openList();
    ASSERT_NE(list, nullptr) << shownTexts();
    dialogs->onDialog([&](QDialog &d) {
        auto &editor = static_cast<TF_Set_CustomerAdd &>(d);
        editor.show(); // the first show adds the vehicle row with the plate prefix
        EXPECT_EQ(editor.AdvEdit1->text(), u"00001"_s);
        EXPECT_EQ(editor.CDS_Car.RecordCount(), 1);
        EXPECT_EQ(editor.CDS_Car.FieldByName(u"C_CarNO").asString(), u"粤B"_s);
        // When this box is checked, a save clears the editor for a further customer, as the next
        // test shows. Here a single save is wanted.
        editor.CheckBox3->setChecked(false);
        editor.AdvEdit2->setText(u"张三汽修"_s);
        chooseCategory(editor, u"维修厂"_s);
        editor.AdvEdit6->setText(u"150.50"_s);
        // 29 February must be accepted although no year is given, and it is stored zero-padded: 2
        // and 29 become 02-29.
        editor.AdvEdit8->setText(u"2"_s);
        editor.AdvEdit9->setText(u"29"_s);
        setFirstPlate(editor, u"粤B12345"_s);
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        editor.addPicture(picture);
        // The same picture is added twice on purpose: the server must count 2, so equal pictures
        // are not merged.
        editor.addPicture(picture);
        editor.showCategories();
        test_support::screenshot(editor, u"TF_Set_CustomerAdd"_s);
        editor.Panel_lx->hide();
        editor.PageControl1->setCurrentIndex(1);
        test_support::screenshot(editor, u"TF_Set_CustomerAdd_photos"_s);
        editor.BitBtn1->click();
    });
    list->SpeedButton5->click();

    EXPECT_TRUE(dialogs->texts().isEmpty()) << shownTexts();
    EXPECT_EQ(value(u"SELECT C_Name || '|' || C_Type || '|' || C_Birthday || '|' || CarNO FROM CustomerBasic"_s),
              u"张三汽修|00000002|02-29|粤B12345"_s);
    EXPECT_EQ(value(u"SELECT sm FROM PJ_CK WHERE C_id = '00001'"_s), u"期初建账"_s);
    // Counts the customer only if the balance is 150.5 and also equals the sum over its bills.
    // Without a bill the sum is NULL, the comparison fails and the count is 0.
    EXPECT_EQ(value(u"SELECT CAST(COUNT(*) AS TEXT) FROM CustomerBasic c WHERE c.C_Money = 150.5 AND c.C_Money = "
                    "(SELECT SUM(YS_je - SS_je - YH_je) FROM PJ_CK b WHERE b.C_id = c.C_ID AND b.KhHyZt = 0)"_s),
              u"1"_s);
    EXPECT_EQ(pictureCount(u"粤B12345"_s), 2);
    EXPECT_EQ(list->CDS_Khxx.FieldByName(u"C_ID").asString(), u"00001"_s) << "the list moves to the new customer";
    test_support::screenshot(*list, u"TF_Set_Customer"_s);
}

// Saves two customers in one opening of the editor and checks which fields carry over to the
// second.
TEST_F(CustomerScreens, saveAndContinueStartsTheNextCustomerWithoutTheLastOnesVehiclesCardOrFollower)
{
    // The existing code 00007 sets the numbering: the first save takes 00008 and the editor then
    // offers 00009.
    exec({u"INSERT INTO CustomerBasic (C_ID, C_Name) VALUES ('00007', '旧客户')"_s});
    TF_Set_Customer *list = openList();
    ASSERT_NE(list, nullptr);
    QStringList shown;
    dialogs->onDialog([&](QDialog &d) {
        auto &editor = static_cast<TF_Set_CustomerAdd &>(d);
        editor.show();
        editor.CheckBox3->setChecked(true);
        editor.AdvEdit2->setText(u"第一位"_s);
        chooseCategory(editor, u"维修厂"_s);
        editor.AdvEdit13->setText(u"500"_s);
        editor.AdvEdit_hykh->setText(QString()); // no card bound: the member picker comes later
        editor.CheckBox_Wx->setChecked(true);
        editor.AdvEdit_NickName->setText(u"小张"_s);
        editor.AdvEdit_OpenID->setText(u"o-123"_s);
        setFirstPlate(editor, u"粤B11111"_s);
        editor.BitBtn1->click();
        // Taken between the two saves, so it shows what the first one left in the editor.
        shown << editor.AdvEdit1->text() << editor.AdvEdit2->text() << editor.AdvEditBtn1->text()
              << editor.AdvEdit13->text() << editor.AdvEdit_OpenID->text()
              << QString::number(editor.CDS_Car.RecordCount()) << editor.CDS_Car.FieldByName(u"C_CarNO").asString()
              << QString::number(editor.CheckBox_Wx->isChecked());
        editor.AdvEdit2->setText(u"第二位"_s);
        // The vehicle row still holds only the prefix 粤B here. Saving it must not create a
        // vehicle, which is why C_CarBasic ends with one row.
        editor.BitBtn1->click();
        editor.BitBtn2->click();
    });
    list->SpeedButton5->click();

    // In order: next code, name emptied, category kept, the 500 kept, OpenID emptied, one fresh
    // vehicle row holding only the prefix, and the follower box unchecked.
    EXPECT_EQ(shown, (QStringList{u"00009"_s, u""_s, u"维修厂"_s, u"500"_s, u""_s, u"1"_s, u"粤B"_s, u"0"_s}));
    EXPECT_EQ(value(u"SELECT OpenID FROM CustomerBasic WHERE C_ID = '00008'"_s), u"o-123"_s);
    EXPECT_EQ(value(u"SELECT CAST(COUNT(*) AS TEXT) FROM C_CarBasic"_s), u"1"_s) << "the second has no vehicle";
    // The two bars side by side show that OpenID is stored as an empty string; a NULL would turn
    // the whole concatenation into NULL.
    EXPECT_EQ(value(u"SELECT C_Name || '|' || OpenID || '|' || C_Type FROM CustomerBasic WHERE C_ID = '00009'"_s),
              u"第二位||00000002"_s);
    EXPECT_TRUE(dialogs->texts().isEmpty()) << shownTexts();
    // The editor closed with its cancel result after two saves: the list still shows them.
    EXPECT_EQ(list->CDS_Khxx.RecordCount(), 3);
    EXPECT_EQ(list->CDS_Khxx.FieldByName(u"C_ID").asString(), u"00009"_s);
}

// Each save attempt mends the fault reported before it, so every local check is met in turn.
TEST_F(CustomerScreens, theEditorRefusesLocallyBeforeTheServerSeesAnything)
{
    TF_Set_Customer *list = openList();
    ASSERT_NE(list, nullptr);
    dialogs->onDialog([&](QDialog &d) {
        auto &editor = static_cast<TF_Set_CustomerAdd &>(d);
        editor.show();
        // Name and category are both missing at this point, yet only the name is reported: the
        // checks stop at the first failure.
        editor.BitBtn1->click(); // no name
        editor.AdvEdit2->setText(u"张三"_s);
        editor.BitBtn1->click(); // no category
        chooseCategory(editor, u"所有客户"_s);
        EXPECT_EQ(editor.AdvEditBtn1->text(), QString()) << "the root is no category";
        chooseCategory(editor, u"维修厂"_s);
        // Month 13 with day 1 is the invalid birthday.
        editor.AdvEdit8->setText(u"13"_s);
        editor.AdvEdit9->setText(u"1"_s);
        editor.BitBtn1->click();
        editor.BitBtn2->click();
    });
    list->SpeedButton5->click();
    EXPECT_EQ(dialogs->texts(), (QStringList{u"客户名称不能为空，请重新输入！"_s, u"客户类型不能为空，请重新输入！"_s,
                                             u"客户生日格式不正确，请重新输入！"_s}));
    EXPECT_EQ(value(u"SELECT CAST(COUNT(*) AS TEXT) FROM CustomerBasic"_s), u"0"_s);
}

// Opens an existing customer for change and saves a new name, while the balance of 88, which has
// no bill behind it, must survive.
TEST_F(CustomerScreens, aChangeLocksCodeBalanceAndPointsAndKeepsTheBalance)
{
    exec({u"INSERT INTO CustomerBasic (C_ID, C_Name, C_Type, C_Money, Customer_Qcje, C_Jf, C_Birthday) "
          "VALUES ('K1', '张三', '00000002', 88, 20, 7, '05-06')"_s,
          u"INSERT INTO C_CarBasic (C_CarNO, C_ID) VALUES ('粤B1', 'K1')"_s});
    TF_Set_Customer *list = openList();
    ASSERT_NE(list, nullptr);
    list->BitBtn1Click();
    QStringList state;
    dialogs->onDialog([&](QDialog &d) {
        auto &editor = static_cast<TF_Set_CustomerAdd &>(d);
        // The editor is not shown in this handler, so isVisibleTo is used: it tells whether the
        // box would be visible once its window is.
        state << editor.windowTitle() << QString::number(editor.AdvEdit1->isEnabled())
              << QString::number(editor.AdvEdit6->isEnabled()) << QString::number(editor.AdvEdit12->isEnabled())
              << editor.AdvEditBtn1->text() << editor.AdvEdit8->text() + u"-"_s + editor.AdvEdit9->text()
              << QString::number(editor.CDS_Car.RecordCount())
              << QString::number(editor.CheckBox3->isVisibleTo(&editor));
        editor.AdvEdit2->setText(u"张三快修"_s);
        editor.BitBtn1->click();
    });
    list->SpeedButton7Click();
    // After the title come three disabled fields, the category as its name instead of its code,
    // 05-06 split over the two birthday fields, the one vehicle, and the hidden box for saving and
    // continuing.
    EXPECT_EQ(state, (QStringList{u"修改客户"_s, u"0"_s, u"0"_s, u"0"_s, u"维修厂"_s, u"05-06"_s, u"1"_s, u"0"_s}));
    EXPECT_EQ(value(u"SELECT C_Name FROM CustomerBasic WHERE C_ID = 'K1'"_s), u"张三快修"_s);
    // The inner cast drops the decimals, so the text is 88 however the column formats its amounts.
    EXPECT_EQ(value(u"SELECT CAST(CAST(C_Money AS INTEGER) AS TEXT) FROM CustomerBasic WHERE C_ID = 'K1'"_s), u"88"_s);
    EXPECT_EQ(list->CDS_Khxx.FieldByName(u"C_Name").asString(), u"张三快修"_s);
    EXPECT_TRUE(dialogs->texts().isEmpty()) << shownTexts();
}

// Tries an empty code, a taken one and a free one in a single opening of the dialog.
TEST_F(CustomerScreens, renumberingCarriesTheBillsAndATakenCodeKeepsTheDialogOpen)
{
    exec({u"INSERT INTO CustomerBasic (C_ID, C_Name, C_Type) VALUES ('K1', '张三', '00000002'), "
          "('K2', '李四', '00000002')"_s,
          u"INSERT INTO PJ_CK (id, C_id, KhHyZt, Dj_zt) VALUES ('CK1', 'K1', 0, 1)"_s});
    TF_Set_Customer *list = openList();
    ASSERT_NE(list, nullptr);
    list->BitBtn1Click();
    // Puts the list on K1, the row to renumber; K2 is there only to be the taken code.
    ASSERT_TRUE(list->CDS_Khxx.Locate({u"C_ID"_s}, {u"K1"_s}));
    bool stayedOpen = false;
    dialogs->onDialog([&](QDialog &d) {
        auto &dialog = static_cast<TF_Customer_ChangeID &>(d);
        EXPECT_EQ(dialog.Label_Khlx->text(), u"维修厂"_s);
        dialog.BitBtn1->click();
        dialog.AdvEdit1->setText(u"K2"_s);
        dialog.BitBtn1->click();
        // The result turns to Accepted only when the dialog is accepted, so any other value after
        // the refusal means it is still waiting for input.
        stayedOpen = dialog.result() != QDialog::Accepted;
        // The blanks around the code are deliberate: bill and list must both end up with K9,
        // trimmed.
        dialog.AdvEdit1->setText(u" K9 "_s);
        test_support::screenshot(dialog, u"TF_Customer_ChangeID"_s);
        dialog.BitBtn1->click();
    });
    list->N14Click();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(dialogs->texts(),
              (QStringList{u"客户编码不能为空，请重新输入！"_s, u"服务器返回提示：客户编号“K2”已经存在"_s}));
    EXPECT_EQ(value(u"SELECT C_id FROM PJ_CK WHERE id = 'CK1'"_s), u"K9"_s);
    EXPECT_EQ(list->CDS_Khxx.FieldByName(u"C_ID").asString(), u"K9"_s);
}

// Moves three customers to another category, then deletes first with a refusal and then with
// success, comparing list and database.
TEST_F(CustomerScreens, deletesAndMovesChangeTheListOnlyAfterTheServerTookThem)
{
    exec({u"INSERT INTO CustomerBasic (C_ID, C_Name, C_Type) VALUES ('K1', '甲', '00000001'), "
          "('K2', '乙', '00000001'), ('K3', '丙', '00000001')"_s,
          u"INSERT INTO PJ_CK (id, C_id, KhHyZt, Dj_zt) VALUES ('CK1', 'K3', 0, 1)"_s});
    TF_Set_Customer *list = openList();
    ASSERT_NE(list, nullptr);
    list->BitBtn1Click();
    ASSERT_EQ(list->CDS_Khxx.RecordCount(), 3);

    list->DBGridEh1->selectAll();
    const QList<QTreeWidgetItem *> repairShops =
        list->RzTreeView1->findItems(u"维修厂"_s, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(repairShops.isEmpty());
    list->moveSelectedTo(repairShops.first());
    EXPECT_EQ(value(u"SELECT CAST(COUNT(*) AS TEXT) FROM CustomerBasic WHERE C_Type = '00000002'"_s), u"3"_s);
    list->CDS_Khxx.First();
    EXPECT_EQ(list->CDS_Khxx.FieldByName(u"NoteName").asString(), u"维修厂"_s) << "changed in place";

    // One yes for each of the two delete questions.
    dialogs->answers = {true, true};
    list->DBGridEh1->selectAll();
    // The bill of K3 blocks the whole request, so K1 and K2 stay as well and the list keeps 3
    // rows.
    list->SpeedButton8Click(); // all three: K3 has a bill, so none goes
    EXPECT_EQ(list->CDS_Khxx.RecordCount(), 3);
    // With no selection left, the delete applies to the current row, hence the [1] in the second
    // question.
    list->DBGridEh1->clearSelection();
    ASSERT_TRUE(list->CDS_Khxx.Locate({u"C_ID"_s}, {u"K1"_s}));
    list->SpeedButton8Click();
    EXPECT_EQ(list->CDS_Khxx.RecordCount(), 2);
    EXPECT_EQ(value(u"SELECT CAST(COUNT(*) AS TEXT) FROM CustomerBasic"_s), u"2"_s);
    const QStringList texts = dialogs->texts();
    // Asserted, not just expected, because the texts are read by index below.
    ASSERT_EQ(texts.size(), 3) << shownTexts();
    EXPECT_EQ(texts[0], u"是否要删除选中的[3]条客户信息?"_s);
    EXPECT_EQ(texts[1], u"服务器返回提示！以下客户已有业务数据或欠款，不能删除：K3"_s);
    EXPECT_EQ(texts[2], u"是否要删除选中的[1]条客户信息?"_s);
}

TEST_F(CustomerScreens, theImportSendsARowPerCustomerAndLogsEachOne)
{
    QTemporaryDir dir;
    spreadsheet::SheetContents sheet;
    auto text = spreadsheet::SheetCell::ofText;
    // Below the header: a complete row, one with an unknown category, one with no category and an
    // amount that is no number, and a short row without a code.
    sheet.rows = {
        {text(u"客户编号"_s), text(u"客户名称"_s), text(u"客户类型"_s), text(u"期初金额"_s), text(u"车牌号码"_s)},
        {text(u"D1"_s), text(u"导入甲"_s), text(u"维修厂"_s), spreadsheet::SheetCell::ofNumber(30), text(u"粤C1"_s)},
        {text(u"D2"_s), text(u"导入乙"_s), text(u"没有的类型"_s), text(u""_s), text(u""_s)},
        {text(u"D3"_s), text(u"导入丙"_s), text(u""_s), text(u"x"_s), text(u""_s)},
        {text(u""_s), text(u"不导入"_s)}};
    const QString path = dir.filePath(u"customers.xlsx"_s);
    QString error;
    ASSERT_TRUE(spreadsheet::writeXlsx(sheet, path, &error)) << error.toStdString();

    TF_InputCustomer import;
    import.openFile(path);
    // The three rows with a code are numbered 1 to 3, and the row without one gets 0 and is not
    // sent.
    EXPECT_EQ(import.index_t.mid(0, 4), (QList<int>{1, 2, 3, 0}));
    test_support::screenshot(import, u"TF_InputCustomer"_s);
    import.BitBtn1Click();
    // The failure of the second row does not stop the third. The row without a code is neither
    // logged nor counted, giving 2 imported and 1 failed.
    EXPECT_EQ(import.Memo1->toPlainText().split(u'\n'),
              (QStringList{u"开始导入数据"_s, u"导入客户：导入甲成功"_s,
                           u"导入客户：导入乙失败，失败原因：服务器返回提示！客户类型“没有的类型”不存在"_s,
                           u"导入客户：导入丙成功"_s, u"导入客户完成；导入成功2个，导入失败1个"_s}));
    test_support::screenshot(import, u"TF_InputCustomer_done"_s);
    EXPECT_EQ(value(u"SELECT C_Type || '|' || CarNO FROM CustomerBasic WHERE C_ID = 'D1'"_s), u"00000002|粤C1"_s);
    EXPECT_EQ(value(u"SELECT sm FROM PJ_CK WHERE C_id = 'D1'"_s), u"期初建账"_s);
    // A blank category falls back to the root, whereas an unknown name is refused; the x in the
    // amount column does not stop the row either.
    EXPECT_EQ(value(u"SELECT C_Type FROM CustomerBasic WHERE C_ID = 'D3'"_s), u"00000001"_s);

    // A new instance, so the button's state comes from the failed opening alone and not from the
    // import before it.
    TF_InputCustomer broken;
    broken.openFile(dir.filePath(u"missing.xlsx"_s));
    EXPECT_FALSE(broken.BitBtn1->isEnabled());
    ASSERT_FALSE(dialogs->texts().isEmpty());
    EXPECT_TRUE(dialogs->texts().last().startsWith(u"打开EXCEL失败,错误信息:"_s));
}

// No list screen is involved: the editor opens inside the addCustomer call, which returns the
// saved contact to its caller.
TEST_F(CustomerScreens, aRepairScreenRegistersTheCustomerOfAPlateThroughTheEntryPoint)
{
    dialogs->onDialog([&](QDialog &d) {
        auto &editor = static_cast<TF_Set_CustomerAdd &>(d);
        editor.show();
        EXPECT_FALSE(editor.CheckBox3->isVisibleTo(&editor));
        EXPECT_EQ(editor.CDS_Car.RecordCount(), 1);
        // Only the category is chosen by hand; name, phone, plate and brand come from the
        // arguments.
        chooseCategory(editor, u"维修厂"_s);
        editor.BitBtn1->click();
    });
    const std::optional<master_data::CustomerContact> added =
        master_data::addCustomer({u"王五"_s, u"王先生"_s, u"13900000000"_s, u"粤A88888"_s, u"大众"_s, u"白"_s, {}, {}});
    ASSERT_TRUE(added) << shownTexts();
    EXPECT_EQ(added->name, u"王五"_s);
    EXPECT_EQ(added->tel, u"13900000000"_s);
    // The code returned to the caller must be the one the vehicle was stored under, together with
    // the brand passed in.
    EXPECT_EQ(value(u"SELECT C_ID || '|' || CarType FROM C_CarBasic WHERE C_CarNO = '粤A88888'"_s),
              added->code + u"|大众"_s);
}

// The brand and colour cells of a vehicle drop down the vehicle-model and colour lists as they are
// when the cell opens; a value typed past the list is kept.
TEST_F(CustomerScreens, theVehicleBrandAndColourCellsOfferTheirPickLists)
{
    TF_Set_Customer *list = openList();
    ASSERT_NE(list, nullptr) << shownTexts();
    U_Public::Sycx_List = {u"大众朗逸"_s, u"丰田卡罗拉"_s};
    U_Public::Car_Ys_List = {u"白色"_s, u"黑色"_s};
    QStringList offered;
    QString storedBrand;
    dialogs->onDialog([&](QDialog &d) {
        auto &editor = static_cast<TF_Set_CustomerAdd &>(d);
        editor.show();
        for (const int column : {1, 2}) {
            const QModelIndex cell = editor.DBGridEh1->model()->index(0, column);
            QAbstractItemDelegate *delegate = editor.DBGridEh1->itemDelegateForIndex(cell);
            // The delegate is asked for its cell editor directly, without opening the cell on
            // screen. The pointer deletes the widget at the end of each pass, before the dialog
            // goes.
            std::unique_ptr<QWidget> widget(delegate->createEditor(editor.DBGridEh1, {}, cell));
            auto *box = qobject_cast<QComboBox *>(widget.get());
            ASSERT_NE(box, nullptr) << column;
            EXPECT_TRUE(box->isEditable());
            for (int i = 0; i < box->count(); ++i) {
                offered << box->itemText(i);
            }
            if (column == 1) {
                box->setCurrentText(u"自填车型"_s);
                // Committing the cell writes to the vehicle dataset, so the typed brand is read
                // back from there and not from the combo box.
                delegate->setModelData(box, editor.DBGridEh1->model(), cell);
                storedBrand = editor.CDS_Car.FieldByName(u"CarType").asString();
            }
        }
        // Leaves without saving; the offered lists and the stored brand have already been
        // collected.
        editor.reject();
    });
    list->SpeedButton5->click();
    // Brands come before colours because column 1 is visited before column 2.
    EXPECT_EQ(offered, (QStringList{u"大众朗逸"_s, u"丰田卡罗拉"_s, u"白色"_s, u"黑色"_s}));
    EXPECT_EQ(storedBrand, u"自填车型"_s);
}

} // namespace
