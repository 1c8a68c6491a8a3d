// The client's start-up connection and login against the real application server: the login
// messages, the server-address dialog, the silent reconnect, the call convention's texts and the
// password change.
#include "base/TF_Set_Data.h"
#include "base/U_Public.h"
#include "base/client_settings.h"
#include "logged_in_client.h"
#include "shell/TF_ChangePassword.h"
#include "shell/TF_Login.h"
#include "shell/TForm1.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <client_dataset.h>
#include <data_packet.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString admin = u"admin"_s;

// Runs the client against a real server with an account set chosen but nobody logged in, so that
// each test makes its own login through attempt() and can look at the messages on the way.
class RealServer : public LoggedInClient
{
protected:
    // Set in the constructor because googletest calls SetUp only afterwards, and the base class
    // does its work there.
    RealServer() { loginInSetUp = false; }

    void SetUp() override
    {
        LoggedInClient::SetUp();
        // A skip or a failed ASSERT in the base class returns only from the base's SetUp, so both
        // have to be asked for here before going on.
        if (IsSkipped()) {
            return;
        }
        if (HasFatalFailure()) {
            return;
        }
        // Without the expected account set, a login could fail for a reason that the tests would
        // take for a wrong password.
        ASSERT_EQ(U_Public::Client_Database, QString::fromLatin1(TestServer::accountSet));
    }

    static QString port() { return QString::number(server->port()); }

    // One login attempt in the dialog with Tag `tag`; returns whether the dialog accepted.
    bool attempt(int tag, const QString &name, const QString &password, bool *result = nullptr)
    {
        bool accepted = false;
        // The script runs inside U_Login below, while the dialog is open. It clicks once; if the
        // login is refused, the dialog is not accepted and closes as cancelled, which at tag 0
        // ends the program. `accepted` stays false if no dialog opens.
        dialogs->onDialog([&](QDialog &d) {
            auto &login = static_cast<TF_Login &>(d);
            login.AdvComboBox1->setEditText(name);
            login.AdvEdit1->setText(password);
            login.AdvShapeButton1->click();
            accepted = d.result() == QDialog::Accepted;
        });
        // What U_Login returns goes out through `result`, apart from what the dialog reported, so
        // a test can compare the two.
        const bool loggedIn = U_Public::U_Login(tag);
        if (result) {
            *result = loggedIn;
        }
        return accepted;
    }

    TForm1 form;
};

TEST_F(RealServer, loginMessagesInTheirOrderThenSuccess)
{
    EXPECT_FALSE(attempt(0, QString(), QString()));
    EXPECT_EQ(dialogs->texts(), QStringList{u"请选择要登录的操作员！"_s});
    EXPECT_EQ(dialogs->shown[0].title, u"系统信息"_s);
    EXPECT_TRUE(dialogs->ended); // cancelling the start-up login ends the program
    dialogs->ended = false;

    dialogs->clear();
    EXPECT_FALSE(attempt(0, admin, u"wrong"_s));
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, u"plain"_s);
    // Only the client's prefix is fixed here; the wording after it is the server's.
    EXPECT_TRUE(dialogs->shown[0].text.startsWith(u"服务器返回信息！"_s)) << dialogs->shown[0].text.toStdString();
    EXPECT_TRUE(U_Public::U_Name.isEmpty());

    dialogs->clear();
    bool loggedIn = false;
    EXPECT_TRUE(attempt(0, admin, adminPassword(), &loggedIn));
    EXPECT_TRUE(loggedIn);
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join(u'|').toStdString();
    EXPECT_EQ(U_Public::U_Name, admin);
    EXPECT_EQ(U_Public::Uses_ID, u"01"_s);
    EXPECT_EQ(U_Public::Qx[1], QString(65, u'1'));
    EXPECT_TRUE(core::hasRight(9, 17));
    EXPECT_EQ(form.RzStatusPane1->text(), u"当前操作员：admin"_s);
    // The branch name comes from the server's data, so the pane is compared with what the login
    // stored and not with a fixed text.
    EXPECT_EQ(form.RzStatusPane4->text(), u"所属分店："_s + U_Public::Chain_Name);
    EXPECT_FALSE(U_Public::Dl_Date.isEmpty());
}

