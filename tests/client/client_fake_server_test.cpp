// The proxy, the call convention and the account-set and login branches that need a server to say
// something particular, against a scripted stand-in server.
#include "base/TDM.h"
#include "base/U_Public.h"
#include "fake_server.h"
#include "grids/data_grid.h"
#include "scripted_dialogs.h"
#include "shell/TF_Account.h"
#include "shell/TF_Login.h"
#include "shell/TForm1.h"
#include "test_server.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <client_dataset.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds the rows a Get_Account answer carries. The pair {b, 1} becomes S_Name "b", DB_Name "b账套"
// and db_zt 1. The two names differ on purpose: the tests expect the first in Client_Database and
// the second in the status pane, so a mix-up of the columns shows.
DataPacket accountSets(const QList<std::pair<QString, int>> &sets)
{
    DataPacket p({{u"S_Name"_s, FieldType::String, 50},
                  {u"DB_Name"_s, FieldType::String, 50},
                  {u"db_zt"_s, FieldType::Integer, 0}});
    for (const auto &[name, mark] : sets) {
        const int r = p.appendRow();
        p.setText(r, 0, name);
        p.setText(r, 1, name + u"账套"_s);
        p.setInteger(r, 2, mark);
    }
    return p;
}

// One operator with fixed values that the login test looks for again: id in Uses_ID, Chain_Name in
// the status pane and U_Setup in Qx[1]. Only the name varies, so that an answer can repeat the
// name that was sent.
DataPacket operatorRow(const QString &name)
{
    DataPacket p({{u"U_Name"_s, FieldType::String, 20},
                  {u"id"_s, FieldType::String, 20},
                  {u"Chain_ID"_s, FieldType::String, 20},
                  {u"Chain_Name"_s, FieldType::String, 50},
                  {u"U_Setup"_s, FieldType::String, 30}});
    const int r = p.appendRow();
    p.setText(r, 0, name);
    p.setText(r, 1, u"07"_s);
    p.setText(r, 2, u"02"_s);
    p.setText(r, 3, u"东城店"_s);
    p.setText(r, 4, u"1101"_s);
    return p;
}

// Points the client's global proxy at a scripted server. Each test registers a handler per server
// method with server.on() and then calls the client's own functions; messages and dialogs end up
// in `dialogs` instead of on the screen.
class FakeServerClient : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Keeps the settings and the password file in a temporary folder, so a run does not touch
        // those of the user.
        useTestSettings(settings.path(), settings.filePath(u"connection.pwd"_s));
        QFile pwd(settings.filePath(u"connection.pwd"_s));
        ASSERT_TRUE(pwd.open(QIODevice::WriteOnly));
        pwd.write("pw");
        // The write is buffered; closing puts "pw" on disk before Load_Server runs.
        pwd.close();
        // An Answer holds, in this order, the HTTP status, the new values of the var parameters,
        // the method's return value and the text of an HTTP error. This one hands the first
        // parameter back as the return value, and is registered before Load_Server makes its
        // connection.
        server.on(u"EchoString"_s, [](const std::vector<WireValue> &p) {
            return FakeServer::Answer{200, {}, p.at(0), {}};
        });
        U_Public::GetGUID();
        ASSERT_TRUE(U_Public::Load_Server(u"127.0.0.1"_s, QString::number(server.port())));
        // These are globals that outlive a test, so what an earlier login left behind is cleared
        // here and again in TearDown.
        U_Public::U_Name.clear();
        U_Public::Client_Database = u"db1"_s;
    }
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the global proxy is gone
        // before the server it talks to.
        U_Public::_Server.reset();
        U_Public::U_Name.clear();
        U_Public::Client_Database.clear();
    }

    QTemporaryDir settings;
    FakeServer server;
    TDM dm;
    TForm1 form;
    ScopedScriptedDialogs dialogs;
};

TEST_F(FakeServerClient, varValuesComeBackAndAnEmptyVariantEmptiesTheCallers)
{
    QString sentMessage;
    // The parameters arrive in the order of the call: database, message, SQL, variant. The handler
    // reports what it received through the message it returns, which lets one call check both
    // directions.
    server.on(u"GetSearchData"_s, [&](const std::vector<WireValue> &p) {
        sentMessage = std::get<QString>(p.at(1));
        const bool sentEmpty = isEmptyVariant(std::get<VariantValue>(p.at(3)));
        return FakeServer::Answer{
            200, {QString(sentEmpty ? u"was empty"_s : u"had rows"_s), VariantValue()}, qint32(0), {}};
    });
    QString resultStr = u"previous message"_s;
    // Filled beforehand, so that an empty variant afterwards can only come from the answer.
    VariantValue v1 = accountSets({{u"x"_s, 0}});
    const int status = U_Public::_Server->GetSearchData(u"db1"_s, resultStr, u"select 1"_s, v1);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(sentMessage, u"previous message"_s); // the caller's current value is sent
    EXPECT_EQ(resultStr, u"had rows"_s);
    EXPECT_TRUE(isEmptyVariant(v1));
}

