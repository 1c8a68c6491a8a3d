// The SMS centre "短信群发" and its dialogs offscreen through the real proxy, against the real server
// and the gateway simulator: the account, templates and switches, the password change, numbers
// collected from members and customers or imported, the bulk send and the send log; and the send
// window of template messages.
#include "base/U_Public.h"
#include "base/client_settings.h"
#include "grids/data_grid.h"
#include "messaging_fixture.h"
#include "screenshot.h"
#include "shell/TForm1.h"
#include "shell/screen_openers.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <messaging/TF_SMS.h>
#include <messaging/TF_SMS_Excel.h>
#include <messaging/TF_SMS_Pass.h>
#include <messaging/TF_SMS_Txt.h>
#include <messaging/TF_Send_SMS.h>
#include <messaging/U_Public_sms.h>
#include <messaging/U_SMS.h>
#include <messaging/messaging_entries.h>
#include <messaging/messaging_screens.h>
#include <messaging/sms_sending.h>
#include <notices/notices.h>
#include <sms_gateway/sms_gateway.h>
#include <sql_literal.h>
#include <xlsx_writer.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the SMS centre as a user would and checks what reaches the gateway simulator, the
// database, the ini files and the `U_Public` globals. The dialogs are modal, so a test hands its
// steps to `dialogs->onDialog` before the call that opens the window, and the steps run inside
// that call. Messages shown on the way are gathered in `dialogs` and compared afterwards, in
// order.
class SmsCentre : public MessagingTest
{
protected:
    void SetUp() override
    {
        MessagingTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        messaging::registerScreens(); // a test before may have taken the send window away
        // With no stored secret the server holds no account, so each test starts logged out and
        // `heldAccount` gives "|".
        ASSERT_EQ(server->execInAccountSet(u"DELETE FROM SmsSecret"_s), QString());
        // Category rows with `Father_Num` '0' stay, because the tests hang their own categories
        // below them.
        exec({u"DELETE FROM CustomerBasic"_s, u"DELETE FROM Customer_Type WHERE Father_Num <> '0'"_s,
              u"UPDATE SMS_SYS SET net = 0, hyjf = 0, hyxf = 0, khxf = 0, dhjf = 0, hyjf_nr = '', hyxf_nr = '', "
              "khxf_nr = '', dhjf_nr = ''"_s});
        // The second network gets two addresses separated by a semicolon. Nothing answers at the
        // first, so a login through this network works only when the second address is tried as
        // well.
        core::IniFile(u"SysSetup.ini"_s).writeString(u"install"_s, u"sms_net_1"_s, u"127.0.0.1:1;"_s + sim->address());
    }

    // Opens the centre as the top bar's button does and lets `act` work in it.
    void openCentre(const std::function<void(TF_SMS &)> &act)
    {
        // The handler has to be in place before `openModal`, which returns after the dialog has
        // ended. The cast is unchecked: the next dialog to open must be the centre.
        dialogs->onDialog([act](QDialog &d) { act(static_cast<TF_SMS &>(d)); });
        ASSERT_TRUE(screens::openModal(u"TF_SMS"_s));
    }

    // Only fills the fields and presses the button. Whether the login worked is read from the
    // messages, `Label18` or `heldAccount`.
    static void logIn(TF_SMS &centre, const QString &name, const QString &pass, int network = 0)
    {
        centre.AdvEdit1->setText(name);
        centre.AdvEdit2->setText(pass);
        centre.ComboBox1->setCurrentIndex(network);
        centre.BitBtn1->click();
    }

    // "account|password" as Get_SmsAccount gives them: the password never comes back.
    QString heldAccount()
    {
        QString result, name, pass;
        EXPECT_EQ(U_Public::_Server->Get_SmsAccount(U_Public::Client_Database, result, name, pass), 0);
        return name + u"|"_s + pass;
    }

    // -1 stored for on, 0 for off.
    QString flag(const QString &column)
    {
        // Any value other than -1 and 0 gives NULL, which matches neither "on" nor "off", so a
        // switch stored as 1 would fail the test. `this->` is needed because the parameter hides
        // the method of the same name.
        return this->column(u"SELECT CASE WHEN %1 = -1 THEN 'on' WHEN %1 = 0 THEN 'off' END FROM SMS_SYS"_s.arg(column))
            .value(0);
    }

    // Joins nine columns into one string, so that comparing it before and after an action shows
    // whether that action wrote any of them.
    QString settingsRow()
    {
        const QStringList rows = column(u"SELECT net || '|' || Auto_dl || '|' || hysr || '|' || hyjf || '|' || hyxf "
                                        "|| '|' || khxf || '|' || hysr_nr || '|' || hyjf_nr || '|' || khxf_nr FROM "
                                        "SMS_SYS"_s);
        return rows.value(0);
    }

    // The windows point at a refused character, word or number by selecting it, and the tests read
    // that selection here.
    static QString selected(QPlainTextEdit *memo) { return memo->textCursor().selectedText(); }

    void member(const QString &id, const QString &tel, int state = 0)
    {
        // `sql::quoted` supplies the quotation marks, so the placeholders have none. The number or
        // text is stored as given, spaces included, which the collecting tests rely on.
        exec({u"INSERT INTO Member (M_ID, M_Name, M_NameShort, M_Tel, M_State) VALUES (%1, %2, 'hy', %3, %4)"_s
                  .arg(sql::quoted(id), sql::quoted(u"会员"_s + id), sql::quoted(tel))
                  .arg(state)});
    }
};

