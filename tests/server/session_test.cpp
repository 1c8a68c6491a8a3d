// The end of sessions: ended by the client as it closes, unused for the idle time, or the operator
// stopped or deleted since the login.
#include "db/transaction.h"
#include "server_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString secondClient = u"tamrix-AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"_s;
const QString thirdClient = u"tamrix-BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB"_s;
constexpr qint64 idleSeconds = 600;
const QString loggedInElsewhere = u"已在另一台电脑上登录"_s;

class Sessions : public ServerFixture
{
protected:
    void adjustConfig(ServerConfig &config) override { config.sessionIdleSeconds = idleSeconds; }

    int query(const QString &clientId)
    {
        return call(u"GetSearchData"_s, {u"demo"_s, u""_s, u"SELECT 1 AS a"_s, QJsonValue()}, clientId).status;
    }
    // Moves a session's last use back, as if the client had not called for that long.
    void age(const QString &clientId, qint64 seconds)
    {
        db::Transaction tx(config().registryTarget(), db::Access::Write);
        tx.exec(u"UPDATE client_session SET last_seen = last_seen - ? WHERE client_id = ?"_s, {seconds, clientId});
        tx.commit();
    }
    int sessionsOf(const QString &where, const QVariantList &binds)
    {
        db::Transaction tx(config().registryTarget(), db::Access::Read);
        const int n = tx.scalar(u"SELECT count(*) FROM client_session WHERE "_s + where, binds).toInt();
        tx.commit();
        return n;
    }
    // The login of a client as it starts, and the notice it was given ('' when none).
    QString logInNotice(const QString &clientId)
    {
        EXPECT_EQ(call(u"Yz_use"_s, {u"demo"_s, u"admin"_s, adminPassword, u""_s, QJsonValue()}, clientId).code(), 0);
        const Reply r = call(u"czydl"_s, {u"demo"_s, u""_s, u"admin"_s, clientId, 50}, clientId);
        EXPECT_TRUE(r.code() == 0 || r.code() == 5) << r.text(0).toStdString();
        return r.code() == 5 ? r.text(0) : QString();
    }
    Reply endLogin(const QString &clientId) { return call(u"End_Login"_s, {u""_s}, clientId); }
    void addClerk()
    {
        execDirect(u"INSERT INTO Users (id, U_Name, u_ht) VALUES ('02', 'clerk', 1)"_s);
        execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('clerk', ?)"_s,
                   {scalar(u"SELECT Pass_Hash FROM UserSecret WHERE U_Name = 'admin'"_s)});
    }
};

// A client that closed normally used to leave its login behind, so the next start on the same
// computer (a new client id) was told the operator was logged in on another computer.
TEST_F(Sessions, aClientThatEndsItsLoginLeavesNoNoticeButOneThatCrashedStillDoes)
{
    EXPECT_EQ(logInNotice(defaultClient).toStdString(), "");
    const Reply ended = endLogin(defaultClient);
    ASSERT_EQ(ended.status, 200) << ended.error().toStdString();
    EXPECT_EQ(ended.code(), 0) << ended.text(0).toStdString();
    EXPECT_EQ(sessionsOf(u"client_id = ?"_s, {defaultClient}), 0);
    EXPECT_EQ(query(defaultClient), 403);

    // The next start gets in without a notice; it then crashes, so the start after it is told.
    EXPECT_EQ(logInNotice(secondClient).toStdString(), "");
    EXPECT_TRUE(logInNotice(thirdClient).contains(loggedInElsewhere));
}

TEST_F(Sessions, endLoginEndsOnlyTheCallersOwnSessionAndOnlyWhenLoggedIn)
{
    logIn(defaultClient);
    logIn(secondClient);
    // Without a session of its own the call is refused and ends nobody's.
    EXPECT_EQ(endLogin(thirdClient).status, 403);
    EXPECT_EQ(sessionsOf(u"1 = 1"_s, {}), 2);

    EXPECT_EQ(endLogin(secondClient).code(), 0);
    EXPECT_EQ(query(secondClient), 403);
    EXPECT_EQ(query(defaultClient), 200); // the operator's login on the other client stays
    // Ending again changes nothing more: refused as any call after the end.
    EXPECT_EQ(endLogin(secondClient).status, 403);
    EXPECT_EQ(query(defaultClient), 200);
    EXPECT_TRUE(logInNotice(thirdClient).contains(loggedInElsewhere)); // the live login elsewhere is still reported
}