TEST_F(FakeServerClient, httpErrorsAndUnreachableServersBecomeLocalMessages)
{
    // A failure at the HTTP level gets the local prefix, even though its text comes from the
    // server. A method that runs and returns a non-zero status gets the server prefix instead, as
    // the refusal test shows.
    server.on(u"Exe_SQL"_s, [](const std::vector<WireValue> &) {
        return FakeServer::Answer{500, {}, {}, u"方法内部错误：磁盘已满"_s};
    });
    EXPECT_FALSE(U_Public::Exec_SQL(u"update x set y = 1"_s));
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, u"plain"_s);
    EXPECT_EQ(dialogs->shown[0].text, u"本地提示：\r方法内部错误：磁盘已满"_s);

    dialogs->clear();
    DM->Con1.port = QString::number(freePort()); // nothing listens there: the reconnect fails too
    // The proxy from SetUp still points at the running fake server, so it is replaced as well;
    // changing the port in Con1 alone would leave a working connection in use.
    U_Public::_Server = std::make_unique<TServerMethods1Client>(std::make_shared<transport::ServerTransport>(
        transport::Endpoint{u"127.0.0.1"_s, DM->Con1.port.toInt(), U_Public::sGUID, "pw"}));
    EXPECT_FALSE(U_Public::Exec_SQL(u"update x set y = 1"_s));
    EXPECT_EQ(dialogs->texts(), QStringList{u"本地提示：\r连接服务器失败！"_s});
}

TEST_F(FakeServerClient, refusalShowsThePrefixAndLeavesTheDatasetAlone)
{
    // HTTP 200 with return value 1: the call itself worked, and the method refused.
    server.on(u"GetSearchData"_s, [](const std::vector<WireValue> &) {
        return FakeServer::Answer{200, {u"表不存在"_s, VariantValue()}, qint32(1), {}};
    });
    ClientDataSet cds;
    // One row is loaded first, so a count of 1 afterwards shows that the refusal neither cleared
    // nor replaced the dataset.
    cds.loadPacket(accountSets({{u"kept"_s, 0}}));
    EXPECT_FALSE(U_Public::Select_SQL(u"select * from nothing"_s, cds));
    EXPECT_EQ(dialogs->texts(), QStringList{u"服务器返回提示！表不存在"_s});
    EXPECT_EQ(cds.RecordCount(), 1);
    EXPECT_EQ(U_Public::iRet, 1);
}

TEST_F(FakeServerClient, accountSetChoiceAtStartUp)
{
    struct Case
    {
        QList<std::pair<QString, int>> sets;
        QString chosen; // empty: the dialog opens
    };
    // A single set is taken even with mark 0. Among several, the first one marked 1 wins: b and c
    // are both marked, and b is expected.
    const Case cases[] = {
        {{{u"only"_s, 0}}, u"only"_s},
        {{{u"a"_s, 0}, {u"b"_s, 1}, {u"c"_s, 1}}, u"b"_s},
    };
    for (const Case &c : cases) {
        // The handler refers to the loop's `c`, so it is registered anew in each round.
        server.on(u"Get_Account"_s, [&](const std::vector<WireValue> &) {
            return FakeServer::Answer{200, {QString(), VariantValue(accountSets(c.sets))}, qint32(0), {}};
        });
        EXPECT_TRUE(U_Public::Select_Account(0));
        EXPECT_EQ(U_Public::Client_Database, c.chosen);
        EXPECT_EQ(form.RzStatusPane2->text(), u"当前账套："_s + c.chosen + u"账套"_s);
        EXPECT_TRUE(dialogs->executed.isEmpty());
    }
}

TEST_F(FakeServerClient, accountSetDialogTakesTheChosenRowAndCancelEndsOnlyAtStartUp)
{
    // Two sets and neither marked, so nothing can be chosen without asking and the dialog has to
    // open.
    server.on(u"Get_Account"_s, [&](const std::vector<WireValue> &) {
        return FakeServer::Answer{
            200, {QString(), VariantValue(accountSets({{u"a"_s, 0}, {u"b"_s, 0}}))}, qint32(0), {}};
    });
    // The script serves one dialog. The two calls further down that set no new script get their
    // dialog cancelled, which is what those checks rely on.
    dialogs->onDialog([](QDialog &d) {
        auto &account = static_cast<TF_Account &>(d);
        account.DBGridEh1->setCurrentIndex(account.DBGridEh1->model()->index(1, 0));
        account.Button1->click();
    });
    EXPECT_TRUE(U_Public::Select_Account(0));
    EXPECT_EQ(U_Public::Client_Database, u"b"_s);

    // Cancelling a switch keeps the set; cancelling at start-up ends the program.
    EXPECT_FALSE(U_Public::Select_Account(1));
    EXPECT_EQ(U_Public::Client_Database, u"b"_s);
    EXPECT_FALSE(dialogs->ended);
    EXPECT_FALSE(U_Public::Select_Account(0));
    EXPECT_TRUE(dialogs->ended);

    // No sets at all: confirming says so and the dialog stays open.
    server.on(u"Get_Account"_s, [&](const std::vector<WireValue> &) {
        return FakeServer::Answer{200, {QString(), VariantValue(accountSets({}))}, qint32(0), {}};
    });
    bool stayedOpen = false;
    dialogs->onDialog([&](QDialog &d) {
        static_cast<TF_Account &>(d).Button1->click();
        // Read inside the script, while the dialog still exists.
        stayedOpen = d.result() != QDialog::Accepted;
    });
    EXPECT_FALSE(U_Public::Select_Account(1));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(dialogs->texts().contains(u"没有可供选择的账套！"_s));
}

