// "配件信息" and its dialogs offscreen through the real proxy: opened from the main menu, adding
// and changing a part, disabling, a new code, the batch price change, the member-type discounts of
// a category and the import from spreadsheet files made by our own writer.
#include "base/U_Public.h"
#include "base/query.h"
#include "grids/data_grid.h"
#include "lookups/U_Public_trees.h"
#include "master_data_fixture.h"
#include "screenshot.h"
#include "shell/TForm1.h"
#include "shell/hubs/TF_Setup.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <client_dataset.h>
#include <gtest/gtest.h>
#include <master_data/TF_M_Input_new.h>
#include <master_data/TF_Part.h>
#include <master_data/TF_PartBasic.h>
#include <master_data/TF_Part_ChangeSpid.h>
#include <master_data/TF_SetPrice.h>
#include <master_data/TForm_Hyxfdzl.h>
#include <xlsx_writer.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Gives each test a fresh main window, while the account set is shared by the whole suite. The
// tests therefore use part codes of their own, and rows left behind can be met by later tests.
class PartsScreen : public MasterDataTest
{
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        form = std::make_unique<TForm1>();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the window that was built on top of the logged-in client goes
        // before the client is torn down.
        form.reset();
        MasterDataTest::TearDown();
    }

    // Opens the parts list as the operator does, from the settings menu.
    TF_Part &openParts()
    {
        // The tab is opened by the settings button and then found under its form name, so the menu
        // path is tested along with the screen. If it did not open, the messages shown so far
        // explain why.
        form->F_Setup1->AdvShapeButton1Click();
        auto *screen = qobject_cast<TF_Part *>(U_Public::findOpenForm(u"F_Part"_s));
        EXPECT_NE(screen, nullptr) << shownTexts();
        return *screen;
    }

    QString value(const QString &sql)
    {
        const std::optional<QStringList> column = query::firstColumn(sql);
        return column && !column->isEmpty() ? column->first() : QString();
    }
    // Writes at the server past the client, so a list that is already open shows the change after
    // its next query(). A failure here is fatal to this function alone; the calling test goes on.
    void direct(const QString &sql)
    {
        const QString error = server->execInAccountSet(sql);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }
    // Tells whether the list stands on the given part, without moving it. The check for an empty
    // list comes first, so no field is read without a row.
    static bool current(TF_Part &screen, const QString &code)
    {
        return !screen.CDS_Spxx.IsEmpty() && screen.CDS_Spxx.FieldByName(u"P_ID").asString() == code;
    }

    std::unique_ptr<TForm1> form;
};

