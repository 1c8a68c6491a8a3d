// Account sets, the password check, the registration of a login and the password change.
#include "password_hash.h"
#include "raw_http.h"
#include "server_fixture.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

class Login : public ServerFixture
{
protected:
    Reply yzUse(const QString &user, const QString &password, const QString &clientId = defaultClient)
    {
        return call(u"Yz_use"_s, {u"demo"_s, user, password, u""_s, QJsonValue()}, clientId);
    }
    // Yz_use from the loopback address `from` (the whole of 127.0.0.0/8 reaches the server). A
    // connection the server turns away gives a reply of status 0, and text(0) is empty.
    Reply yzUseFrom(const std::string &from, const QString &user, const QString &password, const QString &clientId)
    {
        RawConnection c(port(), from.c_str());
        const QJsonArray params{u"demo"_s, user, password, u""_s, QJsonValue()};
        const QByteArray body = QJsonDocument(QJsonObject{{u"_parameters"_s, params}}).toJson(QJsonDocument::Compact);
        Reply reply;
        if (c.send(methodRequest("Yz_use", body.toStdString(),
                                 basicAuthorization(clientId.toStdString(), connectionPassword.toStdString())))) {
            if (const std::optional<RawReply> r = c.readReply(std::chrono::seconds(30))) {
                reply.status = r->status;
                reply.json = QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object();
            }
        }
        return reply;
    }
    Reply czydl(const QString &user, const QString &clientId = defaultClient, int version = 50)
    {
        return call(u"czydl"_s, {u"demo"_s, u""_s, user, clientId, version}, clientId);
    }
};

// For the tests whose point is that a password check is costly: how the server holds up when many
// are asked for at once. The server hashes at full strength, and so does admin's stored hash.
class FullStrengthLogin : public Login
{
protected:
    void adjustConfig(ServerConfig &config) override { config.passwordHashIterations = auth::fullStrengthIterations; }
};

const QString secondClient = u"tamrix-AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"_s;
const QString wrongLogin = u"用户名或密码错误"_s;

QString clientNumber(int i)
{
    return u"tamrix-"_s + QString::number(i, 16).toUpper().rightJustified(32, u'0');
}

// A loopback address of its own for each i, none of them 127.0.0.1.
std::string addressNumber(int i)
{
    return "127.0." + std::to_string(1 + i / 250) + '.' + std::to_string(1 + i % 250);
}

// Runs `count` calls of `attempt(i)` at once, each on its own thread and connection.
template <typename Attempt> void inParallel(int count, Attempt attempt)
{
    std::atomic<int> ready = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&, i] {
            ++ready;
            while (ready < count) {
                std::this_thread::yield();
            }
            attempt(i);
        });
    }
    for (std::thread &t : threads) {
        t.join();
    }
}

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
        EXPECT_EQ(r.text(0), wrongLogin);
    }
}

TEST_F(Login, theOperatorListBeforeLoginHoldsOnlyNamesAndBranches)
{
    const Reply r = call(u"Select_Czyxx"_s, {u"demo"_s, u""_s, QJsonValue()});
    ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
    const QJsonObject packet = r.result().at(1).toObject();
    QStringList fields;
    for (const QJsonValue &f : packet.value(u"fields"_s).toArray()) {
        fields << f.toObject().value(u"name"_s).toString().toLower();
    }
    EXPECT_EQ(fields, (QStringList{u"u_name"_s, u"chain_name"_s})); // no rights strings, ids or handlers
    ASSERT_EQ(packet.value(u"rows"_s).toArray().size(), 1);
    EXPECT_EQ(packet.value(u"rows"_s).toArray()[0].toArray()[0].toString(), u"admin"_s);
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

// Enter pressed on the login dialog before a password was typed sends an empty one: refused, but
// never a failure toward the lock, since no operator has an empty password.
TEST_F(Login, emptyPasswordsAreRefusedWithoutLockingTheOperator)
{
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(yzUse(u"admin"_s, u""_s).text(0), wrongLogin) << i;
    }
    const Reply right = yzUse(u"admin"_s, adminPassword);
    EXPECT_EQ(right.code(), 0) << right.text(0).toStdString();
}

// Many checks may run at once here, so that only the lock itself stands against parallel guesses,
// which come from as many addresses.
class ParallelLogin : public FullStrengthLogin
{
protected:
    void adjustConfig(ServerConfig &config) override
    {
        FullStrengthLogin::adjustConfig(config);
        config.concurrentPasswordChecks = 64;
    }
};