TEST_F(SmsCentre, theTopBarOpensTheCentreFilledFromTheStoredSettingsWithoutWritingThem)
{
    keepAccount(account, password, false);
    exec({u"UPDATE SMS_SYS SET net = 1, hysr = -1, hysr_nr = '<会员姓名>生日快乐', khxf = -1, khxf_nr = '谢谢惠顾'"_s});
    // Taken after the UPDATE, so it holds the values the window is about to load.
    const QString before = settingsRow();
    auto form = std::make_unique<TForm1>();
    // Both timers are stopped so that they cannot fire while the modal window runs the event loop
    // and add dialogs of their own.
    form->Timer_Mrtx->stop();
    form->Timer_ShowTx->stop();

    QStringList tabs;
    dialogs->onDialog([&](QDialog &d) {
        auto &centre = static_cast<TF_SMS &>(d);
        EXPECT_EQ(centre.windowTitle(), u"短信群发"_s);
        for (int i = 0; i < centre.PageControl1->count(); ++i) {
            tabs << centre.PageControl1->tabText(i);
        }
        EXPECT_EQ(centre.PageControl1->currentIndex(), TF_SMS::SettingsTab);
        EXPECT_EQ(centre.AdvEdit1->text(), account);
        EXPECT_EQ(centre.AdvEdit2->echoMode(), QLineEdit::Password);
        EXPECT_EQ(centre.AdvEdit2->text(), u""_s); // the password stays on the server
        EXPECT_EQ(centre.ComboBox1->currentText(), u"电信用户"_s);
        EXPECT_FALSE(centre.CheckBox5->isChecked());
        EXPECT_TRUE(centre.templates[0].box->isChecked());
        EXPECT_EQ(centre.templates[0].memo->toPlainText(), u"<会员姓名>生日快乐"_s);
        // The placeholder counts as typed: <会员姓名> has 6 characters and 生日快乐 has 4, which leaves 50
        // of 60.
        EXPECT_EQ(centre.templates[0].counter->text(), u"您还可以输入50个字"_s);
        EXPECT_FALSE(centre.templates[1].box->isChecked());
        EXPECT_TRUE(centre.templates[3].box->isChecked());
        EXPECT_TRUE(centre.templates[4].group->isHidden()); // points redemption
        EXPECT_EQ(centre.Label18->text(), u"0条"_s);
        EXPECT_EQ(centre.DateTimePicker1->date(), QDate::currentDate());
        EXPECT_EQ(centre.DateTimePicker2->date(), QDate::currentDate());
        test_support::screenshot(centre, u"TF_SMS_settings"_s);
    });
    form->AdvShapeButton1->click();
    EXPECT_EQ(dialogs->executed, QStringList{u"F_SMS"_s});
    EXPECT_EQ(tabs, (QStringList{u"短信设置"_s, u"会员短信群发"_s, u"客户短信群发"_s, u"自定义短信群发"_s,
                                 u"短信发送查询"_s}));
    // Loading sets the boxes and memos from the row. If that ran the same code as a user's click,
    // opening the window would already write to the table.
    EXPECT_EQ(settingsRow(), before);
    EXPECT_TRUE(dialogs->texts().isEmpty()) << shownTexts();
}

TEST_F(SmsCentre, aLoginKeepsTheAccountAndTheNetworksListOnlyWhenTheGatewayTookIt)
{
    // The balance is in points and the window shows messages, ten points each with the remainder
    // dropped: 1234 becomes 123条.
    sim->setBalance(1234);
    const QString before = settingsRow();
    // The first two cases hold only blanks, so they also show that names and passwords are trimmed
    // before the check for empty. The last one has the right credentials and fails through the
    // forced code alone.
    const struct
    {
        const char *what;
        QString name, pass;
        int forcedCode; // 0: the simulator decides
        QString shown;
    } failures[] = {
        {"no name", u"  "_s, password, 0, u"用户名称不能为空,请重新输入！"_s},
        {"no password", account, u" "_s, 0, u"用户密码不能为空,请重新输入！"_s},
        {"unknown account", u"nobody"_s, password, 0, u"用户名不存在或错误，请重新输入！"_s},
        {"wrong password", account, u"wrong"_s, 0, u"密码错误，请重新输入！"_s},
        {"network fault", account, password, -1, u"登录出错,请检查网络！"_s},
    };
    openCentre([&](TF_SMS &centre) {
        for (const auto &f : failures) {
            dialogs->clear();
            if (f.forcedCode != 0) {
                sim->forceCode(u"SkInit"_s, f.forcedCode);
            }
            // Network 1 differs from the stored 0, so a refused login that saved its network would
            // show up in `settingsRow` below.
            logIn(centre, f.name, f.pass, 1);
            // Cleared after each case, or the forced code would also decide the next login.
            sim->clearForcedCodes();
            EXPECT_EQ(dialogs->texts(), QStringList{f.shown}) << f.what;
            EXPECT_EQ(centre.Label18->text(), u"0条"_s) << f.what;
        }
        EXPECT_EQ(heldAccount(), u"|"_s);
        EXPECT_EQ(settingsRow(), before);
        // The default "none" comes back when the key was never written, which tells a missing
        // entry from an empty one.
        EXPECT_EQ(core::IniFile(u"Sys_Setup.ini"_s).readString(u"SMS"_s, u"Net"_s, u"none"_s), u"none"_s);
        EXPECT_TRUE(U_Public::SMS_Name.isEmpty());

        dialogs->clear();
        // The blanks around the name must not be kept: the stored account and `SMS_Name` are
        // compared with the plain name below.
        logIn(centre, u" "_s + account + u" "_s, password, 1);
        EXPECT_EQ(dialogs->texts(), QStringList{u"登录成功！"_s});
        EXPECT_EQ(centre.Label18->text(), u"123条"_s);
    });
    EXPECT_EQ(heldAccount(), account + u"|"_s);
    EXPECT_EQ(sim->calls().last().function, u"SkLogout"_s); // the server's login ended with its call
    EXPECT_EQ(column(u"SELECT net FROM SMS_SYS"_s), QStringList{u"1"_s});
    // the second network's two-entry list, the first entry of which does not answer
    EXPECT_EQ(core::IniFile(u"Sys_Setup.ini"_s).readString(u"SMS"_s, u"Net"_s), u"127.0.0.1:1;"_s + sim->address());
    EXPECT_EQ(U_Public::SMS_Name, account);
    EXPECT_EQ(U_Public::SMS_Net, 1);
    // the login outlives the window: the server logs in again at the addresses it kept
    qint32 points = 0;
    // No window is open here, so this works only from the account the server holds and the kept
    // addresses. It returns the raw 1234 points, not the 123 messages shown in the window.
    EXPECT_EQ(U_SMS::SMS_Cxye(points), 0);
    EXPECT_EQ(points, 1234);
}