TEST_F(PartsScreen, aPartIsAddedChangedAndDisabledFromTheList)
{
    TF_Part &screen = openParts();
    test_support::screenshot(*form, u"TF_Part"_s);
    QString proposed;
    dialogs->onDialog([&](QDialog &d) {
        auto &editor = static_cast<TF_PartBasic &>(d);
        // The proposed code has to be read before the next line overwrites it.
        proposed = editor.AdvEdit1->text();
        editor.AdvEdit1->setText(u"P100"_s);
        editor.AdvEdit2->setText(u"前刹车片"_s);
        editor.AdvComboBox1->setCurrentText(u"套"_s);
        // The category is picked through the tree: its first item is made current, and
        // takeCategory() hands that item to the editor. Without a category the save would be
        // refused.
        editor.AdvEditBtn1Click();
        editor.RzTreeView1->setCurrentItem(editor.RzTreeView1->topLevelItem(0));
        editor.takeCategory();
        // setText() alone does not send textEdited, and the member price follows that signal, so
        // it is emitted by hand on the next line.
        editor.prices[6]->setText(u"88"_s);
        emit editor.prices[6]->textEdited(u"88"_s); // as typed: the member price follows
        // An opening quantity needs the warehouse that is chosen two lines further down; the 4 is
        // expected in that warehouse's stock row.
        editor.AdvEdit19->setText(u"4"_s);
        editor.AdvEdit20->setText(u"50"_s);
        editor.AdvComboBox2->setCurrentText(u"总仓库"_s);
        // With this box ticked, the editor stays open for another part after a save. Cleared, the
        // save ends the dialog.
        editor.CheckBox3->setChecked(false);
        test_support::screenshot(editor, u"TF_PartBasic"_s);
        editor.Button1->click();
    });
    screen.SpeedButton[1]->click();
    EXPECT_EQ(proposed, u"00001"_s);
    // The short name qscp was not typed: it is made from the pinyin initials of 前刹车片. The member
    // price is cut off here and compared as a number below, since its text form depends on the
    // server.
    EXPECT_EQ(value(u"select P_Name || '|' || P_Unit || '|' || P_NameShort || '|' || cast(P_Member_Price as text) "
                    "from PartBasic where P_ID = 'P100'"_s)
                  .section(u'|', 0, 2),
              u"前刹车片|套|qscp"_s);
    EXPECT_DOUBLE_EQ(value(u"select P_Member_Price from PartBasic where P_ID = 'P100'"_s).toDouble(), 88);
    EXPECT_DOUBLE_EQ(value(u"select Part_SL from Stock where P_ID = 'P100' and W_Name = '总仓库'"_s).toDouble(), 4);
    // After the add, the list stands on the new part without a search.
    EXPECT_TRUE(current(screen, u"P100"_s));

    // What the editor does not show stays as stored.
    direct(u"update PartBasic set P_A_Unit = '箱', Unit_Connec = 10, Kc_SP = 1, Lately_PurchasePrice = 7 "
           "where P_ID = 'P100'"_s);
    // The update went past the client, so the list has to be read again before the editor is
    // opened on this part.
    screen.query();
    ASSERT_TRUE(screen.CDS_Spxx.Locate({u"P_ID"_s}, {u"P100"_s}));
    QString caption;
    bool codeLocked = false;
    dialogs->onDialog([&](QDialog &d) {
        auto &editor = static_cast<TF_PartBasic &>(d);
        caption = editor.windowTitle();
        codeLocked = !editor.AdvEdit1->isEnabled();
        editor.AdvEdit2->setText(u"后刹车片"_s);
        editor.prices[0]->setText(u"40"_s);
        // A tiny JPEG is made in memory and handed over as bytes, so the test needs no picture
        // file.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        QBuffer jpeg;
        jpeg.open(QIODevice::WriteOnly);
        image.save(&jpeg, "JPG");
        editor.choosePicture(jpeg.data());
        editor.Button1->click();
    });
    screen.SpeedButton[2]->click();
    EXPECT_EQ(caption, u"修改配件信息"_s);
    EXPECT_TRUE(codeLocked);
    EXPECT_EQ(value(u"select P_Name || '|' || P_A_Unit || '|' || cast(Unit_Connec as text) || '|' || "
                    "cast(Kc_SP as text) from PartBasic where P_ID = 'P100'"_s),
              u"后刹车片|箱|10|1"_s);
    EXPECT_DOUBLE_EQ(value(u"select Lately_PurchasePrice from PartBasic where P_ID = 'P100'"_s).toDouble(), 7);
    EXPECT_DOUBLE_EQ(value(u"select P_PurchasePrice1 from PartBasic where P_ID = 'P100'"_s).toDouble(), 40);
    EXPECT_EQ(value(u"select count(*) from Part_image where p_id = 'P100'"_s), u"1"_s); // the chosen picture is kept

    // The menu acts on the current row, so P100 is looked up again in case the save has moved it.
    ASSERT_TRUE(screen.CDS_Spxx.Locate({u"P_ID"_s}, {u"P100"_s}));
    screen.N_Disable->trigger();
    EXPECT_EQ(value(u"select count(*) from PartBasic where P_ID = 'P100' and P_StopUse = 1"_s), u"1"_s);
    EXPECT_TRUE(screen.CDS_Spxx.FieldByName(u"P_StopUse").asBoolean()); // still listed until the next query
    screen.query();
    // The new query drops the disabled part. Ticking the box must bring it back without another
    // query() from the test.
    EXPECT_FALSE(screen.CDS_Spxx.Locate({u"P_ID"_s}, {u"P100"_s}));
    screen.CheckBox1->click(); // 显示禁用配件
    EXPECT_TRUE(screen.CDS_Spxx.Locate({u"P_ID"_s}, {u"P100"_s}));
    EXPECT_TRUE(dialogs->texts().isEmpty()) << shownTexts();
}