TEST_F(RealServer, handOverListsOperatorsRefusesUnknownNamesAndCancelKeepsTheOperator)
{
    // The operator list can be read only after a login, so the hand-over has to start from a
    // logged-in client.
    ASSERT_TRUE(attempt(0, admin, adminPassword()));
    dialogs->clear();

    // Now the list is there: an unknown name, also one differing only in case, is refused locally.
    QStringList listed;
    dialogs->onDialog([&](QDialog &d) {
        auto &login = static_cast<TF_Login &>(d);
        for (int i = 0; i < login.AdvComboBox1->count(); ++i) {
            listed << login.AdvComboBox1->itemText(i);
        }
        // Both names are tried with the right password, so only the name can be the cause of a
        // refusal. The dialog stays open after the first, which allows the second in the same
        // script.
        for (const QString &name : {u"ADMIN"_s, u"nobody"_s}) {
            login.AdvComboBox1->setEditText(name);
            login.AdvEdit1->setText(adminPassword());
            login.AdvShapeButton1->click();
        }
        login.reject(); // Esc at the hand-over cancels
    });
    EXPECT_FALSE(U_Public::U_Login(1));
    EXPECT_TRUE(listed.contains(admin)) << listed.join(u',').toStdString();
    // One message per refused name, and none from the server.
    EXPECT_EQ(dialogs->texts(), (QStringList{u"用户名不存在，请重新输入！"_s, u"用户名不存在，请重新输入！"_s}));
    EXPECT_FALSE(dialogs->ended);
    EXPECT_EQ(U_Public::U_Name, admin);
    EXPECT_EQ(form.RzStatusPane1->text(), u"当前操作员：admin"_s);
}

TEST_F(RealServer, secondClientOfTheSameOperatorIsToldAndStillLoggedIn)
{
    ASSERT_TRUE(attempt(0, admin, adminPassword()));
    // A second client: a new id and connection.
    U_Public::GetGUID();
    // The first client has not logged out, so the server still knows it when the same operator
    // logs in under the new id.
    ASSERT_TRUE(U_Public::Load_Server(u"127.0.0.1"_s, port()));
    U_Public::U_Name.clear();
    dialogs->clear();
    bool loggedIn = false;
    EXPECT_TRUE(attempt(0, admin, adminPassword(), &loggedIn));
    EXPECT_TRUE(loggedIn);
    ASSERT_EQ(dialogs->shown.size(), 1u) << dialogs->texts().join(u'|').toStdString();
    EXPECT_EQ(dialogs->shown[0].kind, u"plain"_s);
    EXPECT_TRUE(dialogs->shown[0].text.startsWith(u"服务器返回信息！"_s));
    // The prefix is 8 characters long, so a longer text means that the server's own message
    // follows it.
    EXPECT_GT(dialogs->shown[0].text.size(), 8);
}

TEST_F(RealServer, callsBeforeLoginAndRefusalsShowTheirTexts)
{
    ClientDataSet rows;
    // Refused before the method runs, so the text carries the local prefix and not the one for a
    // method's refusal used further down.
    EXPECT_FALSE(U_Public::Select_SQL(u"select id from Users"_s, rows));
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_TRUE(dialogs->shown[0].text.startsWith(u"本地提示：\r"_s)) << dialogs->shown[0].text.toStdString();
    EXPECT_GT(dialogs->shown[0].text.size(), 6); // the server's own text follows

    ASSERT_TRUE(attempt(0, admin, adminPassword()));
    dialogs->clear();
    EXPECT_TRUE(U_Public::Select_SQL(u"select id, U_Name from Users"_s, rows));
    EXPECT_GE(rows.RecordCount(), 1);
    EXPECT_TRUE(dialogs->texts().isEmpty());

    for (const QString &sql : {u"select nothing from no_such_table"_s, u"delete from Users; delete from Chain"_s}) {
        dialogs->clear();
        // The first word picks the call: the select goes through Select_SQL and the pair of
        // deletes through Exec_SQL. The pair relies on being refused as a whole, as running it
        // would empty the tables that the login needs.
        const bool done = sql.startsWith(u"select"_s) ? U_Public::Select_SQL(sql, rows) : U_Public::Exec_SQL(sql);
        EXPECT_FALSE(done) << sql.toStdString();
        ASSERT_EQ(dialogs->shown.size(), 1u) << sql.toStdString();
        EXPECT_TRUE(dialogs->shown[0].text.startsWith(u"服务器返回提示！"_s)) << dialogs->shown[0].text.toStdString();
    }
    EXPECT_GE(rows.RecordCount(), 1); // the failed query left the dataset as it was
}