TEST_F(SmsCentre, switchesAndTemplatesAreStoredAndTakeEffectAtOnce)
{
    // Emptied first, so that the last check can tell that the refused birthday text never reached
    // the global.
    U_Public::hysr_nr.clear();
    openCentre([&](TF_SMS &centre) {
        TF_SMS::TemplateGroup &birthday = centre.templates[0];
        TF_SMS::TemplateGroup &topUp = centre.templates[1];
        TF_SMS::TemplateGroup &purchase = centre.templates[3];

        // `click` switches the box and fires its handler, as the mouse does. The global and the
        // stored column must both follow at once, without a save button.
        topUp.box->click();
        EXPECT_TRUE(U_Public::hyjf_SMS);
        EXPECT_EQ(flag(u"hyjf"_s), u"on"_s);
        topUp.box->click();
        EXPECT_FALSE(U_Public::hyjf_SMS);
        EXPECT_EQ(flag(u"hyjf"_s), u"off"_s);
        centre.CheckBox5->click();
        EXPECT_EQ(flag(u"Auto_dl"_s), u"on"_s);

        // A "#" before ordinary text is refused and selected, and nothing is stored.
        birthday.memo->setPlainText(u"生日快乐，详询#客服"_s);
        birthday.save->click();
        EXPECT_EQ(selected(birthday.memo), u"#"_s);
        // Here the "#" stands directly before a placeholder and is accepted. The outer blanks are
        // trimmed, so the row and the global both hold 单号#<客户名称>.
        purchase.memo->setPlainText(u"  单号#<客户名称>  "_s);
        purchase.save->click();
        topUp.memo->setPlainText(u"   "_s);
        topUp.save->click();
        // The counter may go below zero: 60 − 61 gives -1. The memo does not cut the text off.
        topUp.memo->setPlainText(QString(61, u'字'));
        EXPECT_EQ(topUp.counter->text(), u"您还可以输入-1个字"_s);
        // Clearing empties the memo only and shows no message, which is why three messages are
        // expected at the end and not four.
        topUp.clear->click();
        EXPECT_TRUE(topUp.memo->toPlainText().isEmpty());
        test_support::screenshot(centre, u"TF_SMS_templates"_s);
    });
    EXPECT_EQ(dialogs->texts(), (QStringList{u"短信内容中存在非法字符“#”，请修改后再保存！"_s, u"保存成功！"_s,
                                             u"短信内容不能为空,请重新输入！"_s}));
    EXPECT_EQ(column(u"SELECT hysr_nr || '|' || khxf_nr || '|' || hyjf_nr FROM SMS_SYS"_s),
              QStringList{u"|单号#<客户名称>|"_s});
    EXPECT_EQ(U_Public::khxf_nr, u"单号#<客户名称>"_s);
    EXPECT_TRUE(U_Public::hysr_nr.isEmpty());
}

TEST_F(SmsCentre, aWriteTheServerRefusesLeavesTheGlobalsAndTheBoxAsStored)
{
    // Known values that differ from what the test tries to set, so an early write to the globals
    // would be seen.
    U_Public::hyxf_SMS = false;
    U_Public::hyxf_nr = u"旧模板"_s;
    // With the column renamed, the server's UPDATE for this switch fails, and the next line does
    // the same for its text. That gives a real refusal without stopping the server.
    ASSERT_EQ(server->execInAccountSet(u"ALTER TABLE SMS_SYS RENAME COLUMN hyxf TO hyxf_gone"_s), QString());
    ASSERT_EQ(server->execInAccountSet(u"ALTER TABLE SMS_SYS RENAME COLUMN hyxf_nr TO hyxf_nr_gone"_s), QString());
    // Starts as true, so the check for false also fails if the steps in the window never ran.
    bool boxAfter = true;
    openCentre([&](TF_SMS &centre) {
        TF_SMS::TemplateGroup &consumption = centre.templates[2];
        // Drops what was shown while the window opened on the changed table. The two messages
        // expected below then belong to the click and the save.
        dialogs->clear();
        consumption.box->click();
        boxAfter = consumption.box->isChecked();
        consumption.memo->setPlainText(u"新模板"_s);
        consumption.save->click();
    });
    // The names are put back before the ASSERT further down, which could leave the test early with
    // the columns still renamed.
    EXPECT_EQ(server->execInAccountSet(u"ALTER TABLE SMS_SYS RENAME COLUMN hyxf_gone TO hyxf"_s), QString());
    EXPECT_EQ(server->execInAccountSet(u"ALTER TABLE SMS_SYS RENAME COLUMN hyxf_nr_gone TO hyxf_nr"_s), QString());
    EXPECT_FALSE(boxAfter);
    EXPECT_FALSE(U_Public::hyxf_SMS);
    EXPECT_EQ(U_Public::hyxf_nr, u"旧模板"_s);
    ASSERT_EQ(dialogs->shown.size(), 2u) << shownTexts();
    EXPECT_FALSE(dialogs->texts().contains(u"保存成功！"_s));
}