TEST_F(PartsScreen, saveAndContinueKeepsTheEditorOpenForTheNextPart)
{
    TF_Part &screen = openParts();
    bool stayedOpen = false;
    QString nextCode;
    // Starts as "?" because an empty name is what the test expects; an empty start would pass even
    // if the handler did not run.
    QString nextName = u"?"_s;
    QString keptUnit;
    dialogs->onDialog([&](QDialog &d) {
        auto &editor = static_cast<TF_PartBasic &>(d);
        editor.CheckBox3->setChecked(true);
        editor.AdvEdit1->setText(u"C200"_s);
        editor.AdvEdit2->setText(u"雨刮"_s);
        editor.AdvComboBox1->setCurrentText(u"个"_s);
        // Sets the category number straight, without going through the tree.
        editor.LbID = u"00000001"_s;
        editor.Button1->click();
        // A save that ends the dialog sets the result to Accepted. Here the part is saved, yet the
        // editor must go on: it proposes another code, clears the name and keeps the unit.
        stayedOpen = editor.result() != QDialog::Accepted;
        nextCode = editor.AdvEdit1->text();
        nextName = editor.AdvEdit2->text();
        keptUnit = editor.AdvComboBox1->currentText();
        // Button1 leaves the editor open here, so it has to be closed by hand or the click that
        // opened it would not return.
        editor.Button2->click();
    });
    screen.SpeedButton[1]->click();
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(nextCode.isEmpty());
    EXPECT_NE(nextCode, u"C200"_s);
    EXPECT_EQ(nextName, QString());
    EXPECT_EQ(keptUnit, u"个"_s);
    EXPECT_TRUE(screen.CDS_Spxx.Locate({u"P_ID"_s}, {u"C200"_s})); // listed although the editor was left with Esc
}

