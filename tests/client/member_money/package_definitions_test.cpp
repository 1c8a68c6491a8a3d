// The package definitions offscreen through the real proxy, on both backends: the next code, the
// line routines, the line dialog's search and totals, and the list with its editor adding,
// changing and deleting packages, where a refused save or delete leaves everything as it was.
#include "../master_data/main_window_host.h"
#include "base/U_Public.h"
#include "base/query.h"
#include "logged_in_client.h"
#include "member_money/TF_B_Package.h"
#include "member_money/TF_B_Package_Add.h"
#include "member_money/TFtcfwAdd.h"
#include "member_money/member_money_screens.h"
#include "member_money/package_lines.h"
#include "package_fixture.h"
#include "screenshot.h"
#include "shell/screen_openers.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <client_dataset.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using member_money::PackageLineValues;

namespace {

// Only codes that are numbers throughout take part, so "ABC" and "A001" are passed over, and an
// empty list or a blank code starts the numbering at 00001. Five digits is a minimum width that
// pads with zeros and never cuts: 123456 is followed by 123457.
TEST(PackageCodes, theNextCodeIsTheNumericMaximumPlusOneInFiveDigits)
{
    const std::pair<QStringList, QString> cases[] = {
        {{}, u"00001"_s},
        {{u""_s}, u"00001"_s},
        {{u"00009"_s}, u"00010"_s},
        {{u"00009"_s, u"00010"_s}, u"00011"_s},
        {{u"00041"_s, u"00007"_s}, u"00042"_s},
        // The text maximum would be "9" and propose 00010 again.
        {{u"9"_s, u"00041"_s}, u"00042"_s},
        {{u"ABC"_s}, u"00001"_s},
        {{u"00009"_s, u"ABC"_s, u"00010"_s, u"A001"_s}, u"00011"_s},
        {{u"123456"_s}, u"123457"_s},
    };
    for (const auto &[stored, next] : cases) {
        EXPECT_EQ(member_money::nextPackageCode(stored), next) << stored.join(u',').toStdString();
    }
}

TEST(PackageLineRoutines, linesAreAddedByPageAndChangedByTheirOwnKind)
{
    // The third value, the category, is filled for the service on purpose: the checks below prove
    // that it does not reach a service row. The amounts fit together, 3 times 45 making 135 here
    // and 2 times 100 making 200 for the product.
    const PackageLineValues service{u"F01"_s, u"洗车"_s, u"忽略"_s, 50, 3, 45, 135, u"外观"_s};
    const PackageLineValues product{u"C01"_s, u"机油"_s, u"油品"_s, 120, 2, 100, 200, u""_s};
    ClientDataSet lines;
    lines.createDataSet(member_money::packageLineFields());
    EXPECT_TRUE(member_money::appendPackageLine(0, service, lines));
    EXPECT_TRUE(member_money::appendPackageLine(1, product, lines));
    // The page number doubles as the line's kind, 0 for a service and 1 for a product. Any other
    // page has to be refused without leaving a half-filled row, which the record count of 2
    // confirms.
    EXPECT_FALSE(member_money::appendPackageLine(2, product, lines));
    ASSERT_EQ(lines.RecordCount(), 2);
    lines.First();
    EXPECT_EQ(lines.FieldByName(u"Lx").asString(), u"服务"_s);
    EXPECT_EQ(lines.FieldByName(u"Services_lb").asString(), QString()) << "a service has no category";
    EXPECT_EQ(lines.FieldByName(u"Package_CS").asInteger(), 3);
    lines.Next();
    EXPECT_EQ(lines.FieldByName(u"Services_lb").asString(), u"油品"_s);
    EXPECT_EQ(lines.FieldByName(u"Package_LX").asInteger(), 1);

    // A change takes the values of the line's own kind and keeps its kind and caption.
    struct Case
    {
        qint64 kind;
        bool changed;
        QString id;
    };
    // Each case gives the kind found in the row, whether the change is accepted, and the id
    // expected afterwards. Kind 7 is neither service nor product, so its row has to keep the
    // placeholder id "X".
    const Case cases[] = {{0, true, u"F09"_s}, {1, true, u"C09"_s}, {7, false, u"X"_s}};
    for (const Case &c : cases) {
        lines.emptyDataSet();
        member_money::appendPackageLine(0, service, lines);
        lines.Edit();
        // Every case starts from the same appended service line and then overwrites id, kind and
        // caption directly. The placeholder id shows whether anything was written, and the odd
        // caption shows that a change does not derive it again from the kind.
        lines.FieldByName(u"S_ID").setString(u"X"_s);
        lines.FieldByName(u"Package_LX").setInteger(c.kind);
        lines.FieldByName(u"Lx").setString(u"原类型"_s);
        lines.Post();
        // Both value sets are passed in every time and differ in their id, so the id in the row
        // tells which set was used: F09 for kind 0, C09 for kind 1.
        PackageLineValues s = service;
        s.id = u"F09"_s;
        PackageLineValues p = product;
        p.id = u"C09"_s;
        EXPECT_EQ(member_money::changePackageLine(s, p, lines), c.changed) << c.kind;
        EXPECT_EQ(lines.FieldByName(u"S_ID").asString(), c.id) << c.kind;
        EXPECT_EQ(lines.FieldByName(u"Package_LX").asInteger(), c.kind);
        EXPECT_EQ(lines.FieldByName(u"Lx").asString(), u"原类型"_s);
    }
}

// Opens the main window and the package list only when a test first asks for them, so the tests
// that work on a dialog alone run without either.
class PackageDefinitions : public PackageFixture
{
protected:
    void TearDown() override
    {
        if (m_screen) {
            m_screen->close();
        }
        // A deletion posted with deleteLater waits for an event loop, and none is running here.
        // Delivering it by hand lets a closed screen go while the main window still exists; only
        // then is the window destroyed, and the base fixture is torn down last.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_form.reset();
        PackageFixture::TearDown();
    }
    // The main window has to be there before the tab is opened. Later calls return the same screen
    // for as long as it lives.
    TF_B_Package &screen()
    {
        if (!m_form) {
            m_form = hostMainWindow();
        }
        if (!m_screen) {
            m_screen = qobject_cast<TF_B_Package *>(screens::openTab(u"TF_B_Package"_s, 9, 12));
        }
        return *m_screen;
    }
    std::unique_ptr<TForm1> m_form;
    // Becomes null by itself when the screen is destroyed, so TearDown skips the close and
    // screen() opens a new tab instead of using a dangling pointer.
    QPointer<TF_B_Package> m_screen;
};

TEST_F(PackageDefinitions, theEditorProposesTheNextCodeFromTheStoredOnes)
{
    const std::pair<QStringList, QString> cases[] = {
        {{}, u"00001"_s},
        {{u"00009"_s}, u"00010"_s},
        {{u"00009"_s, u"00010"_s}, u"00011"_s},
        {{u"00009"_s, u"00010"_s, u"ABC"_s}, u"00011"_s},
    };
    for (const auto &[stored, next] : cases) {
        // Codes left by an earlier case or by the fixture would raise the maximum, so the table is
        // emptied before each round.
        exec({u"DELETE FROM Package"_s});
        for (const QString &code : stored) {
            exec(
                {u"INSERT INTO Package (Package_id, Package_Name, Package_zt, Package_QX) VALUES ('%1', '套餐', 0, 0)"_s
                     .arg(code)});
        }
        // A new editor is built for each case, after its rows are stored, because the proposed
        // code is already in the field once the constructor returns.
        TF_B_Package_Add editor;
        EXPECT_EQ(editor.AdvEdit1->text(), next) << stored.join(u',').toStdString();
    }
}

TEST_F(PackageDefinitions, theLineDialogSearchesChoosesAndKeepsItsTotalsInStep)
{
    TFtcfwAdd dialog;
    // Confirming with nothing chosen only shows the message; the dialog must not count as
    // accepted, or the caller would add an empty line.
    dialog.Button1Click();
    EXPECT_EQ(dialogs->texts().join(u'|'), u"请先选择服务项目！"_s) << "no service chosen yet";
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    dialog.Edit1->setText(u"洗"_s); // one match fills the page without the picker
    dialog.Edit1KeyEnter();
    EXPECT_TRUE(dialog.Panel1->isHidden());
    EXPECT_EQ(dialog.Labelbh->text(), u"F01"_s);
    EXPECT_EQ(dialog.Label12->text(), u"50.00"_s);
    EXPECT_EQ(dialog.dxCurrencyEdit2->text(), u"50.00"_s);

    // The text is matched against codes as well as names. F01, F02 and F03 all contain "F0", but
    // F03 is stored with MrORWx 1 and is dropped, which leaves two rows.
    dialog.Edit1->setText(u"F0"_s); // two car-care matches, the repair-only item left out
    dialog.Edit1KeyEnter();
    ASSERT_FALSE(dialog.Panel1->isHidden());
    EXPECT_EQ(dialog.CDS_Fw->RecordCount(), 2);
    test_support::screenshot(dialog, u"TFtcfwAdd_picker"_s);
    // The key goes to the search field, not to the picker, so the operator can keep typing. The
    // picker starts on row 1 and Down takes it to row 2, the F02 item priced at 80.
    QTest::keyClick(dialog.Edit1, Qt::Key_Down); // the arrows move the picker, the focus stays
    EXPECT_EQ(dialog.CDS_Fw->RecNo(), 2);
    dialog.Edit1KeyEnter(); // Enter with the picker open chooses its row
    EXPECT_TRUE(dialog.Panel1->isHidden());
    EXPECT_EQ(dialog.Label8->text(), u"打蜡"_s);

    // The total follows count and price; a typed total sets the price unless the count is 0.
    dialog.dxCurrencyEdit1->setText(u"4"_s);
    // setText does not emit textEdited, which Qt reserves for typing by the user, so the signal is
    // sent by hand. 4 times 80 gives the total of 320.
    emit dialog.dxCurrencyEdit1->textEdited(u"4"_s);
    EXPECT_EQ(dialog.AdvEdit1->text(), u"320.00"_s);
    // Working backwards, a total of 100 over a count of 4 sets the price to 25.
    dialog.AdvEdit1->setText(u"100"_s);
    emit dialog.AdvEdit1->textEdited(u"100"_s);
    EXPECT_EQ(dialog.dxCurrencyEdit2->text(), u"25.00"_s);
    // With a count of 0 there is nothing to divide the typed 90 by, so the price stays at the 25
    // from the step before.
    dialog.dxCurrencyEdit1->setText(u"0"_s);
    dialog.AdvEdit1->setText(u"90"_s);
    emit dialog.AdvEdit1->textEdited(u"90"_s);
    EXPECT_EQ(dialog.dxCurrencyEdit2->text(), u"25.00"_s);
    test_support::screenshot(dialog, u"TFtcfwAdd_service"_s);

    dialog.PageControl1->setCurrentIndex(1);
    dialog.AdvEdit2->setText(u"机油"_s);
    dialog.AdvEdit2KeyEnter();
    EXPECT_EQ(dialog.Labelcpbh, u"C01"_s);
    // The product stores only the category number 0901; the dialog shows the name that Part_Class
    // holds for it.
    EXPECT_EQ(dialog.Label16->text(), u"油品"_s);
    EXPECT_EQ(dialog.AdvEdit4->text(), u"120.00"_s);
    test_support::screenshot(dialog, u"TFtcfwAdd_product"_s);

    // A service line's list price is the label's text as shown.
    dialog.Label12->setText(u"45.5"_s);
    ClientDataSet lines;
    lines.createDataSet(member_money::packageLineFields());
    // The product page was open last, so the dialog is turned back to the service page before the
    // line is taken from it. The count is still the 0 typed earlier.
    dialog.PageControl1->setCurrentIndex(0);
    U_Public::Add_Package(dialog, lines);
    EXPECT_DOUBLE_EQ(lines.FieldByName(u"S_Price").asFloat(), 45.5);
    EXPECT_EQ(lines.FieldByName(u"Package_CS").asInteger(), 0) << "a count of 0 is taken";
}

TEST_F(PackageDefinitions, packagesAreAddedChangedAndDeletedThroughTheList)
{
    exec({u"DELETE FROM Package"_s, u"DELETE FROM Package_mx"_s});
    screen().Query();
    // Both values are copied out while the editor is open, because it is gone by the time the
    // click on the list's button returns.
    QString proposedAfterSave;
    int linesAfterSave = -1;
    // The handler is registered first and runs inside the click below, which does not return until
    // the editor closes. That is also why capturing the local variables by reference works.
    dialogs->onDialog([&](QDialog &d) {
        auto &editor = static_cast<TF_B_Package_Add &>(d);
        EXPECT_EQ(editor.AdvEdit1->text(), u"00001"_s);
        editor.AdvEdit2->setText(u"洗车保养套餐"_s);
        editor.AdvEdit3->setText(u"390"_s);
        editor.AdvEdit4->setText(u"350"_s);
        editor.AdvEdit5->setText(u"365"_s);
        // Registers the answer for the line dialog, so it has to come before the AddLineClick that
        // opens it. At list prices, three washes at 50 and two oils at 120 make the 390 entered
        // above.
        addLine(u"洗车"_s, 0, 3);
        editor.AddLineClick();
        addLine(u"机油"_s, 1, 2);
        editor.AddLineClick();
        test_support::screenshot(editor, u"TF_B_Package_Add"_s);
        // With this box ticked a save keeps the editor open and clears it for another package.
        // That is why the code moves on to 00002 and the lines drop to 0 before Button2 closes it.
        ASSERT_TRUE(editor.CheckBox3->isChecked());
        editor.Button1->click();
        proposedAfterSave = editor.AdvEdit1->text();
        linesAfterSave = editor.CDS_TC->RecordCount();
        editor.Button2->click();
    });
    screen().Button1->click();
    EXPECT_EQ(proposedAfterSave, u"00002"_s);
    EXPECT_EQ(linesAfterSave, 0);
    EXPECT_EQ(stored(u"SELECT Package_id || '/' || Package_Name || '/' || Package_QX FROM Package"_s),
              u"00001/洗车保养套餐/365"_s);
    EXPECT_EQ(stored(u"SELECT s_id || ':' || Package_lx || ':' || Package_cs FROM Package_mx ORDER BY Package_lx"_s),
              u"F01:0:3,C01:1:2"_s);
    ASSERT_EQ(screen().CDS_Package->RecordCount(), 1) << "the list shows what the editor stored";
    test_support::screenshot(screen(), u"TF_B_Package"_s);

    // A change keeps the code, loads the lines and keeps a product line's list price.
    dialogs->onDialog([&](QDialog &d) {
        auto &editor = static_cast<TF_B_Package_Add &>(d);
        EXPECT_EQ(editor.windowTitle(), u"修改套餐信息"_s);
        EXPECT_FALSE(editor.AdvEdit1->isEnabled());
        EXPECT_TRUE(editor.CheckBox3->isHidden());
        ASSERT_EQ(editor.CDS_TC->RecordCount(), 2);
        // Moves to the product line, the one whose dialog has its own title and hides the product
        // search: a change may alter the count but not swap the product.
        editor.CDS_TC->Last();
        dialogs->onDialog([](QDialog &l) {
            auto &line = static_cast<TFtcfwAdd &>(l);
            EXPECT_EQ(line.windowTitle(), u"修改套餐包含产品"_s);
            EXPECT_TRUE(line.AdvEdit2->isHidden());
            line.AdvEdit3->setText(u"5"_s);
            line.Button1->click();
        });
        editor.ModifyLineClick();
        EXPECT_DOUBLE_EQ(editor.CDS_TC->FieldByName(u"S_Price").asFloat(), 120);
        editor.AdvEdit2->setText(u"保养套餐"_s);
        // Stores the package with Package_zt 1, which the list leaves out until CheckBox1 is
        // ticked.
        editor.RadioButton2->setChecked(true);
        editor.Button1->click();
    });
    screen().ModifyClick();
    EXPECT_EQ(stored(u"SELECT Package_Name || '/' || Package_zt FROM Package WHERE Package_id = '00001'"_s),
              u"保养套餐/1"_s);
    EXPECT_EQ(stored(u"SELECT Package_cs FROM Package_mx WHERE s_id = 'C01'"_s), u"5"_s);
    EXPECT_EQ(screen().CDS_Package->RecordCount(), 0) << "a disabled package leaves the list";
    screen().CheckBox1->click();
    ASSERT_EQ(screen().CDS_Package->RecordCount(), 1);

    // A delete the server refuses leaves the row; one it takes removes it and logs it.
    ASSERT_EQ(server->execInAccountSet(u"DELETE FROM Package"_s), QString());
    // Queues a yes for the question DeleteClick asks before it deletes; each attempt uses up one
    // answer.
    dialogs->answers.push_back(true);
    screen().DeleteClick();
    EXPECT_TRUE(dialogs->texts().last().startsWith(u"服务器返回提示！"_s)) << shownTexts();
    EXPECT_EQ(screen().CDS_Package->RecordCount(), 1);
    // Puts the package back under the same code, so the row still shown in the list can now be
    // deleted on the server.
    exec(
        {u"INSERT INTO Package (Package_id, Package_Name, Package_zt, Package_QX) VALUES ('00001', '保养套餐', 1, 0)"_s});
    dialogs->answers.push_back(true);
    screen().DeleteClick();
    EXPECT_EQ(screen().CDS_Package->RecordCount(), 0);
    EXPECT_EQ(stored(u"SELECT COUNT(*) FROM Package_mx"_s), u"0"_s);
    EXPECT_EQ(stored(u"SELECT Content FROM UseLog WHERE Content LIKE '删除套餐%'"_s), u"删除套餐：00001;保养套餐"_s);
}

TEST_F(PackageDefinitions, aRefusedSaveKeepsTheEditorOpenWithItsValues)
{
    // Code 00007 is stored beforehand to be the taken one, and the empty line table lets the final
    // counts expose anything a refused save left behind.
    exec(
        {u"DELETE FROM Package"_s, u"DELETE FROM Package_mx"_s,
         u"INSERT INTO Package (Package_id, Package_Name, Package_zt, Package_QX) VALUES ('00007', '旧套餐', 0, 0)"_s});
    struct Case
    {
        const char *what;
        QString code;
        QString name;
        bool withLine;
        QString shown;
    };
    // The first three cases are stopped by the editor's own checks. Only the taken code is turned
    // down by the server, which its message shows by the prefix. A code or name made of spaces
    // counts as blank.
    const Case cases[] = {
        {"blank code", u"  "_s, u"新套餐"_s, true, u"套餐编号不能为空！"_s},
        {"blank name", u"00008"_s, u" "_s, true, u"套餐名称不能为空！"_s},
        {"no line", u"00008"_s, u"新套餐"_s, false, u"请选择套餐中包含的项目或产品！"_s},
        {"a taken code", u"00007"_s, u"新套餐"_s, true, u"服务器返回提示！套餐编号“00007”已经存在"_s},
    };
    for (const Case &c : cases) {
        // Messages pile up over the rounds, so they are cleared to let the comparison below see
        // this case's message alone, and to prove that there was exactly one.
        dialogs->clear();
        TF_B_Package_Add editor;
        editor.AdvEdit1->setText(c.code);
        editor.AdvEdit2->setText(c.name);
        if (c.withLine) {
            addLine(u"洗车"_s, 0, 1);
            editor.AddLineClick();
        }
        editor.Button1->click();
        EXPECT_NE(editor.result(), QDialog::Accepted) << c.what;
        EXPECT_EQ(dialogs->texts().join(u'|'), c.shown) << c.what;
        EXPECT_EQ(editor.AdvEdit2->text(), c.name) << c.what;
        EXPECT_EQ(editor.CDS_TC->RecordCount(), c.withLine ? 1 : 0) << c.what;
    }
    // Only the package stored at the start remains. The line count of 0 matters most for the taken
    // code, where a line was sent along with the refused package.
    EXPECT_EQ(stored(u"SELECT COUNT(*) FROM Package"_s), u"1"_s);
    EXPECT_EQ(stored(u"SELECT COUNT(*) FROM Package_mx"_s), u"0"_s);
}

} // namespace
