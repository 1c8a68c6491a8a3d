/*
 * Brings a client from nothing to a logged-in state before each test, against one server shared by
 * the suite. SetUp points the settings at a temporary folder, loads the server, selects the
 * account set and logs in through the scripted dialog; TearDown clears the globals this filled.
 * The helpers reach the data by two ways: exec writes straight into the database, while the card
 * password and shown() go through the client's own calls.
 */
#include "logged_in_client.h"

#include "base/U_Public.h"
#include "base/query.h"
#include "base/server_call.h"
#include "dataset_rows.h"
#include "shell/TF_Login.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <data_packet.h>

using namespace Qt::Literals::StringLiterals;

TestServer *LoggedInClient::server = nullptr;

QString adminPassword()
{
    return QString::fromLatin1(TestServer::adminPassword);
}

void LoggedInClient::SetUpTestSuite()
{
    server = new TestServer;
}

void LoggedInClient::TearDownTestSuite()
{
    delete server;
    server = nullptr;
}

void LoggedInClient::SetUp()
{
    // Tested before ok(), which is false for a skip as well: the other way round a missing
    // PostgreSQL would fail the test instead of skipping it.
    if (!server->skipReason().isEmpty()) {
        GTEST_SKIP() << server->skipReason().toStdString();
    }
    ASSERT_TRUE(server->ok()) << server->error().toStdString();
    // An ASSERT in connect() leaves only connect(); this wrapper makes its failure end SetUp too.
    ASSERT_NO_FATAL_FAILURE(connect());
    if (loginInSetUp) {
        ASSERT_TRUE(logIn()) << shownTexts();
    }
    // Drops what the login itself showed and ran, so a test counts only its own texts and dialogs.
    dialogs->clear();
    dialogs->executed.clear();
}

void LoggedInClient::TearDown()
{
    U_Public::_Server.reset();
    U_Public::U_Name.clear();
    U_Public::Uses_ID.clear();
    U_Public::Qx = {};
    U_Public::Chain_ID.clear();
    U_Public::Chain_Name.clear();
    U_Public::Client_Database.clear();
    U_Public::Result_Str.clear();
    U_Public::iRet = 0;
}

void LoggedInClient::connect()
{
    useTestSettings(settings.path(), server->passwordFile());
    U_Public::GetGUID();
    ASSERT_TRUE(U_Public::Load_Server(u"127.0.0.1"_s, QString::number(server->port())));
    ASSERT_TRUE(U_Public::Select_Account(0)) << shownTexts();
}

bool LoggedInClient::logIn()
{
    // Queued before U_Login, because the seam takes the handler at the moment the dialog is run.
    dialogs->onDialog([](QDialog &d) {
        auto &login = static_cast<TF_Login &>(d);
        login.AdvComboBox1->setEditText(u"admin"_s);
        login.AdvEdit1->setText(adminPassword());
        login.AdvShapeButton1->click();
    });
    return U_Public::U_Login(0);
}

void LoggedInClient::exec(const QStringList &statements)
{
    for (const QString &sql : statements) {
        const QString error = server->execInAccountSet(sql);
        ASSERT_TRUE(error.isEmpty()) << sql.toStdString() << " " << error.toStdString();
    }
}

QString LoggedInClient::storedCardPassword()
{
    QString scrambled;
    EXPECT_TRUE(core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
        return server.Get_CardPassword(U_Public::Client_Database, U_Public::Result_Str, scrambled);
    })) << shownTexts();
    return scrambled;
}

void LoggedInClient::storeCardPassword(const QString &scrambled)
{
    DataPacket setting({{u"Table"_s, FieldType::String, 50},
                        {u"Column"_s, FieldType::String, 50},
                        {u"Value"_s, FieldType::String, 1000}});
    const int row = setting.appendRow();
    setting.setText(row, 0, u"Sys_Setup"_s);
    setting.setText(row, 1, u"IC_MM"_s);
    setting.setText(row, 2, scrambled);
    EXPECT_TRUE(core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
        return server.Update_Settings(U_Public::Client_Database, U_Public::Result_Str, u"TF_ic"_s, setting);
    })) << shownTexts();
}

std::string LoggedInClient::shownTexts()
{
    return dialogs->texts().join(u'|').toStdString();
}

bool LoggedInClient::firstOfSuite()
{
    // Lives as long as the program, so only the first call in a suite gives true; a second call
    // gets false even within the same test.
    static QSet<QString> filled;
    const QString suite = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_suite()->name());
    if (filled.contains(suite)) {
        return false;
    }
    filled.insert(suite);
    return true;
}

QStringList LoggedInClient::shown(const QString &sql)
{
    const std::unique_ptr<ClientDataSet> rows = query::rows(sql);
    EXPECT_TRUE(rows) << sql.toStdString() << shownTexts();
    // EXPECT does not stop the function, so a failed query still reaches this line and yields an
    // empty list.
    return rows ? packetListing(rows->packet()) : QStringList();
}