TEST_F(PartsScreen, theEditorRefusesBeforeSending)
{
    TF_Part &screen = openParts();
    struct Case
    {
        const char *what;
        std::function<void(TF_PartBasic &)> fill;
        QString shown;
    };
    // The editor opens with a proposed code, so the case that changes nothing is stopped at the
    // name. Each later case fills in just enough to get past the checks before its own, which also
    // fixes their order.
    const Case cases[] = {
        {"blank code", [](TF_PartBasic &e) { e.AdvEdit1->setText(u"  "_s); }, u"商品编码不能为空，请重新输入！"_s},
        {"no name", [](TF_PartBasic &) {}, u"商品名称不能为空，请重新输入！"_s},
        {"no category", [](TF_PartBasic &e) { e.AdvEdit2->setText(u"拒绝件"_s); }, u"商品类别不能为空，请重新输入！"_s},
        {"a price too large",
         [](TF_PartBasic &e) {
             e.AdvEdit2->setText(u"拒绝件"_s);
             e.LbID = u"00000001"_s;
             // If the limit itself were refused, the message would name this price and not 最低售价,
             // which is prices[7] and one above the limit.
             e.prices[3]->setText(u"999999999"_s); // the largest that passes
             e.prices[7]->setText(u"1000000000"_s);
         },
         u"最低售价金额过大，请重新输入！"_s},
        {"opening stock without a warehouse",
         [](TF_PartBasic &e) {
             e.AdvEdit2->setText(u"拒绝件"_s);
             e.LbID = u"00000001"_s;
             // Clears the choice of warehouse; the quantity of 2 on the next line is what makes
             // one necessary.
             e.AdvComboBox2->setCurrentIndex(-1);
             e.AdvEdit19->setText(u"2"_s);
         },
         u"请选择期初建账的配件存放的仓库！"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The whole list of messages is compared in each case, so those of the case before must
        // go.
        dialogs->clear();
        dialogs->onDialog([&](QDialog &d) {
            auto &editor = static_cast<TF_PartBasic &>(d);
            c.fill(editor);
            editor.Button1->click();
            // A refused save leaves the editor open; this closes it so that the next case can
            // start.
            editor.Button2->click();
        });
        screen.SpeedButton[1]->click();
        EXPECT_EQ(dialogs->texts(), QStringList{c.shown});
    }
    // Four of the five cases got as far as having a name or used this one, and no such part may
    // have reached the table.
    EXPECT_EQ(value(u"select count(*) from PartBasic where P_Name = '拒绝件'"_s), u"0"_s);
}

TEST_F(PartsScreen, aNewCodeIsTakenOnlyWhenFree)
{
    // OLD1 gets a stock row to show that stock follows the part to its new code. TAKEN is there to
    // be in the way.
    direct(u"insert into PartBasic (P_ID, P_Name, P_RetailPrice) values ('OLD1', '机油', 30)"_s);
    direct(u"insert into PartBasic (P_ID, P_Name) values ('TAKEN', '别的')"_s);
    direct(u"insert into Stock (P_ID, W_Name, Part_SL, Part_CB) values ('OLD1', '总仓库', 2, 5)"_s);
    TF_Part &screen = openParts();
    ASSERT_TRUE(screen.CDS_Spxx.Locate({u"P_ID"_s}, {u"OLD1"_s}));
    QString shownOld;
    dialogs->onDialog([&](QDialog &d) {
        auto &dialog = static_cast<TF_Part_ChangeSpid &>(d);
        shownOld = dialog.Label_Spid1->text();
        test_support::screenshot(dialog, u"TF_Part_ChangeSpid"_s);
        // A refusal leaves the dialog open, so four codes are tried in one opening. The blank one
        // is stopped by the client, the next two by the server, and " NEW1 " is taken with its
        // blanks trimmed.
        for (const QString &typed : {u"   "_s, u"TAKEN"_s, u"临时配件"_s, u" NEW1 "_s}) {
            dialog.AdvEdit1->setText(typed);
            dialog.Button1->click();
            // Once a code is accepted the dialog is done, and the handler must not touch it
            // further.
            if (dialog.result() == QDialog::Accepted) {
                return;
            }
        }
    });
    screen.N_ChangeCode->trigger();
    EXPECT_EQ(shownOld, u"OLD1"_s);
    EXPECT_EQ(dialogs->texts(),
              (QStringList{u"商品编码不能为空，请重新输入！"_s, u"服务器返回提示：配件编码“TAKEN”已经存在"_s,
                           u"服务器返回提示：“临时配件”是系统保留的编码，不能使用"_s}));
    EXPECT_TRUE(current(screen, u"NEW1"_s)); // the row shows the new code without a new query
    // The stock row has moved along with the code, and the old code is gone from the parts.
    EXPECT_EQ(value(u"select count(*) from Stock where P_ID = 'NEW1'"_s), u"1"_s);
    EXPECT_EQ(value(u"select count(*) from PartBasic where P_ID = 'OLD1'"_s), u"0"_s);
}

TEST_F(PartsScreen, batchRulesRunInOrderAndANegativeRunChangesNothing)
{
    // The member price starts at 1, far from each retail price, so a rule that did not run would
    // show at once.
    for (const auto &[code, retail] : {std::pair{u"B1"_s, 10}, {u"B2"_s, 20}}) {
        direct(u"insert into PartBasic (P_ID, P_Name, P_RetailPrice, P_Member_Price) values ('%1', '件', %2, 1)"_s
                   .arg(code)
                   .arg(retail));
    }
    TF_Part &screen = openParts();
    // The price change works on the parts that the list holds, so the search decides what is
    // changed; the question asked below must speak of 2 parts.
    screen.AdvEdit1->setText(u"B"_s); // the list holds B1 and B2 only
    screen.BitBtn4->click();
    // Targets are counted from 1 and the arrays from 0, so target 7 is entry 6, while the source
    // is used as a combo index as it stands. The operator is set before the value because choosing
    // one can reset the value box, as the "+" further down shows.
    const auto rule = [](TF_SetPrice &d, int target, int source, const QString &op, const QString &value) {
        d.source[target - 1]->setCurrentIndex(source);
        d.op[target - 1]->setCurrentText(op);
        d.value[target - 1]->setText(value);
    };
    QString question;
    // Answers the question that comes before the change; it must be queued before the button is
    // clicked.
    dialogs->answers.push_back(true);
    dialogs->onDialog([&](QDialog &d) {
        auto &dialog = static_cast<TF_SetPrice &>(d);
        rule(dialog, 7, 7, u"*"_s, u"110"_s); // 零售价格 = 零售价格 × 110 %
        rule(dialog, 9, 7, u"*"_s, u"100"_s); // 会员售价 = the new 零售价格
        test_support::screenshot(dialog, u"TF_SetPrice"_s);
        dialog.Button1->click();
    });
    screen.SpeedButton[4]->click();
    ASSERT_FALSE(dialogs->shown.empty());
    EXPECT_EQ(dialogs->shown.front().text, u"您确定要对当前选中的2个商品进行调价吗？"_s);
    const QString prices = u"select cast(P_RetailPrice as text) || '/' || cast(P_Member_Price as text) from PartBasic "
                           "where P_ID = '%1'"_s;
    // Turns both texts into numbers and back, so that differing decimals from the server, such as
    // 11 and 11.00, compare alike.
    const auto both = [&](const QString &code) {
        const QStringList parts = value(prices.arg(code)).split(u'/');
        return QString::number(parts.value(0).toDouble()) + u'/' + QString::number(parts.value(1).toDouble());
    };
    // The second rule must see the result of the first: 10 × 110 % = 11, and then 11 × 100 % = 11
    // for the member price. Had it used the old retail price, that would be 10.
    EXPECT_EQ(both(u"B1"_s), u"11/11"_s);
    EXPECT_EQ(both(u"B2"_s), u"22/22"_s);

    dialogs->clear();
    dialogs->answers.push_back(true);
    bool stayedOpen = false;
    dialogs->onDialog([&](QDialog &d) {
        auto &dialog = static_cast<TF_SetPrice &>(d);
        // Changing to "+" must set the value to 0 and hide the percent sign, since the value is
        // then an amount and not a percentage.
        dialog.op[6]->setCurrentText(u"+"_s);
        EXPECT_EQ(dialog.value[6]->text(), u"0"_s);
        EXPECT_FALSE(dialog.percent[6]->isVisibleTo(&dialog));
        // The retail price is 11 by now, so B1 comes to 11 - 15 = -4. B2 would come to 7 and be
        // valid, yet it must stay at 22 because one bad part stops the whole run.
        rule(dialog, 7, 7, u"-"_s, u"15"_s); // B1 would fall to -4
        dialog.Button1->click();
        stayedOpen = dialog.result() != QDialog::Accepted;
        dialog.Button2->click();
    });
    screen.SpeedButton[4]->click();
    EXPECT_TRUE(stayedOpen);
    // The question and then the failure message. The dialog stays open, so the rule can be
    // corrected.
    ASSERT_EQ(dialogs->shown.size(), 2u);
    EXPECT_EQ(dialogs->shown.back().title, u"调价失败"_s);
    EXPECT_EQ(dialogs->shown.back().text, u"调价后以下配件的价格小于或等于0，本次调价没有执行：B1"_s);
    EXPECT_EQ(both(u"B1"_s), u"11/11"_s);
    EXPECT_EQ(both(u"B2"_s), u"22/22"_s);
}

// Parts dropped on a category move there on the server and change in the list in place, the
// current row kept; the list is not read again.
TEST_F(PartsScreen, droppedPartsMoveToTheCategoryAndTheListFollowsInPlace)
{
    direct(u"insert into Part_Class (Father_Num, Child_Num, NoteName, Folder, FileType) "
           "values ('00000001', '00000008', '滤清器', 0, 0)"_s);
    // M2 is the part to be moved; the other two start in the same category and must not follow it.
    direct(u"insert into PartBasic (P_ID, P_Name, P_Unit, P_Specifications) values "
           "('M1', '甲', '个', '00000001'), ('M2', '乙', '个', '00000001'), ('M3', '丙', '个', '00000001')"_s);
    TF_Part &screen = openParts();
    // Loads the tree after the new category was inserted, so the drop target is in it.
    U_Public::LoadTree_Splx(screen.RzTreeView1);
    screen.query();
    ASSERT_TRUE(screen.CDS_Spxx.Locate({u"P_ID"_s}, {u"M2"_s}));
    const int current = screen.CDS_Spxx.RecNo();
    screen.DBGridEh1->clearSelection();
    // RecNo counts from 1 and the grid's rows from 0. Clearing the selection first makes M2 the
    // one selected part.
    screen.DBGridEh1->selectRow(current - 1);
    // Takes the root's first child, which is the new category as long as no other test has left
    // one behind.
    QTreeWidgetItem *filters = screen.RzTreeView1->topLevelItem(0)->child(0);
    ASSERT_NE(filters, nullptr);
    screen.moveSelectedTo(filters);
    EXPECT_TRUE(dialogs->texts().isEmpty()) << shownTexts();
    EXPECT_EQ(value(u"select P_ID from PartBasic where P_Specifications = '00000008'"_s), u"M2"_s);
    EXPECT_EQ(screen.CDS_Spxx.RecNo(), current);
    EXPECT_EQ(screen.CDS_Spxx.FieldByName(u"cx").asString(), u"滤清器"_s);
    EXPECT_EQ(screen.CDS_Spxx.FieldByName(u"P_Specifications").asString(), u"00000008"_s);
    ASSERT_TRUE(screen.CDS_Spxx.Locate({u"P_ID"_s}, {u"M1"_s}));
    EXPECT_EQ(screen.CDS_Spxx.FieldByName(u"P_Specifications").asString(), u"00000001"_s);
    // The suite shares its account set: the next tests expect the catalogue they made.
    direct(u"delete from PartBasic where P_ID in ('M1', 'M2', 'M3')"_s);
    // The discount test expects the root to have exactly one child, its own, so a category left
    // here would make it fail.
    direct(u"delete from Part_Class where Child_Num = '00000008'"_s);
}

TEST_F(PartsScreen, categoryDiscountsNeedALeafAndARateUpToOne)
{
    direct(u"insert into Part_Class (Father_Num, Child_Num, NoteName, Folder, FileType) "
           "values ('00000001', '00000007', '滤清器', 0, 0)"_s);
    TF_Part &screen = openParts();
    U_Public::LoadTree_Splx(screen.RzTreeView1);
    QTreeWidgetItem *root = screen.RzTreeView1->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    // The root has a category below it, so it is no leaf and the discount dialog must not open for
    // it.
    screen.RzTreeView1->setCurrentItem(root);
    screen.N_Discount->trigger();
    EXPECT_EQ(dialogs->texts(), QStringList{u"请选择下边的子类型！"_s});

    dialogs->clear();
    ASSERT_EQ(root->childCount(), 1);
    screen.RzTreeView1->setCurrentItem(root->child(0));
    QString shownRate;
    dialogs->onDialog([&](QDialog &d) {
        auto &dialog = static_cast<TForm_Hyxfdzl &>(d);
        // Read before the first edit: the test has stored no rate for this category, and the
        // dialog must then offer 1.
        shownRate = dialog.CDS_Hylx_Setup.FieldByName(u"Dzl").asString();
        test_support::screenshot(dialog, u"TForm_Hyxfdzl"_s);
        // 1.5 is refused and leaves the dialog open, so 0.85 can be tried in the same opening.
        // Edit and Post put the rate into the data set, from which Button1 saves it.
        for (const double rate : {1.5, 0.85}) {
            dialog.CDS_Hylx_Setup.Edit();
            dialog.CDS_Hylx_Setup.FieldByName(u"Dzl").setFloat(rate);
            dialog.CDS_Hylx_Setup.Post();
            dialog.Button1->click();
        }
    });
    screen.N_Discount->trigger();
    EXPECT_EQ(shownRate, u"1"_s);
    EXPECT_EQ(dialogs->texts(), QStringList{u"会员类型“普通会员”的折扣率必须大于0且不大于1"_s});
    EXPECT_DOUBLE_EQ(
        value(u"select dzl from Part_Class_Hyzk where P_ID = '00000007' and M_T_Name = '普通会员'"_s).toDouble(), 0.85);
}

// Import files are written by our own writer into the test's folder.
class PartImport : public PartsScreen
{
protected:
    // Writes the rows as a workbook and returns its path. The first row passed in is the header
    // row.
    QString sheet(const QString &name, const std::vector<std::vector<QString>> &rows)
    {
        spreadsheet::SheetContents contents;
        for (const auto &row : rows) {
            std::vector<spreadsheet::SheetCell> cells;
            for (const QString &text : row) {
                // An empty text becomes a cell without content, as in a sheet that was not filled
                // in. A blank such as " " stays a text cell, which the import test needs for its
                // blank code.
                cells.push_back(text.isEmpty() ? spreadsheet::SheetCell{} : spreadsheet::SheetCell::ofText(text));
            }
            contents.rows.push_back(cells);
        }
        const QString path = settings.filePath(name);
        QString error;
        EXPECT_TRUE(spreadsheet::writeXlsx(contents, path, &error)) << error.toStdString();
        return path;
    }
    // Each target has its row in the grid, with a combo box in column 1. Index 0 means not mapped;
    // otherwise it is the column of the file, counted from 1.
    static int choiceOf(TF_M_Input_new &d, int target)
    {
        return static_cast<QComboBox *>(d.StringGrid1->cellWidget(target, 1))->currentIndex();
    }
};

TEST_F(PartImport, rowsAreSavedOneByOneAndBadRowsAreLogged)
{
    direct(u"insert into PartBasic (P_ID, P_Name) values ('I3', '已有')"_s);
    const QString broken = settings.filePath(u"broken.xlsx"_s);
    {
        // The inner block closes the file, so its bytes are on disk before the dialog opens it.
        // They begin like a zip archive, as a workbook does, but nothing valid follows.
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PK\x03\x04 not a workbook");
    }
    // I1 is a good row. I2 has two unreadable numbers and is still saved. I3 exists already and I4
    // names an unknown type, so the server refuses both. The row with a blank code ends the
    // reading, so I6 after it is not reached.
    const QString path = sheet(
        u"parts.xlsx"_s, {{u"配件编码"_s, u"配件名称"_s, u"零售价格"_s, u"库存上限"_s, u"配件类型"_s, u"库存数量 "_s},
                          {u"I1"_s, u"机滤"_s, u"25.5"_s, u"5"_s, u""_s, u"3"_s},
                          {u"I2"_s, u"空滤"_s, u"便宜"_s, u"5.5"_s, u""_s, u"2"_s},
                          {u"I3"_s, u"重复"_s, u"1"_s, u""_s, u""_s, u""_s},
                          {u"I4"_s, u"无类"_s, u"1"_s, u""_s, u"没有的类型"_s, u""_s},
                          {u" "_s, u"空编码"_s, u"1"_s, u""_s, u""_s, u""_s},
                          {u"I6"_s, u"不读"_s, u"1"_s, u""_s, u""_s, u""_s}});
    TF_Part &screen = openParts();
    QStringList log;
    // Each of these starts with the opposite of what is expected, so the checks fail if the
    // handler does not run.
    bool disabledAfterBroken = false;
    bool enabledAfterGood = false;
    bool warehouseBeforeMapping = true;
    bool warehouseAfterMapping = false;
    int quantityChoice = -1;
    dialogs->onDialog([&](QDialog &d) {
        auto &dialog = static_cast<TF_M_Input_new &>(d);
        // The broken file comes first in the same dialog, to show that a good file chosen
        // afterwards enables the import again.
        dialog.openFile(broken);
        disabledAfterBroken = !dialog.Button1->isEnabled();
        dialog.openFile(path);
        enabledAfterGood = dialog.Button1->isEnabled();
        // "库存数量 " has a trailing blank: not mapped by itself.
        quantityChoice = choiceOf(dialog, master_data::importStockQuantity);
        // The warehouse box must appear once a stock quantity is mapped. isVisibleTo() asks
        // whether it would show within the dialog, whatever the state of the dialog itself.
        warehouseBeforeMapping = dialog.AdvComboBox1->isVisibleTo(&dialog);
        dialog.mapTarget(master_data::importStockQuantity, 6);
        warehouseAfterMapping = dialog.AdvComboBox1->isVisibleTo(&dialog);
        test_support::screenshot(dialog, u"TF_M_Input_new"_s);
        dialog.Button1->click(); // no warehouse chosen yet
        dialog.AdvComboBox1->setCurrentText(u"总仓库"_s);
        dialog.Button1->click();
        test_support::screenshot(dialog, u"TF_M_Input_new_log"_s);
        log = dialog.Memo1->toPlainText().split(u'\n');
        dialog.Button3->click();
    });
    screen.SpeedButton[6]->click();

    EXPECT_TRUE(disabledAfterBroken);
    EXPECT_TRUE(enabledAfterGood);
    EXPECT_EQ(quantityChoice, 0);
    EXPECT_FALSE(warehouseBeforeMapping);
    EXPECT_TRUE(warehouseAfterMapping);
    ASSERT_GE(dialogs->shown.size(), 2u);
    EXPECT_TRUE(dialogs->shown[0].text.startsWith(u"打开EXCEL失败,错误信息:"_s)) << shownTexts();
    EXPECT_EQ(dialogs->shown[1].text, u"导入的配件有库存数量，请选择存放仓库！"_s);
    EXPECT_EQ(log, (QStringList{u"开始导入数据"_s, u"导入商品：机滤成功"_s, u"导入商品：空滤成功"_s,
                                u"导入商品：重复失败，失败原因：服务器返回提示！配件编码“I3”已经存在"_s,
                                u"导入商品：无类失败，失败原因：服务器返回提示！配件类型“没有的类型”不存在"_s}));
    // I1 and I2 are there; I4 was refused and I6 stands below the row at which reading ended.
    EXPECT_EQ(value(u"select count(*) from PartBasic where P_ID in ('I1', 'I2', 'I4', 'I6')"_s), u"2"_s);
    EXPECT_DOUBLE_EQ(value(u"select P_RetailPrice from PartBasic where P_ID = 'I1'"_s).toDouble(), 25.5);
    // The empty type cell puts the part into the root category.
    EXPECT_EQ(value(u"select cast(P_StockUp as text) || '|' || P_Specifications from PartBasic where P_ID = 'I1'"_s),
              u"5|00000001"_s);
    EXPECT_EQ(value(u"select cast(P_StockUp as text) || '|' || cast(P_RetailPrice as text) from PartBasic "
                    "where P_ID = 'I2'"_s)
                  .section(u'|', 0, 0),
              u"0"_s); // "5.5" is no whole number, "便宜" no number
    // The count above has shown that I2 exists, so this 0 is its stored price and not an empty
    // result.
    EXPECT_DOUBLE_EQ(value(u"select P_RetailPrice from PartBasic where P_ID = 'I2'"_s).toDouble(), 0);
    EXPECT_DOUBLE_EQ(value(u"select Part_SL from Stock where P_ID = 'I1' and W_Name = '总仓库'"_s).toDouble(), 3);
    EXPECT_DOUBLE_EQ(value(u"select Part_SL from Stock where P_ID = 'I2' and W_Name = '总仓库'"_s).toDouble(), 2);
}

TEST_F(PartImport, aFileWithoutACodeColumnIsNotImported)
{
    // The single header matches the name, so no column is mapped to the code.
    const QString path = sheet(u"nocode.xlsx"_s, {{u"配件名称"_s}, {u"无码件"_s}});
    TF_Part &screen = openParts();
    int page = -1;
    dialogs->onDialog([&](QDialog &d) {
        auto &dialog = static_cast<TF_M_Input_new &>(d);
        dialog.openFile(path);
        dialog.Button1->click();
        // Page 0 is where the mapping is made; a refused import must stay on it.
        page = dialog.PageControl1->currentIndex();
        dialog.Button2->click();
    });
    screen.SpeedButton[6]->click();
    EXPECT_EQ(page, 0);
    EXPECT_EQ(dialogs->texts(), QStringList{u"请选配件编码对应字段！"_s});
    EXPECT_EQ(value(u"select count(*) from PartBasic where P_Name = '无码件'"_s), u"0"_s);
}

} // namespace
