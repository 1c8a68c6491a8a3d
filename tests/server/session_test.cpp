// The end of sessions: unused for the idle time, or the operator stopped or deleted since the login.
#include "db/transaction.h"
#include "server_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString secondClient = u"tamrix-AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"_s;
const QString thirdClient = u"tamrix-BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB"_s;
constexpr qint64 idleSeconds = 600;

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
    void addClerk()
    {
        execDirect(u"INSERT INTO Users (id, U_Name, u_ht) VALUES ('02', 'clerk', 1)"_s);
        execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('clerk', ?)"_s,
                   {scalar(u"SELECT Pass_Hash FROM UserSecret WHERE U_Name = 'admin'"_s)});
    }
};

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