TEST_F(ParallelLogin, parallelGuessesGetNoMoreChecksThanTheLockAllows)
{
    std::atomic<int> checked = 0;
    inParallel(60, [&](int i) {
        checked += yzUseFrom(addressNumber(i), u"admin"_s, u"guess"_s + QString::number(i), clientNumber(i)).text(0) ==
                   wrongLogin;
    });
    EXPECT_LE(checked, 5);
    EXPECT_GE(checked, 1);
    EXPECT_TRUE(yzUse(u"admin"_s, adminPassword).text(0).contains(u"锁定"_s));
}

TEST_F(FullStrengthLogin, aFloodOfLoginsIsTurnedAwayAndLeavesLoggedInClientsServed)
{
    logIn();
    // The logged-in client keeps its connection, as the real one does.
    httplib::Client held = client();
    held.set_keep_alive(true);
    held.set_basic_auth(defaultClient.toStdString(), connectionPassword.toStdString());
    const std::string query = R"({"_parameters":["demo","","SELECT 1 AS a",null]})";
    ASSERT_TRUE(held.Post("/datasnap/rest/TServerMethods1/GetSearchData", query, "application/json"));
    constexpr int floodSize = 70;
    std::atomic<int> hashed = 0;
    std::atomic<bool> flooding = true;
    std::thread flood([&] {
        inParallel(floodSize, [&](int i) {
            hashed +=
                yzUseFrom(addressNumber(i), u"nobody"_s + QString::number(i), u"guess"_s, clientNumber(i)).text(0) ==
                wrongLogin;
        });
        flooding = false;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::chrono::milliseconds slowest{0};
    int calls = 0;
    while (flooding || calls < 3) {
        const auto start = std::chrono::steady_clock::now();
        const auto res = held.Post("/datasnap/rest/TServerMethods1/GetSearchData", query, "application/json");
        EXPECT_TRUE(res && res->status == 200);
        slowest = std::max(
            slowest, std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start));
        ++calls;
    }
    flood.join();
    // Unlimited, every one of them costs a password hash at once and the workers all hash.
    EXPECT_LT(hashed, floodSize / 2);
    EXPECT_LT(slowest.count(), 3000) << "after " << calls << " calls";
    // The flood was refused as busy, not counted: the real operator still logs in.
    EXPECT_EQ(yzUse(u"admin"_s, adminPassword, secondClient).code(), 0);
}

class RateLimitedLogin : public Login
{
protected:
    void adjustConfig(ServerConfig &config) override { config.loginAttemptsPerMinute = 3; }
};

// The rate belongs to the address: a new client id for every guess gets no more checks.
TEST_F(RateLimitedLogin, anAddressGetsOnlyItsRateOfPasswordChecksWhateverClientIdsItNames)
{
    const std::string guesser = "127.0.0.2";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(yzUseFrom(guesser, u"nobody"_s + QString::number(i), u"guess"_s, clientNumber(i)).text(0), wrongLogin)
            << i;
    }
    for (const QString &clientId : {clientNumber(3), defaultClient}) { // even the right password is not checked now
        const Reply refused = yzUseFrom(guesser, u"admin"_s, adminPassword, clientId);
        ASSERT_EQ(refused.status, 200);
        EXPECT_EQ(refused.code(), 1);
        EXPECT_TRUE(refused.text(0).contains(u"频繁"_s)) << refused.text(0).toStdString();
    }
    // Another address, with the guesser's client ids, is checked as before.
    EXPECT_EQ(yzUse(u"admin"_s, adminPassword, clientNumber(0)).code(), 0);
    EXPECT_EQ(yzUse(u"admin"_s, adminPassword).code(), 0);
}

// The counters of a shop logging in at the same moment, as after a restart of the server: their
// checks wait in line for the two hashing slots instead of being turned away. Five seconds is the
// bound where a check takes up to half a second; a slower or busier machine gets twice its floor,
// the four checks in a row that two slots need, with a check's time measured here.
TEST_F(FullStrengthLogin, eightCountersLoggingInAtOnceFromEightAddressesAllGetInWithinFiveSeconds)
{
    constexpr int counters = 8;
    std::array<int, counters> codes{};
    std::array<QString, counters> texts;
    using std::chrono::milliseconds;
    const auto alone = std::chrono::steady_clock::now();
    ASSERT_EQ(yzUseFrom(addressNumber(counters), u"admin"_s, adminPassword, clientNumber(counters)).code(), 0);
    const auto oneCheck = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - alone);
    const auto start = std::chrono::steady_clock::now();
    inParallel(counters, [&](int i) {
        const Reply r = yzUseFrom(addressNumber(i), u"admin"_s, adminPassword, clientNumber(i));
        codes[i] = r.status == 200 ? r.code() : -r.status;
        texts[i] = r.text(0);
    });
    const auto took = std::chrono::steady_clock::now() - start;
    for (int i = 0; i < counters; ++i) {
        EXPECT_EQ(codes[i], 0) << i << ": " << texts[i].toStdString();
        EXPECT_EQ(czydl(u"admin"_s, clientNumber(i)).status, 200);
    }
    const milliseconds bound = std::max(milliseconds(5000), 2 * 4 * oneCheck);
    const auto tookMs = std::chrono::duration_cast<milliseconds>(took);
    std::printf("eight logins at once: %lld ms, one check alone %lld ms, bound %lld ms\n",
                static_cast<long long>(tookMs.count()), static_cast<long long>(oneCheck.count()),
                static_cast<long long>(bound.count()));
    EXPECT_LT(tookMs, bound);
}