TEST_F(FakeServerClient, registrationStatusDecidesTheLogin)
{
    // The operator list is refused before login (403); the operator's row then comes from Yz_use.
    bool registered = false;
    // `registered` plays the server's login state: czydl sets it, and the queries are refused
    // until then. The 403 must also stay silent, as the case with status 0 expects no message at
    // all.
    server.on(u"GetSearchData"_s, [&](const std::vector<WireValue> &p) {
        if (!registered) {
            return FakeServer::Answer{403, {}, {}, u"未登录"_s};
        }
        // Parameter 2 is the SQL text. The query on U_Ware gets the warehouse list, and any other
        // query gets the operator's row.
        if (std::get<QString>(p.at(2)).contains(u"U_Ware"_s)) {
            DataPacket wares({{u"w_name"_s, FieldType::String, 50}});
            wares.setText(wares.appendRow(), 0, u"总仓库"_s);
            return FakeServer::Answer{200, {QString(), VariantValue(wares)}, qint32(0), {}};
        }
        return FakeServer::Answer{200, {QString(), VariantValue(operatorRow(u"li"_s))}, qint32(0), {}};
    });
    // Repeats the operator name it was sent, so "li" in U_Name later shows that the name typed
    // into the dialog reached the server.
    server.on(u"Yz_use"_s, [](const std::vector<WireValue> &p) {
        return FakeServer::Answer{
            200, {QString(), VariantValue(operatorRow(std::get<QString>(p.at(1))))}, qint32(0), {}};
    });
    // Status 0 logs in silently, 5 logs in but shows the server's text, and 3 shows the same text
    // and refuses.
    struct Case
    {
        int status;
        bool loggedIn;
        QStringList shown;
    };
    const Case cases[] = {
        {0, true, {}},
        {5, true, {u"服务器返回信息！该操作员已在其他电脑登录"_s}},
        {3, false, {u"服务器返回信息！该操作员已在其他电脑登录"_s}},
    };
    for (const Case &c : cases) {
        server.on(u"czydl"_s, [&](const std::vector<WireValue> &p) {
            EXPECT_EQ(std::get<QString>(p.at(3)), U_Public::sGUID);
            EXPECT_EQ(std::get<qint32>(p.at(4)), 50);
            // Set before the answer goes out, so the queries that follow an accepted login
            // succeed; with status 3 they stay refused.
            registered = c.status == 0 || c.status == 5;
            return FakeServer::Answer{
                200, {QString(c.status ? u"该操作员已在其他电脑登录"_s : QString())}, qint32(c.status), {}};
        });
        // The operator, the server's login state and the messages of the previous case would
        // otherwise carry over into this one.
        U_Public::U_Name.clear();
        registered = false;
        dialogs->clear();
        bool accepted = false;
        dialogs->onDialog([&](QDialog &d) {
            auto &login = static_cast<TF_Login &>(d);
            login.AdvComboBox1->setEditText(u"li"_s);
            login.AdvEdit1->setText(u"pw"_s);
            login.AdvShapeButton1->click();
            accepted = d.result() == QDialog::Accepted;
        });
        // The return value and the dialog's own result are checked apart, since either could be
        // wrong alone.
        EXPECT_EQ(U_Public::U_Login(1), c.loggedIn) << c.status;
        EXPECT_EQ(accepted, c.loggedIn);
        EXPECT_EQ(dialogs->texts(), c.shown) << c.status;
        if (c.loggedIn) {
            EXPECT_EQ(U_Public::U_Name, u"li"_s);
            EXPECT_EQ(U_Public::Uses_ID, u"07"_s);
            EXPECT_EQ(U_Public::Qx[1], u"1101"_s);
            EXPECT_EQ(U_Public::Ware_Name, QStringList{u"总仓库"_s});
            EXPECT_EQ(form.RzStatusPane1->text(), u"当前操作员：li"_s);
            EXPECT_EQ(form.RzStatusPane4->text(), u"所属分店：东城店"_s);
        } else {
            EXPECT_TRUE(U_Public::U_Name.isEmpty());
        }
    }
}

} // namespace