// Queries sent at once come back each in its own place, whatever order the server answers them in,
// and leave no connection open behind them; the first refusal in their order is shown once, and no
// rows are handed on.
TEST_F(RealServer, queriesSentAtOnceComeBackInTheirOrderAndTheFirstRefusalIsShown)
{
    ASSERT_TRUE(attempt(0, admin, adminPassword()));
    dialogs->clear();
    QStringList numbered;
    // Each query returns its own number, so two results in the wrong places would show.
    for (int i = 0; i < 8; ++i) {
        numbered << u"select %1 AS n"_s.arg(i);
    }
    std::vector<DataPacket> rows;
    ASSERT_TRUE(U_Public::Select_SQL_AtOnce(numbered, rows));
    // The threads' own connections are closed with them: only the calling thread's stays open.
    EXPECT_EQ(U_Public::_Server->connection().connectionCount(), 1u);
    ASSERT_EQ(rows.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        // ASSERT, because the next line reads row 0 and needs it to exist.
        ASSERT_EQ(rows[std::size_t(i)].rowCount(), 1) << i;
        EXPECT_EQ(rows[std::size_t(i)].text(0, 0), QString::number(i)) << i;
    }
    EXPECT_TRUE(dialogs->texts().isEmpty());

    // The queries at 1 and 3 fail on tables with different names, so the message tells which of
    // the two was reported.
    const QStringList twoRefused{u"select 1 AS n"_s, u"select nothing from no_such_table"_s, u"select 3 AS n"_s,
                                 u"select nothing from another_missing_table"_s};
    // `rows` still holds the eight packets from above, so finding it empty shows that a refusal
    // clears it.
    EXPECT_FALSE(U_Public::Select_SQL_AtOnce(twoRefused, rows));
    EXPECT_TRUE(rows.empty());
    ASSERT_EQ(dialogs->shown.size(), 1u);
    const QString shown = dialogs->shown[0].text;
    EXPECT_TRUE(shown.startsWith(u"服务器返回提示！"_s)) << shown.toStdString();
    dialogs->clear();
    ClientDataSet alone;
    // Sends the first failing query alone to learn the server's text for it. Comparing the two
    // messages avoids fixing the database's wording in the test.
    EXPECT_FALSE(U_Public::Select_SQL(twoRefused[1], alone));
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].text, shown);
}

TEST_F(RealServer, serverRestartIsBridgedSilentlyAndADownServerIsReported)
{
    ASSERT_TRUE(attempt(0, admin, adminPassword()));
    dialogs->clear();
    // The client is not told of the stop. It finds out with the next query, cannot connect again
    // and says so once.
    server->stop();
    ClientDataSet rows;
    EXPECT_FALSE(U_Public::Select_SQL(u"select id from Users"_s, rows));
    EXPECT_EQ(dialogs->texts(), QStringList{u"本地提示：\r连接服务器失败！"_s});

    ASSERT_TRUE(server->start());
    dialogs->clear();
    // The test neither connects nor logs in again: the same call as before has to succeed by
    // itself, without a message.
    EXPECT_TRUE(U_Public::Select_SQL(u"select id from Users"_s, rows));
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join(u'|').toStdString();
}

TEST_F(RealServer, serverAddressDialogTestsSavesAndChecksItsFields)
{
    // The dialog is never executed; its buttons are clicked directly and result() tells whether it
    // accepted. Button1 tests the address and Button2 saves it, and Button2 stays disabled until a
    // test has succeeded.
    TF_Set_Data dialog;
    EXPECT_FALSE(dialog.Button2->isEnabled());
    dialog.Edit1->setText(u"127.0.0.1"_s);
    dialog.Edit2->setText(QString::number(freePort()));
    dialog.Button1->click();
    EXPECT_EQ(dialogs->texts(), QStringList{u"连接服务器失败！"_s});
    EXPECT_FALSE(dialog.Button2->isEnabled());

    dialogs->clear();
    // The blanks around the port must be dropped before it is used, or this connection would fail.
    dialog.Edit2->setText(u" "_s + port() + u" "_s);
    dialog.Button1->click();
    EXPECT_EQ(dialogs->texts(), QStringList{u"连接服务器成功！"_s});
    EXPECT_TRUE(dialog.Button2->isEnabled());

    dialogs->clear();
    // An address of blanks counts as empty. click() does nothing on a disabled button, so the two
    // messages also show that editing a field after a good test leaves Button2 enabled.
    dialog.Edit1->setText(u"  "_s);
    dialog.Button2->click();
    dialog.Edit1->setText(u"127.0.0.1"_s);
    dialog.Edit2->clear();
    dialog.Button2->click();
    EXPECT_EQ(dialogs->texts(), (QStringList{u"服务器地址不能为空！"_s, u"端口号不能为空！"_s}));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // Neither the successful test nor the two refused saves may have written an address.
    EXPECT_TRUE(core::savedServerAddress().host.isEmpty());

    dialog.Edit2->setText(port());
    dialog.Button2->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(core::savedServerAddress().host, u"127.0.0.1"_s);
    EXPECT_EQ(core::savedServerAddress().port, port());
}