TEST_F(Sessions, aSessionUnusedForTheIdleTimeEndsAndEndedOnesAreDeleted)
{
    logIn(defaultClient);
    logIn(secondClient);
    age(defaultClient, idleSeconds + 120);
    age(secondClient, idleSeconds - 120);
    EXPECT_EQ(query(defaultClient), 403);
    EXPECT_EQ(query(secondClient), 200);
    EXPECT_EQ(sessionsOf(u"client_id = ?"_s, {defaultClient}), 0);

    // An ended session neither counts as a second login of the operator nor stays in the table.
    age(secondClient, idleSeconds + 120);
    ASSERT_EQ(call(u"Yz_use"_s, {u"demo"_s, u"admin"_s, adminPassword, u""_s, QJsonValue()}, thirdClient).code(), 0);
    EXPECT_EQ(call(u"czydl"_s, {u"demo"_s, u""_s, u"admin"_s, thirdClient, 50}, thirdClient).code(), 0);
    EXPECT_EQ(sessionsOf(u"client_id <> ?"_s, {thirdClient}), 0);
    EXPECT_EQ(query(thirdClient), 200);
}

TEST_F(Sessions, aStoppedOrDeletedOperatorLosesEverySession)
{
    const QString changes[] = {u"UPDATE Users SET u_ht = 0 WHERE U_Name = 'clerk'"_s,
                               u"DELETE FROM Users WHERE U_Name = 'clerk'"_s};
    logIn(thirdClient);
    for (const QString &change : changes) {
        addClerk();
        logIn(defaultClient, u"clerk"_s, adminPassword);
        logIn(secondClient, u"clerk"_s, adminPassword);
        ASSERT_EQ(query(defaultClient), 200);
        execDirect(change);
        EXPECT_EQ(query(defaultClient), 403) << change.toStdString();
        EXPECT_EQ(sessionsOf(u"U_Name = 'clerk'"_s, {}), 0) << change.toStdString();
        EXPECT_EQ(query(secondClient), 403) << change.toStdString();
        EXPECT_EQ(query(thirdClient), 200); // admin's session is not touched
        execDirect(u"DELETE FROM Users WHERE U_Name = 'clerk'"_s);
        execDirect(u"DELETE FROM UserSecret WHERE U_Name = 'clerk'"_s);
    }
}

} // namespace

// Rights are read for every call: a right taken away or given back is seen by the very next call.
TEST_F(Sessions, aChangedRightIsSeenByTheNextCall)
{
    const QString denied = u"您没有权限操作该功能！"_s;
    const QString passed = u"付款方式“无此方式”不存在"_s; // the method ran past its rights test
    const QString allRights(40, u'1');
    QString withoutPaymentMethods = allRights;
    withoutPaymentMethods[25] = u'0';
    const auto deleteUnknownMethod = [&] {
        return call(u"Delete_Settlement"_s, {u"demo"_s, u""_s, u"无此方式"_s}).text(0);
    };
    addClerk();
    logIn(defaultClient, u"clerk"_s, adminPassword);
    EXPECT_EQ(deleteUnknownMethod(), denied); // no rights string at all
    for (int round = 0; round < 2; ++round) {
        execDirect(u"UPDATE Users SET U_Setup = ? WHERE U_Name = 'clerk'"_s, {allRights});
        EXPECT_EQ(deleteUnknownMethod(), passed);
        execDirect(u"UPDATE Users SET U_Setup = ? WHERE U_Name = 'clerk'"_s, {withoutPaymentMethods});
        EXPECT_EQ(deleteUnknownMethod(), denied);
    }
}
