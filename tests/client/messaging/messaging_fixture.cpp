#include "messaging_fixture.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/query.h"
#include "transport/TServerMethods1Client.h"

#include <messaging/U_Public_sms.h>
#include <messaging/U_SMS.h>
#include <messaging/messaging_screens.h>

using namespace Qt::Literals::StringLiterals;

void MessagingTest::SetUpTestSuite()
{
    LoggedInClient::SetUpTestSuite();
    messaging::registerScreens();
}

void MessagingTest::SetUp()
{
    LoggedInClient::SetUp();
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    sim = std::make_unique<sms_sim::GatewaySimulator>(account, password);
    // a fresh client per test: no login left over from the test before
    U_SMS::SMS_Logout();
    core::IniFile(u"SysSetup.ini"_s).writeString(u"install"_s, u"sms_net_0"_s, sim->address());
    exec({u"DELETE FROM Member"_s, u"UPDATE SMS_SYS SET Auto_dl = 0, hysr = 0, hysr_nr = ''"_s});
    messaging::setBirthdayJobOptions({});
    // SQL text may not wipe the send log
    ASSERT_EQ(server->execInAccountSet(u"DELETE FROM SMS_Record"_s), QString());
}

void MessagingTest::TearDown()
{
    U_SMS::SMS_Logout();
    U_Public::SMS_Name.clear();
    U_Public::Net_Str.clear();
    LoggedInClient::TearDown();
}

void MessagingTest::keepAccount(const QString &name, const QString &pass, bool autoLogin)
{
    QString result;
    qint32 code = -1;
    // A good login keeps the simulator's address with the account; Save_SmsAccount then sets the
    // account to test, unchecked, and keeps that address.
    ASSERT_EQ(
        U_Public::_Server->Sms_Login(U_Public::Client_Database, result, account, password, 0, sim->address(), code), 0)
        << result.toStdString();
    ASSERT_EQ(code, 0);
    ASSERT_EQ(U_Public::_Server->Save_SmsAccount(U_Public::Client_Database, result, name, pass, 0), 0)
        << result.toStdString();
    exec({u"UPDATE SMS_SYS SET Auto_dl = %1"_s.arg(autoLogin ? 1 : 0)});
    sim->clearRecords();
}

QStringList MessagingTest::column(const QString &sql)
{
    const std::optional<QStringList> values = query::firstColumn(sql);
    EXPECT_TRUE(values) << sql.toStdString() << " " << shownTexts();
    return values.value_or(QStringList());
}