// Only failed checks count toward an address's rate: a branch whose counters share one address
// logs in as often as it needs to, while a guesser there is stopped after the rate.
TEST_F(Login, correctLoginsFromOneAddressNeverRunOutButFortyWrongOnesAreStopped)
{
    const std::string branch = "127.0.0.3";
    for (int i = 0; i < 12; ++i) {
        const Reply r = yzUseFrom(branch, u"admin"_s, adminPassword, clientNumber(i));
        EXPECT_EQ(r.code(), 0) << i << ": " << r.text(0).toStdString();
    }

    const std::string guesser = "127.0.0.4";
    std::atomic<int> checked = 0;
    std::atomic<int> stopped = 0;
    const auto guessing = std::chrono::steady_clock::now();
    for (int i = 0; i < 40; ++i) {
        const QString text =
            yzUseFrom(guesser, u"nobody"_s + QString::number(i), u"guess"_s, clientNumber(100 + i)).text(0);
        checked += text == wrongLogin;
        stopped += text.contains(u"频繁"_s);
    }
    // The default rate of ten failures a minute, and one more for every six seconds the guesses took
    // (a slow machine's checks give the rate time to refill).
    const auto guessedFor = std::chrono::steady_clock::now() - guessing;
    EXPECT_GE(checked, 10);
    EXPECT_LE(checked, 10 + int(guessedFor / std::chrono::seconds(6)));
    EXPECT_EQ(checked + stopped, 40);
    const Reply afterwards = yzUseFrom(guesser, u"admin"_s, adminPassword, clientNumber(200));
    EXPECT_TRUE(afterwards.text(0).contains(u"频繁"_s)) << afterwards.text(0).toStdString();
    // Forty wrong passwords of one operator lock it, whichever way they are spread.
    for (int i = 0; i < 40; ++i) {
        yzUseFrom(addressNumber(300 + i), u"admin"_s, u"guess"_s + QString::number(i), clientNumber(300 + i));
    }
    EXPECT_TRUE(yzUse(u"admin"_s, adminPassword).text(0).contains(u"锁定"_s));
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
    for (const QString &unfit : {u""_s, u"   "_s, u"new\n"_s, u"a\tb"_s, u"\u0007bell"_s}) {
        EXPECT_EQ(change(u"admin"_s, adminPassword, unfit).code(), 1) << unfit.toStdString();
    }
    for (const QString &invisible : {u"\u200b"_s, u"\u2060\ufeff"_s, u"\u200b\u3000\u2060"_s}) {
        const Reply r = change(u"admin"_s, adminPassword, invisible);
        EXPECT_EQ(r.code(), 1) << invisible.toStdString();
        EXPECT_EQ(r.text(0), u"新密码不能全是空格或不可见字符，也不能含有控制字符！"_s);
    }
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

// The suite's servers hash at the fewest iterations: what they store names that count, and a hash
// of full strength, as a shop's books hold them, still verifies beside it.
TEST_F(Login, newHashesTakeTheServersCountAndFullStrengthOnesStillVerify)
{
    execDirect(u"INSERT INTO Users (id, U_Name, u_ht) VALUES ('02', 'clerk', 1)"_s);
    execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('clerk', ?)"_s,
               {auth::hashPassword(u"clerk-pass"_s, auth::fullStrengthIterations)});
    EXPECT_EQ(yzUse(u"clerk"_s, u"wrong"_s).code(), 1);
    EXPECT_EQ(yzUse(u"clerk"_s, u"clerk-pass"_s).code(), 0);

    logIn();
    ASSERT_EQ(call(u"Update_UserPass"_s, {u"demo"_s, u""_s, u"admin"_s, adminPassword, u"new-one"_s}).code(), 0);
    const QString stored = scalar(u"SELECT Pass_Hash FROM UserSecret WHERE U_Name = 'admin'"_s).toString();
    EXPECT_EQ(stored.section(u'$', 1, 1), QString::number(config().passwordHashIterations));
    EXPECT_EQ(yzUse(u"admin"_s, u"new-one"_s).code(), 0);
    EXPECT_EQ(yzUse(u"clerk"_s, u"clerk-pass"_s).code(), 0);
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
