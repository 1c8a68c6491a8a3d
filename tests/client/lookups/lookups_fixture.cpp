/*
 * Starts one application server for the whole suite, and before each test points the client at it,
 * loads the server, selects the first account set and logs in as admin. The steps in SetUp depend
 * on that order. TearDown drops the connection and the login globals so that no test inherits
 * them.
 */
#include "lookups_fixture.h"

#include "TServerMethods1Client.h"
#include "U_Public.h"

#include <QApplication>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

TestServer *LookupsTest::server = nullptr;

void LookupsTest::SetUpTestSuite()
{
    server = new TestServer;
}

void LookupsTest::TearDownTestSuite()
{
    delete server;
    server = nullptr;
}

void LookupsTest::SetUp()
{
    ASSERT_TRUE(server->ok()) << server->error().toStdString();
    useTestSettings(settings.path(), server->passwordFile());
    U_Public::GetGUID();
    ASSERT_TRUE(U_Public::Load_Server(u"127.0.0.1"_s, QString::number(server->port())));
    ASSERT_TRUE(U_Public::Select_Account(0));
    const QString admin = u"admin"_s;
    VariantValue row;
    ASSERT_EQ(U_Public::_Server->Yz_use(U_Public::Client_Database, admin,
                                        QString::fromLatin1(TestServer::adminPassword), U_Public::Result_Str, row),
              0)
        << U_Public::Result_Str.toStdString();
    ASSERT_TRUE(U_Public::Czy_dl(admin));
    U_Public::U_Name = admin;
    dialogs->clear();
}

void LookupsTest::TearDown()
{
    U_Public::_Server.reset();
    U_Public::U_Name.clear();
    U_Public::Client_Database.clear();
}

void LookupsTest::exec(const QStringList &statements)
{
    for (const QString &sql : statements) {
        // A failed ASSERT returns from this helper only, and the caller carries on.
        ASSERT_TRUE(U_Public::Exec_SQL(sql)) << sql.toStdString() << " " << dialogs->texts().join(u'|').toStdString();
    }
}

int main(int argc, char **argv)
{
    // The dialogs and trees in the tests are widgets, which need a QApplication first.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