TEST_F(SmsCentre, thePasswordChangeReachesTheGatewayTheServerAndTheHeldPassword)
{
    QString handledTitle;
    // Three password dialogs are opened from inside the centre. Each inner `onDialog` call
    // supplies the steps for the next one, so it has to come right before the click on `BitBtn10`.
    openCentre([&](TF_SMS &centre) {
        // not logged in yet: the gateway refuses and nothing is stored
        dialogs->onDialog([&](QDialog &d) {
            auto &pass = static_cast<TF_SMS_Pass &>(d);
            pass.Edit3->setText(u"p0"_s);
            pass.Edit4->setText(u"p1"_s);
            pass.Edit5->setText(u"p1"_s);
            pass.Button1->click();
        });
        centre.BitBtn10->click();
        logIn(centre, account, password);
        // refusals first, then the change
        dialogs->onDialog([&](QDialog &d) {
            auto &pass = static_cast<TF_SMS_Pass &>(d);
            handledTitle = pass.windowTitle();
            // The new password in `Edit4` is still empty at the first click, so the two entries
            // differ. This check comes before the old password is looked at.
            pass.Edit5->setText(u"new-pass-1"_s);
            pass.Edit3->setText(password);
            pass.Button1->click(); // only the confirmation
            // A refusal keeps the dialog open, so the same fields are corrected step by step until
            // the change goes through.
            pass.Edit3->setText(u"not-it"_s);
            pass.Edit4->setText(u"new-pass-1"_s);
            pass.Button1->click(); // wrong old password, as the server finds
            pass.Edit3->setText(password);
            test_support::screenshot(pass, u"TF_SMS_Pass"_s);
            QTest::keyClick(pass.Edit5, Qt::Key_Return); // Enter in the confirmation presses "确认修改"
            EXPECT_EQ(pass.result(), QDialog::Accepted);
        });
        centre.BitBtn10->click();
        // a second change in the same run compares with the new password
        dialogs->onDialog([&](QDialog &d) {
            auto &pass = static_cast<TF_SMS_Pass &>(d);
            // The old password must now be the changed one. A copy still held from the login would
            // make this second change fail.
            pass.Edit3->setText(u"new-pass-1"_s);
            pass.Edit4->setText(u"new-pass-2"_s);
            pass.Edit5->setText(u"new-pass-2"_s);
            pass.Button1->click();
        });
        centre.BitBtn10->click();
    });
    EXPECT_EQ(handledTitle, u"修改密码"_s);
    EXPECT_EQ(
        dialogs->texts(),
        (QStringList{u"用户还未登录，请先登录！"_s, u"登录成功！"_s, u"两次输入的密码不相同，请重新输入！"_s,
                     u"原始密码不能正确，请重新输入！"_s, u"修改密码成功！请保管好您的帐号和密码，以免被盗用或丢失！"_s,
                     u"修改密码成功！请保管好您的帐号和密码，以免被盗用或丢失！"_s}));
    EXPECT_EQ(sim->password(), u"new-pass-2"_s);
    // the server keeps the new password and logs in with it
    EXPECT_EQ(heldAccount(), account + u"|"_s);
    qint32 points = 0;
    EXPECT_EQ(U_SMS::SMS_Cxye(points), 0);
    // For one balance query the server logs in, asks and logs out, so the third call from the end
    // is the login that carries the password.
    EXPECT_EQ(sim->calls().value(sim->calls().size() - 3).request.value(u"password"_s).toString(), u"new-pass-2"_s);
}