TEST_F(RealServer, startUpConnectionAsksForAnAddressUntilOneAnswers)
{
    // A saved address that does not answer: the dialog opens with it; the corrected one is saved.
    const QString deadPort = QString::number(freePort());
    QString offeredPort;
    dialogs->onDialog([&](QDialog &d) {
        auto &set = static_cast<TF_Set_Data &>(d);
        // Read before the field is overwritten, as it shows which port the dialog was opened with.
        offeredPort = set.Edit2->text();
        set.Edit2->setText(port());
        // The order matters: Button2 can be clicked only after Button1 has reached the server.
        set.Button1->click();
        set.Button2->click();
    });
    U_Public::LinkData(u"127.0.0.1"_s, deadPort);
    EXPECT_EQ(offeredPort, deadPort);
    EXPECT_TRUE(U_Public::_Server);
    EXPECT_FALSE(dialogs->ended);
    EXPECT_EQ(core::savedServerAddress().port, port());

    // Nothing saved: the dialog opens with the installation's default address; Esc ends the program.
    core::IniFile(u"SysSetup.ini"_s).writeString(u"install"_s, u"default_server_name"_s, u"shop-server"_s);
    QString offeredHost;
    dialogs->onDialog([&](QDialog &d) {
        offeredHost = static_cast<TF_Set_Data &>(d).Edit1->text();
        d.reject();
    });
    // The address saved in the first half is still in the settings. The empty arguments are what
    // stand for "nothing saved", so the default host is offered instead.
    U_Public::LinkData(QString(), QString());
    EXPECT_EQ(offeredHost, u"shop-server"_s);
    EXPECT_TRUE(dialogs->ended);
}

TEST_F(RealServer, passwordChange)
{
    ASSERT_TRUE(attempt(0, admin, adminPassword()));
    // Clears the messages first and uses a new dialog each time, so the texts checked after a call
    // belong to that attempt alone.
    auto change = [&](const QString &oldPass, const QString &newPass, const QString &confirm) {
        dialogs->clear();
        TF_ChangePassword dialog;
        dialog.AdvEdit1->setText(U_Public::U_Name);
        dialog.AdvEdit2->setText(oldPass);
        dialog.AdvEdit3->setText(newPass);
        dialog.AdvEdit4->setText(confirm);
        dialog.Button1->click();
        return dialog.result() == QDialog::Accepted;
    };
    // Asks the server directly, past the dialogs: status 0 means the password is right. A refusal
    // comes back in Result_Str and is not shown, so it does not add to the recorded messages.
    auto passwordIs = [&](const QString &password) {
        VariantValue v0;
        return U_Public::_Server->Yz_use(U_Public::Client_Database, admin, password, U_Public::Result_Str, v0) == 0;
    };

    // The old password is right here, so only the differing new ones can be the reason for the
    // refusal.
    EXPECT_FALSE(change(adminPassword(), u"new-pass-1"_s, u"new-pass-2"_s));
    EXPECT_EQ(dialogs->texts(), QStringList{u"新密码与确认密码不相同，请重新输入！"_s});
    EXPECT_FALSE(change(u"not-it"_s, u"new-pass-1"_s, u"new-pass-1"_s));
    EXPECT_EQ(dialogs->texts(), QStringList{u"旧密码不正确，请重新输入！"_s});
    EXPECT_TRUE(passwordIs(adminPassword()));

    // The blanks sit on different sides, so the two new passwords match only once both are
    // trimmed. The next check shows that the trimmed form was stored.
    EXPECT_TRUE(change(u" "_s + adminPassword() + u" "_s, u" new-pass-1"_s, u"new-pass-1 "_s));
    EXPECT_EQ(dialogs->texts(), QStringList{u"密码修改完成！"_s});
    // EXPECT and not ASSERT: a failed check must not leave the test before its last line has put
    // the old password back.
    EXPECT_TRUE(passwordIs(u"new-pass-1"_s));
    EXPECT_FALSE(passwordIs(adminPassword()));
    EXPECT_TRUE(change(u"new-pass-1"_s, adminPassword(), adminPassword())); // leave it as the other tests expect
}

} // namespace
