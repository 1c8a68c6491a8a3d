// Account sets, the password check, the registration of a login and the password change.
#include "server_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class Login : public ServerFixture
{
protected:
    Reply yzUse(const QString &user, const QString &password, const QString &clientId = defaultClient)
    {
        return call(u"Yz_use"_s, {u"demo"_s, user, password, u""_s, QJsonValue()}, clientId);
    }
    Reply czydl(const QString &user, const QString &clientId = defaultClient, int version = 50)
    {
        return call(u"czydl"_s, {u"demo"_s, u""_s, user, clientId, version}, clientId);
    }
};

const QString secondClient = u"tamrix-AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"_s;

TEST_F(Login, getAccountListsTheRegisteredSetsWithTheDefaultMarked)
{
    const Reply r = call(u"Get_Account"_s, {u""_s, QJsonValue()});
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.code(), 0);
    const QJsonObject packet = r.result().at(1).toObject();
    const QJsonArray rows = packet.value(u"rows"_s).toArray();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toArray()[0].toString(), u"demo"_s);
    EXPECT_EQ(rows[0].toArray()[1].toString(), u"演示账套"_s);
    EXPECT_EQ(rows[0].toArray()[2].toInt(), 1);
}

TEST_F(Login, yzUseAcceptsOnlyTheExactNameWithItsPasswordAndNeverReturnsASecret)
{
    const Reply ok = yzUse(u"admin"_s, adminPassword);
    ASSERT_EQ(ok.code(), 0) << ok.text(0).toStdString();
    const QByteArray packet = QJsonDocument(ok.result().at(1).toObject()).toJson();
    EXPECT_TRUE(packet.contains("\"admin\""));
    EXPECT_FALSE(packet.contains("pbkdf2"));
    EXPECT_FALSE(packet.toLower().contains("\"u_pass\""));

    struct Case
    {
        QString user, password;
    };
    const Case refused[] = {
        {u"admin"_s, u"wrong"_s}, {u"ADMIN"_s, adminPassword}, {u"nobody"_s, adminPassword}, {u"admin"_s, u""_s}};
    for (const Case &c : refused) {
        const Reply r = yzUse(c.user, c.password);
        EXPECT_EQ(r.code(), 1) << c.user.toStdString();
        EXPECT_EQ(r.text(0), u"用户名或密码错误"_s);
    }
}

TEST_F(Login, aStoppedOperatorCannotLogIn)
{
    execDirect(u"UPDATE Users SET u_ht = 0 WHERE U_Name = 'admin'"_s);
    EXPECT_EQ(yzUse(u"admin"_s, adminPassword).code(), 1);
    EXPECT_EQ(czydl(u"admin"_s).code(), 1);
}

TEST_F(Login, fiveWrongPasswordsLockTheOperatorEvenAgainstTheRightOne)
{
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(yzUse(u"admin"_s, u"guess"_s + QString::number(i)).code(), 1);
    }
    const Reply locked = yzUse(u"admin"_s, adminPassword);
    EXPECT_EQ(locked.code(), 1);
    EXPECT_TRUE(locked.text(0).contains(u"锁定"_s)) << locked.text(0).toStdString();
}

TEST_F(Login, czydlRegistersTheLoginOnlyAfterThePasswordWasChecked)
{
    const Reply withoutCheck = czydl(u"admin"_s);
    EXPECT_EQ(withoutCheck.code(), 1);
    EXPECT_EQ(call(u"GetSearchData"_s, {u"demo"_s, u""_s, u"SELECT 1 AS a"_s, QJsonValue()}).status, 403);

    ASSERT_EQ(yzUse(u"admin"_s, adminPassword).code(), 0);
    const Reply ok = czydl(u"admin"_s);
    EXPECT_EQ(ok.code(), 0) << ok.text(0).toStdString();
    EXPECT_EQ(call(u"GetSearchData"_s, {u"demo"_s, u""_s, u"SELECT 1 AS a"_s, QJsonValue()}).status, 200);
}

TEST_F(Login, czydlAnswersFiveWhenTheOperatorIsLoggedInElsewhere)
{
    logIn();
    ASSERT_EQ(yzUse(u"admin"_s, adminPassword, secondClient).code(), 0);
    const Reply second = czydl(u"admin"_s, secondClient);
    EXPECT_EQ(second.code(), 5);
    EXPECT_FALSE(second.text(0).isEmpty());
    EXPECT_EQ(call(u"GetSearchData"_s, {u"demo"_s, u""_s, u"SELECT 1 AS a"_s, QJsonValue()}, secondClient).status, 200);
}

TEST_F(Login, czydlRefusesOldClientsUnknownOperatorsAndSetsAndAForeignClientId)
{
    ASSERT_EQ(yzUse(u"admin"_s, adminPassword).code(), 0);
    EXPECT_EQ(czydl(u"admin"_s, defaultClient, 49).code(), 1);
    EXPECT_EQ(czydl(u"nobody"_s).code(), 1);
    EXPECT_EQ(call(u"czydl"_s, {u"other"_s, u""_s, u"admin"_s, defaultClient, 50}).text(0), u"账套不存在"_s);
    EXPECT_EQ(call(u"czydl"_s, {u"demo"_s, u""_s, u"admin"_s, secondClient, 50}).code(), 1);
    EXPECT_EQ(czydl(u"admin"_s).code(), 0); // the proof was not used up by the refusals
}

TEST_F(Login, passwordChangeNeedsTheOldPasswordAndStoresOnlyAHash)
{
    logIn();
    auto change = [&](const QString &user, const QString &oldPass, const QString &newPass) {
        return call(u"Update_UserPass"_s, {u"demo"_s, u""_s, user, oldPass, newPass});
    };
    EXPECT_EQ(change(u"admin"_s, u"wrong"_s, u"new-one"_s).code(), 1);
    EXPECT_EQ(change(u"admin"_s, adminPassword, u""_s).code(), 1);
    EXPECT_EQ(change(u"someone"_s, adminPassword, u"new-one"_s).code(), 1);
    EXPECT_EQ(yzUse(u"admin"_s, adminPassword).code(), 0); // nothing changed so far

    ASSERT_EQ(change(u"admin"_s, adminPassword, u"new-one"_s).code(), 0);
    EXPECT_EQ(yzUse(u"admin"_s, adminPassword).code(), 1);
    EXPECT_EQ(yzUse(u"admin"_s, u"new-one"_s).code(), 0);
    const QString stored = scalar(u"SELECT Pass_Hash FROM UserSecret WHERE U_Name = 'admin'"_s).toString();
    EXPECT_TRUE(stored.startsWith(u"pbkdf2-sha256$"_s));
    EXPECT_FALSE(stored.contains(u"new-one"_s));
    EXPECT_EQ(scalar(u"SELECT U_Pass FROM Users WHERE U_Name = 'admin'"_s).toString(), u""_s);
}

TEST_F(Login, updateDataIsRefusedForOtherOperators)
{
    execDirect(u"INSERT INTO Users (id, U_Name, u_ht) VALUES ('02', 'clerk', 1)"_s);
    execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('clerk', ?)"_s,
               {scalar(u"SELECT Pass_Hash FROM UserSecret WHERE U_Name = 'admin'"_s)});
    logIn(defaultClient, u"clerk"_s, adminPassword);
    const Reply r = call(u"Update_Data"_s, {u"demo"_s, u""_s});
    EXPECT_EQ(r.code(), 1);
}

} // namespace