// Collecting from a whole list keeps 11-digit mobile numbers and skips other forms, while taking a
// single row accepts the phone as it stands.
TEST_F(SmsCentre, memberAndCustomerTabsCollectTheirNumbers)
{
    member(u"m1"_s, u"13800000001"_s);
    member(u"m2"_s, u"+8613800000002"_s);
    member(u"m3"_s, u"138000000033"_s);
    member(u"m4"_s, u" 13800000001 "_s);
    member(u"m5"_s, u""_s);
    member(u"m6"_s, u"13800000006"_s, 1); // not in use: not found
    member(u"m7"_s, u"0755123456"_s);
    // The categories form a chain: 00000002 lies below 00000001, and 00000003 below 00000002.
    // Choosing the middle one must also find customers of the lowest.
    exec({u"INSERT INTO Customer_Type (Father_Num, Child_Num, NoteName) VALUES ('00000001', '00000002', '批发客户')"_s,
          u"INSERT INTO Customer_Type (Father_Num, Child_Num, NoteName) VALUES ('00000002', '00000003', '二级批发')"_s,
          u"INSERT INTO CustomerBasic (C_ID, C_Name, C_Type, C_Tel, C_Stop) VALUES ('00001', '甲', '00000002', "
          "'13900000001', 0)"_s,
          u"INSERT INTO CustomerBasic (C_ID, C_Name, C_Type, C_Tel, C_Stop) VALUES ('00002', '乙', '00000003', "
          "'13900000002', 0)"_s,
          u"INSERT INTO CustomerBasic (C_ID, C_Name, C_Type, C_Tel, C_Stop) VALUES ('00003', '丙', '00000001', "
          "'13900000003', 0)"_s,
          u"INSERT INTO CustomerBasic (C_ID, C_Name, C_Type, C_Tel, C_Stop) VALUES ('00004', '丁', '00000002', "
          "'13900000004', 1)"_s});
    openCentre([&](TF_SMS &centre) {
        centre.PageControl1->setCurrentIndex(TF_SMS::MemberTab);
        centre.Button3->click(); // nothing found yet: nothing happens
        EXPECT_EQ(centre.PageControl1->currentIndex(), TF_SMS::MemberTab);
        // The apostrophe must be escaped in the search. If it broke the statement, the error
        // message would fail the check for no dialogs at the end.
        centre.Edit1->setText(u"O'Brien"_s);
        QTest::keyClick(centre.Edit1, Qt::Key_Return);
        EXPECT_EQ(centre.CDS_Hy.RecordCount(), 0);
        centre.Edit1->clear();
        centre.Button1->click();
        // Seven members were added and m6 is not in use, which leaves six.
        EXPECT_EQ(centre.CDS_Hy.RecordCount(), 6);
        test_support::screenshot(centre, u"TF_SMS_members"_s);
        centre.Button3->click();
        EXPECT_EQ(centre.PageControl1->currentIndex(), TF_SMS::FreeTab);
        // Of the six, m1 and m4 remain. The +86 form, the 12-digit number, the empty one and the
        // 10-digit landline are left out. Blanks are trimmed, but the duplicate is kept.
        EXPECT_EQ(centre.Memo_Tel->toPlainText(), u"13800000001\n13800000001"_s);
        EXPECT_EQ(centre.Label_Tel->text(), u"共有2个电话"_s);

        // one member: any form of phone
        ASSERT_TRUE(centre.CDS_Hy.Locate({u"M_ID"_s}, {u"m2"_s}));
        // The signal carries an empty index, so the row comes from the data set's current record.
        // `Locate` has to move there first.
        emit centre.DBGridEh1->doubleClicked({});
        EXPECT_EQ(centre.Memo_Tel->toPlainText(), u"+8613800000002"_s);
        ASSERT_TRUE(centre.CDS_Hy.Locate({u"M_ID"_s}, {u"m5"_s}));
        // The list is replaced and not added to, so a member without a phone leaves it empty.
        centre.collectCurrent(centre.CDS_Hy, u"M_Tel"_s);
        EXPECT_TRUE(centre.Memo_Tel->toPlainText().isEmpty());
        // Only the row with an empty phone goes. Numbers in other forms stay, so this filter is
        // wider than the one used for collecting.
        centre.showWithPhone(centre.CDS_Hy, u"M_Tel"_s);
        EXPECT_EQ(centre.CDS_Hy.RecordCount(), 5);

        centre.PageControl1->setCurrentIndex(TF_SMS::CustomerTab);
        centre.Button10->click();
        EXPECT_EQ(centre.CDS_Kh.RecordCount(), 3); // the stopped customer is left out
        EXPECT_EQ(centre.CDS_Kh.FieldByName(u"mrsjbz"_s).asString(), u"零售价"_s);
        centre.AdvEditBtn2Button->click();
        EXPECT_FALSE(centre.Panel4->isHidden());
        // The category is below the top entry of the tree, so the search has to be recursive. The
        // match is exact, so 二级批发 is not found as well.
        const QList<QTreeWidgetItem *> found = centre.RzTreeView2->findItems(u"批发客户"_s, Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        centre.RzTreeView2->setCurrentItem(found[0]);
        test_support::screenshot(centre, u"TF_SMS_customers"_s);
        centre.Button13->click();
        EXPECT_TRUE(centre.Panel4->isHidden());
        EXPECT_EQ(centre.AdvEditBtn2->text(), u"批发客户"_s);
        EXPECT_EQ(centre.CDS_Kh.RecordCount(), 2); // the category and the one below it
        centre.Button12->click();
        EXPECT_EQ(centre.Memo_Tel->toPlainText(), u"13900000001\n13900000002"_s);
        // The top entry stands for no restriction: it shows 所有客户 and brings back the customer of
        // category 00000001.
        centre.chooseCategory(centre.RzTreeView2->topLevelItem(0));
        EXPECT_EQ(centre.AdvEditBtn2->text(), u"所有客户"_s);
        EXPECT_EQ(centre.CDS_Kh.RecordCount(), 3);
    });
    EXPECT_TRUE(dialogs->texts().isEmpty()) << shownTexts();
}

TEST_F(SmsCentre, theFreeTabChecksAndSendsOneTextToAllNumbersInOneCall)
{
    // The gateway will turn down one number and one word. The number passes the window's own
    // check, since its form is valid, and fails only when the text is sent.
    sim->refuseNumber(u"13800000003"_s);
    sim->rejectWord(u"发票"_s);
    openCentre([&](TF_SMS &centre) {
        logIn(centre, account, password);
        centre.PageControl1->setCurrentIndex(TF_SMS::FreeTab);
        // Regression: the counter read "…个汉字" until the first key and "…个字" after it.
        EXPECT_EQ(centre.Label_Sms->text(), u"您还可以输入60个字"_s);
        dialogs->clear();
        // The label's signal is raised directly, as a click on its link would do. The memo is
        // still empty, which gives the first message.
        centre.Label_Check->linkActivated(u"check"_s);
        centre.Memo_Tel->setPlainText(u"13800000001\n1380000a001\n13800000003"_s);
        centre.Label_Check->linkActivated(u"check"_s);
        EXPECT_EQ(selected(centre.Memo_Tel), u"1380000a001"_s);
        // Empty lines and blanks around a number are accepted by the check.
        centre.Memo_Tel->setPlainText(u"13800000001\n\n 13800000002 \n13800000003"_s);
        centre.Label_Check->linkActivated(u"check"_s);
        EXPECT_EQ(dialogs->texts(),
                  (QStringList{u"请输入发送短信手机号码！"_s, u"有非法的手机号[1380000a001]，请修改后再发送短信！"_s,
                               u"检查完成，所有手机号全部合法！"_s}));

        dialogs->clear();
        centre.Memo_SMS->setPlainText(u"欢迎光临，可开发票"_s);
        centre.Button9->click();
        // The word named by the gateway is selected in the memo, so the user sees what to change.
        EXPECT_EQ(selected(centre.Memo_SMS), u"发票"_s);
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].kind, u"plain"_s);
        EXPECT_TRUE(dialogs->shown[0].text.contains(u"(发票)"_s));

        // a text over 120 characters asks first; No sends nothing
        dialogs->clear();
        centre.Memo_SMS->setPlainText(QString(121, u'好'));
        centre.Button7->click();
        EXPECT_EQ(dialogs->texts(), QStringList{u"短信内容过长，可能会导致内容接收不全，是否继续?"_s});
        EXPECT_EQ(dialogs->shown[0].title, u"系统提示"_s);

        dialogs->clear();
        // Exactly 120 characters pass without the question, which begins at 121. The counter of 60
        // is a guide and not a limit.
        centre.Memo_SMS->setPlainText(QString(120, u'好'));
        centre.Button9->click();
        EXPECT_EQ(dialogs->texts(), QStringList{u"检查完成，输入内容全部合法！"_s});
        centre.Memo_SMS->setPlainText(u"  本周会员日，全场九折  "_s);
        dialogs->clear();
        centre.Button7->click();
        // The outcome of a send is written on the second page of `PageControl2`, even when the
        // gateway turned some numbers down, so no dialog appears.
        EXPECT_TRUE(dialogs->texts().isEmpty()) << shownTexts();
        EXPECT_EQ(centre.PageControl2->currentIndex(), 1);
        EXPECT_EQ(centre.Memo_Resut->toPlainText(), u"部分号码或全部号码群发被拒绝！\n发送失败的号码：\n13800000003"_s);
        test_support::screenshot(centre, u"TF_SMS_free_result"_s);
        centre.Button11->click();
        EXPECT_EQ(centre.PageControl2->currentIndex(), 0);
        test_support::screenshot(centre, u"TF_SMS_free"_s);

        centre.PageControl1->setCurrentIndex(TF_SMS::LogTab);
        centre.Button15->click();
        // One bulk send makes one log row, however many numbers it went to.
        EXPECT_EQ(centre.CDS_Sms.RecordCount(), 1);
        centre.Edit2->setText(u"没有这条"_s);
        QTest::keyClick(centre.Edit2, Qt::Key_Return);
        EXPECT_EQ(centre.CDS_Sms.RecordCount(), 0);
        // Part of the number list is enough to find the row, since `Tel` holds all three numbers
        // of the send.
        centre.Edit2->setText(u"13800000002"_s);
        // The preset moves the start date back to 2000-01-01 and searches again. The text in
        // `Edit2` still applies.
        centre.applyPreset(messaging::LogPreset::All);
        EXPECT_EQ(centre.DateTimePicker1->date(), QDate(2000, 1, 1));
        EXPECT_EQ(centre.CDS_Sms.RecordCount(), 1);
        test_support::screenshot(centre, u"TF_SMS_log"_s);
    });
    // Counted over the whole test, so it also shows that the 121-character text, declined at the
    // question, was never sent.
    EXPECT_EQ(sim->functionsCalled().count(u"SkMultiSend"_s), 1);
    QStringList numbers;
    for (const sms_sim::SentMessage &m : sim->sent()) {
        numbers << m.number;
        EXPECT_EQ(m.text, u"本周会员日，全场九折"_s);
    }
    // `sent` holds what the gateway accepted, so the refused number is missing here although it
    // was part of the call.
    EXPECT_EQ(numbers, (QStringList{u"13800000001"_s, u"13800000002"_s}));
    EXPECT_EQ(
        column(u"SELECT Tel || '|' || nr || '|' || zt || '|' || sl || '|' || bz || '|' || U_Name FROM "
               "SMS_Record"_s),
        QStringList{u"13800000001\r\n13800000002\r\n13800000003|本周会员日，全场九折|部分号码或全部号码群发被拒绝！"
                    "\n发送失败的号码：\n13800000003|3|自定义发送|admin"_s});
}

TEST_F(SmsCentre, theLogIsWipedOnTheServerOnlyWithTheRight)
{
    // Two rows are written through the client's own logging call, so the count in the wipe's log
    // entry can be checked.
    for (int i = 0; i < 2; ++i) {
        U_Record::TUpdate_SMS line;
        line.Tel = u"13800000001"_s;
        line.nr = u"第%1条"_s.arg(i);
        U_Public::Update_SMS(line);
    }
    openCentre([&](TF_SMS &centre) {
        centre.PageControl1->setCurrentIndex(TF_SMS::LogTab);
        centre.Button15->click();
        ASSERT_EQ(centre.CDS_Sms.RecordCount(), 2);
        // Answers are queued before the click, because the question is asked and answered inside
        // it.
        dialogs->answers = {false};
        centre.Button17->click(); // No
        EXPECT_EQ(centre.CDS_Sms.RecordCount(), 2);

        // an operator without "删除日志" is stopped before the question
        const QString admin = U_Public::U_Name;
        const QString rights = U_Public::Qx[1];
        U_Public::U_Name = u"clerk"_s;
        // All flags are on except the one at index 21, so nothing else can be the reason for the
        // refusal. The name has to change too, because the test otherwise runs as admin.
        U_Public::Qx[1] = QString(30, u'1');
        U_Public::Qx[1][21] = u'0';
        centre.Button17->click();
        // Name and rights are restored before the checks. They are globals, and the last wipe
        // below needs them.
        U_Public::U_Name = admin;
        U_Public::Qx[1] = rights;
        EXPECT_EQ(dialogs->executed.count(u"F_Popedom"_s), 1);
        EXPECT_EQ(column(u"SELECT count(*) FROM SMS_Record"_s), QStringList{u"2"_s});

        dialogs->answers = {true};
        centre.Button17->click();
        // After the wipe the data set is closed, so no deleted rows stay on the screen.
        EXPECT_FALSE(centre.CDS_Sms.active());
    });
    // Three clicks but two questions: the click without the right ended in the F_Popedom window.
    EXPECT_EQ(dialogs->texts(), (QStringList{u"是否要清除所有的短信记录?"_s, u"是否要清除所有的短信记录?"_s}));
    EXPECT_EQ(column(u"SELECT count(*) FROM SMS_Record"_s), QStringList{u"0"_s});
    // The wipe leaves its own trace in `UseLog`, with the number of deleted rows.
    EXPECT_EQ(column(u"SELECT U_Name || '|' || Content FROM UseLog WHERE Content LIKE '清除短信%'"_s),
              QStringList{u"admin|清除短信发送日志（2条）"_s});
}

TEST_F(SmsCentre, theImportDialogsReplaceTheList)
{
    const QString text = settings.filePath(u"numbers.txt"_s);
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The literal is split because a hexadecimal escape takes in all hex digits that follow, and
    // the phone number would become part of the last byte. The bytes are a UTF-8 byte order mark,
    // which must not show up in the list.
    file.write("\xEF\xBB\xBF"
               "13800000001,13800000002\r\n");
    file.close();
    const QString sheet = settings.filePath(u"numbers.xlsx"_s);
    spreadsheet::SheetContents contents;
    const auto row = [](const QString &a, const QString &b) {
        return std::vector<spreadsheet::SheetCell>{spreadsheet::SheetCell::ofText(a),
                                                   spreadsheet::SheetCell::ofText(b)};
    };
    // Numbers are in the second column. Reading stops at the first empty cell, so the fifth row's
    // number is not taken, and the blanks in the second row are trimmed.
    contents.rows = {row(u"x"_s, u"13900000001"_s), row(u"x"_s, u" 13900000002 "_s), row(u"x"_s, u"13900000003"_s),
                     row(u"x"_s, u""_s), row(u"x"_s, u"13900000005"_s)};
    QString error;
    ASSERT_TRUE(spreadsheet::writeXlsx(contents, sheet, &error)) << error.toStdString();
    const QString broken = settings.filePath(u"broken.xlsx"_s);
    QFile junk(broken);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a workbook");
    junk.close();

    QStringList lists;
    openCentre([&](TF_SMS &centre) {
        centre.PageControl1->setCurrentIndex(TF_SMS::FreeTab);
        // An earlier entry that must be gone after the first import, since importing replaces the
        // list.
        centre.Memo_Tel->setPlainText(u"13000000000"_s);
        dialogs->onDialog([&](QDialog &d) {
            auto &txt = static_cast<TF_SMS_Txt &>(d);
            txt.loadFile(text);
            lists << txt.Memo1->toPlainText();
            // Puts the numbers on separate lines, which turns the file's comma-separated line into
            // two entries.
            txt.RadioButton2->click();
            lists << txt.Memo1->toPlainText() << txt.Label2->text();
            txt.RadioButton3->click(); // the file's text again, in one line
            lists << txt.Memo1->toPlainText();
            txt.RadioButton5->click();
            txt.Edit1->setText(u","_s);
            // `setText` does not raise `editingFinished`, so the signal is sent by hand to make
            // the dialog apply the separator.
            emit txt.Edit1->editingFinished();
            lists << txt.Memo1->toPlainText();
            test_support::screenshot(txt, u"TF_SMS_Txt"_s);
            txt.Button1->click();
        });
        centre.Button5->click();
        lists << centre.Memo_Tel->toPlainText();

        dialogs->onDialog([&](QDialog &d) {
            auto &excel = static_cast<TF_SMS_Excel &>(d);
            // The unreadable workbook gives the one error message expected below, and the dialog
            // must still be able to load the next file.
            excel.loadFile(broken);
            excel.loadFile(sheet); // column 1 holds no numbers
            lists << excel.Memo1->toPlainText();
            // Changing the column reads the sheet again at once, without a button.
            excel.AdvEdit1->setText(u"2"_s);
            lists << excel.Memo1->toPlainText() << excel.Label3->text();
            excel.AdvEdit1->setText(u"0"_s); // reads nothing, keeps the list
            excel.AdvEdit1->setText(u""_s);
            lists << excel.Memo1->toPlainText();
            test_support::screenshot(excel, u"TF_SMS_Excel"_s);
            excel.Button1->click();
        });
        centre.Button6->click();
        lists << centre.Memo_Tel->toPlainText();

        // "退出" leaves the list alone
        dialogs->onDialog([](QDialog &d) { static_cast<TF_SMS_Txt &>(d).Button2->click(); });
        centre.Button5->click();
        lists << centre.Label_Tel->text();
    });
    // Entries 1 to 6 come from the text import, 7 to 11 from the workbook and the last from the
    // cancelled dialog. Entries 6 and 11 are the centre's own list after each import.
    EXPECT_EQ(lists,
              (QStringList{u"13800000001,13800000002\n"_s, u"13800000001\n13800000002"_s, u"共有2个电话"_s,
                           u"13800000001,13800000002"_s, u"13800000001\n13800000002"_s, u"13800000001\n13800000002"_s,
                           u"x\nx\nx\nx\nx"_s, u"13900000001\n13900000002\n13900000003"_s, u"共有3个电话"_s,
                           u"13900000001\n13900000002\n13900000003"_s, u"13900000001\n13900000002\n13900000003"_s,
                           u"共有3个电话"_s}));
    ASSERT_EQ(dialogs->shown.size(), 1u) << shownTexts();
    EXPECT_EQ(dialogs->shown[0].kind, u"error"_s);
    EXPECT_EQ(dialogs->shown[0].title, u"系统提示"_s);
    EXPECT_TRUE(dialogs->shown[0].text.startsWith(u"打开EXCEL失败,错误信息:"_s));
}

TEST_F(SmsCentre, otherScreensOpenTheCentreOnTheFreeTabWithTheirNumbers)
{
    // -1 is not a tab, so the check also fails if the window never opened.
    int tab = -1;
    QString list, count;
    dialogs->onDialog([&](QDialog &d) {
        auto &centre = static_cast<TF_SMS &>(d);
        tab = centre.PageControl1->currentIndex();
        list = centre.Memo_Tel->toPlainText();
        count = centre.Label_Tel->text();
    });
    messaging::sendToNumbers({u"13800000001"_s, u"13800000002"_s});
    EXPECT_EQ(tab, TF_SMS::FreeTab);
    EXPECT_EQ(list, u"13800000001\n13800000002"_s);
    EXPECT_EQ(count, u"共有2个电话"_s);
}

TEST_F(SmsCentre, theSendWindowLetsTheNumberAndTextBeChangedAndTellsTheResultBeforeClosing)
{
    keepAccount(account, password);
    U_Record::Thyxx_SMS v;
    v.hykh = u"A001"_s;
    v.hymc = u"张三"_s;
    v.lxdh = u"13800000001"_s;
    v.jfje = Currency::fromInteger(100);
    // The placeholders are filled before the window shows the text: 张三充值100元，满100%送# has 16
    // characters, which leaves 44 of 60. The "%" must come through unchanged.
    v.SMS_nr = u"<会员姓名>充值<交费金额>元，满100%送#"_s;
    v.Sms_lx = u"会员交费"_s;
    v.Send_zt = true;
    QStringList seen;
    dialogs->onDialog([&](QDialog &d) {
        auto &window = static_cast<TF_Send_SMS &>(d);
        // The handler shows and activates the window itself, because the focus check and the keys
        // below need an active window.
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        seen << window.windowTitle() << window.Label2->text() << window.Label4->text() << window.Label6->text()
             << window.Memo1->toPlainText() << window.Label8->text();
        window.Button1->click(); // "%" and "#": the "#" is refused and selected
        seen << window.Memo1->textCursor().selectedText();
        window.Memo1->setPlainText(u"张三充值100元"_s);
        // A click on the number puts an edit field in its place. Enter takes the new number over
        // into the label and moves on to the text.
        QTest::mouseClick(window.Label6, Qt::LeftButton);
        EXPECT_TRUE(window.AdvEdit1->isVisible());
        window.AdvEdit1->setText(u"13800000009"_s);
        QTest::keyClick(window.AdvEdit1, Qt::Key_Return); // on to the text
        EXPECT_TRUE(window.Memo1->hasFocus());
        EXPECT_EQ(window.Label6->text(), u"13800000009"_s);
        test_support::screenshot(window, u"TF_Send_SMS"_s);
        // F5 sends like the button. The result is read here, while the window still exists.
        QTest::keyClick(window.Memo1, Qt::Key_F5);
        seen << QString::number(window.result());
    });
    messaging::sendTemplate(v);
    EXPECT_EQ(seen, (QStringList{u"发送短信"_s, u"A001"_s, u"张三"_s, u"13800000001"_s, u"张三充值100元，满100%送#"_s,
                                 u"您还可以输入44个字"_s, u"#"_s, QString::number(QDialog::Accepted)}));
    EXPECT_EQ(dialogs->texts(), (QStringList{u"短信内容中存在非法字符“#”，请修改后再保存！"_s, u"发送完成！"_s}));
    ASSERT_EQ(sim->sent().size(), 1);
    EXPECT_EQ(sim->sent()[0].number, u"13800000009"_s);
    // The log holds the changed number and text, not those passed in `v`.
    EXPECT_EQ(column(u"SELECT Tel || '|' || nr || '|' || sl || '|' || bz FROM SMS_Record"_s),
              QStringList{u"13800000009|张三充值100元|1|会员交费"_s});

    // Esc cancels: nothing sent, nothing logged; "不再显示该窗口" is kept for the workstation at once
    dialogs->onDialog([](QDialog &d) {
        auto &window = static_cast<TF_Send_SMS &>(d);
        window.show();
        EXPECT_FALSE(window.CheckBox1->isChecked());
        window.CheckBox1->click();
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    // `v` still has the original number and the text with "#". False tells the caller that nothing
    // was sent.
    EXPECT_FALSE(messaging::sendTemplate(v));
    EXPECT_EQ(sim->sent().size(), 1);
    EXPECT_EQ(column(u"SELECT count(*) FROM SMS_Record"_s), QStringList{u"1"_s});
    EXPECT_TRUE(messaging::sendsWithoutWindow());
    // The choice is stored for the workstation and would outlast this test, so later sends would
    // skip the window.
    messaging::setSendsWithoutWindow(false);
}

// The whole way: log in to the gateway, collect the members' numbers, send, find the message at the
// gateway and in the log tab, and wipe the log.
TEST_F(SmsCentre, membersNumbersAreSentToAndTheSendIsFoundInTheLog)
{
    member(u"m1"_s, u"13800000001"_s);
    member(u"m2"_s, u"13800000002"_s);
    member(u"m3"_s, u"0755123456"_s);
    // Set inside the window and checked after it, so -1 would show that the search never ran.
    int logRows = -1;
    openCentre([&](TF_SMS &centre) {
        logIn(centre, account, password);
        centre.PageControl1->setCurrentIndex(TF_SMS::MemberTab);
        centre.Button1->click();
        // The landline of m3 is dropped here, so two numbers go into the send.
        centre.Button3->click();
        centre.Memo_SMS->setPlainText(u"会员日全场九折"_s);
        centre.Button7->click();
        EXPECT_EQ(centre.Memo_Resut->toPlainText(), u"发送完成！"_s);
        centre.PageControl1->setCurrentIndex(TF_SMS::LogTab);
        centre.Edit2->setText(u"13800000002"_s);
        centre.Button15->click();
        logRows = centre.CDS_Sms.RecordCount();
        // The fields are read only when the row was found. A wrong count is reported by the check
        // after the window closes.
        if (logRows == 1) {
            // The search names one number, but the row belongs to the whole send and counts both.
            EXPECT_EQ(centre.CDS_Sms.FieldByName(u"sl"_s).asInteger(), 2);
            EXPECT_EQ(centre.CDS_Sms.FieldByName(u"zt"_s).asString(), u"发送完成！"_s);
        }
        dialogs->answers = {true};
        centre.Button17->click();
    });
    EXPECT_EQ(logRows, 1);
    ASSERT_EQ(sim->sent().size(), 2);
    EXPECT_EQ(sim->sent()[0].number, u"13800000001"_s);
    EXPECT_EQ(sim->sent()[1].number, u"13800000002"_s);
    EXPECT_EQ(sim->sent()[1].text, u"会员日全场九折"_s);
    EXPECT_EQ(column(u"SELECT count(*) FROM SMS_Record"_s), QStringList{u"0"_s});
}

TEST_F(SmsCentre, remindersCascadeAsNotices)
{
    const QString names[] = {u"生日提醒"_s, u"到期提醒"_s, u"保险到期"_s};
    for (const QString &title : names) {
        // A minute is long enough for the notices to stay open through the wait and the checks
        // below.
        platform::notices::show(title, u"会员:张三 01-05过生日\r客户:李四 01-06过生日\r"_s, 60000);
    }
    const QList<platform::notices::Notice *> open = platform::notices::openNotices();
    // At least three and not exactly three, so a notice still open from before does not fail the
    // test.
    ASSERT_GE(open.size(), 3);
    // The sliding matters only for the picture, so the extra 1.5 seconds are spent just when
    // screenshots are wanted.
    if (qEnvironmentVariableIsSet("WX_SCREENSHOT_DIR")) {
        QTest::qWait(1500); // let them slide in
    }
    test_support::screenshot(*open.back(), u"notices"_s);
    for (platform::notices::Notice *notice : open) {
        EXPECT_EQ(notice->size(), QSize(platform::notices::noticeWidth, platform::notices::noticeHeight));
        notice->close(); // deletes itself
    }
}

} // namespace
