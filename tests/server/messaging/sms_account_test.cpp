// The SMS gateway account (a secret table, the password sealed with the server's key, which never
// leaves the server), the gateway calls the server makes with it against the gateway simulator, and
// the wipe of the send log, through the server's endpoint.
#include "db/migration_runner.h"
#include "db/schema/migrations.h"
#include "db/transaction.h"
#include "gateway_simulator.h"
#include "method_catalogue.h"
#include "secret_box.h"
#include "server_fixture.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

// Calls the server's SMS methods as a client would, then reads the tables directly to see what was
// really kept. SmsAccount covers saving, rights, SQL text, the migration and the log wipe;
// SmsGatewayCalls adds a simulated gateway, so that a test can also see which gateway functions
// ran and which numbers were sent. The client id passed to a call decides who is asking: SetUp
// logs in the default client, clerkClient becomes an operator through addClerk, and an id that
// never logged in stands for a stranger.
const QString clerkClient = u"tamrix-CLERK0000000000000000000000000000"_s;

// Offers two views of one account: given() is what a client is told, held() is what the tables
// contain. Comparing them after a save shows that the password was kept without being handed out.
class SmsAccount : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        // A skip inside the base SetUp returns from that function only, so it has to be asked for
        // here before a login is tried.
        if (IsSkipped()) {
            return;
        }
        logIn();
    }

    // Returns the whole reply, because the refusal tests need its code and its message. The tests
    // see networks 0 and 1 accepted, 2 and -1 refused.
    Reply save(const QString &name, const QString &password, int net, const QString &client = defaultClient)
    {
        return call(u"Save_SmsAccount"_s, {u"demo"_s, u""_s, name, password, net}, client);
    }
    // name "|" password, as Get_SmsAccount gives them.
    QString given(const QString &client = defaultClient)
    {
        const Reply r = call(u"Get_SmsAccount"_s, {u"demo"_s, u""_s, u""_s, u""_s}, client);
        // EXPECT rather than ASSERT: a fatal gtest assertion needs a function returning void, and
        // this one returns a string.
        EXPECT_EQ(r.code(), 0) << r.text(0).toStdString();
        return r.text(1) + u"|"_s + r.text(2);
    }
    // name "|" password, as the server keeps them (the password opened with the server's key).
    QString held()
    {
        // Neither query has a WHERE clause, which relies on SmsSecret holding at most one row.
        const QString sealed = scalar(u"SELECT Pass_Sealed FROM SmsSecret"_s).toString();
        // A value that cannot be opened shows as "shop01|?", which matches no expected string, so
        // the test fails with a readable difference instead of reading an empty optional.
        return scalar(u"SELECT SMS_Name FROM SmsSecret"_s).toString() + u"|"_s +
               secret_box::open(sealed).value_or(u"?"_s);
    }
    // Writes the operator straight into the tables and logs it in as clerkClient. In setupRights
    // one character stands for one right and "0" withholds it. The row has a fixed id and name, so
    // tests that change the rights later update it instead of calling this again.
    void addClerk(const QString &setupRights)
    {
        execDirect(u"INSERT INTO Users (id, U_Name, u_ht, U_Setup) VALUES ('02', 'clerk', 1, ?)"_s, {setupRights});
        // Copying admin's hash lets the clerk log in with adminPassword without any hashing here.
        // It needs the admin row to exist and the hash not to depend on the user name.
        execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('clerk', ?)"_s,
                   {scalar(u"SELECT Pass_Hash FROM UserSecret WHERE U_Name = 'admin'"_s)});
        logIn(clerkClient, u"clerk"_s, adminPassword);
    }
    int logRows() { return scalar(u"SELECT count(*) FROM SMS_Record"_s).toInt(); }
};

TEST_F(SmsAccount, theHeldPasswordIsTheLastOneSavedAndIsStoredSealed)
{
    // Before the first save the call still succeeds, with name and password both empty.
    EXPECT_EQ(given(), u"|"_s);
    ASSERT_EQ(save(u"shop01"_s, u"gate-pass-1"_s, 1).code(), 0);
    EXPECT_EQ(held(), u"shop01|gate-pass-1"_s);
    // any logged-in operator used to get the password in the clear; now only the name
    EXPECT_EQ(given(), u"shop01|"_s);
    // a password change at the gateway is saved the same way; the old one is gone
    ASSERT_EQ(save(u"shop01"_s, u"gate-pass-2"_s, 1).code(), 0);
    EXPECT_EQ(held(), u"shop01|gate-pass-2"_s);

    // "gate-pass" is the common start of both passwords, so a clear remnant of either one would be
    // found.
    const QString stored = scalar(u"SELECT Pass_Sealed FROM SmsSecret"_s).toString();
    EXPECT_TRUE(secret_box::isSealed(stored));
    EXPECT_FALSE(stored.contains(u"gate-pass"_s));
    // The second save replaced the row rather than adding one. SMS_SYS goes on holding the
    // network, but its own password column has to stay empty.
    EXPECT_EQ(scalar(u"SELECT count(*) FROM SmsSecret"_s).toInt(), 1);
    EXPECT_EQ(scalar(u"SELECT SMS_Pass FROM SMS_SYS"_s).toString(), u""_s);
    EXPECT_EQ(scalar(u"SELECT net FROM SMS_SYS"_s).toInt(), 1);
}

TEST_F(SmsAccount, aRefusedSaveKeepsTheAccountThatWasThere)
{
    ASSERT_EQ(save(u"shop01"_s, u"gate-pass-1"_s, 0).code(), 0);
    struct Case
    {
        const char *what;
        QString name, password;
        int net;
    };
    // The limits are tried from just outside: a name of 51 characters, a password of 101, and the
    // networks 2 and -1.
    const Case cases[] = {
        {"blank account", u"   "_s, u"p"_s, 0},      {"overlong account", QString(51, u'a'), u"p"_s, 0},
        {"empty password", u"shop02"_s, u""_s, 0},   {"overlong password", u"shop02"_s, QString(101, u'p'), 0},
        {"no such network", u"shop02"_s, u"p"_s, 2}, {"negative network", u"shop02"_s, u"p"_s, -1},
    };
    for (const Case &c : cases) {
        const Reply r = save(c.name, c.password, c.net);
        EXPECT_EQ(r.code(), 1) << c.what;
        EXPECT_FALSE(r.text(0).isEmpty()) << c.what;
    }
    // One look after the loop is enough: none of the cases uses the name shop01, so a write by any
    // of them would show here.
    EXPECT_EQ(held(), u"shop01|gate-pass-1"_s);
    EXPECT_EQ(scalar(u"SELECT net FROM SMS_SYS"_s).toInt(), 0);
}

TEST_F(SmsAccount, withoutALoginNothingIsGivenOrTaken)
{
    ASSERT_EQ(save(u"shop01"_s, u"gate-pass-1"_s, 0).code(), 0);
    const QString stranger = u"tamrix-STRANGER00000000000000000000000000"_s;
    // A missing login is refused with HTTP status 403, whereas a logged-in operator without the
    // right gets reply code 1 and a message.
    EXPECT_EQ(call(u"Get_SmsAccount"_s, {u"demo"_s, u""_s, u""_s, u""_s}, stranger).status, 403);
    EXPECT_EQ(call(u"Save_SmsAccount"_s, {u"demo"_s, u""_s, u"x"_s, u"y"_s, 0}, stranger).status, 403);
    EXPECT_EQ(held(), u"shop01|gate-pass-1"_s);
}

// Save_SmsAccount wrote without any right: any operator could replace the gateway account.
TEST_F(SmsAccount, theAccountIsChangedOnlyWithTheSettingsRight)
{
    ASSERT_EQ(save(u"shop01"_s, u"gate-pass-1"_s, 0).code(), 0);
    addClerk(u"111111111111111111111101111111"_s); // all but "参数设置"
    // Name, password and network all differ from the saved ones, so even a partial write would
    // show in the checks below.
    const Reply refused = save(u"thief"_s, u"x"_s, 1, clerkClient);
    EXPECT_EQ(refused.code(), 1);
    EXPECT_EQ(refused.text(0), u"您没有权限操作该功能！"_s);
    EXPECT_EQ(held(), u"shop01|gate-pass-1"_s);
    EXPECT_EQ(scalar(u"SELECT net FROM SMS_SYS"_s).toInt(), 0);
    // the name is no secret: the centre shows it to everyone
    EXPECT_EQ(given(clerkClient), u"shop01|"_s);
    // The clerk does not log in again after this update, so the next call passes only if the
    // server does not go by rights remembered from the login.
    execDirect(u"UPDATE Users SET U_Setup = '111111111111111111111111111111' WHERE U_Name = 'clerk'"_s);
    EXPECT_EQ(save(u"shop02"_s, u"gate-pass-2"_s, 1, clerkClient).code(), 0);
    EXPECT_EQ(held(), u"shop02|gate-pass-2"_s);
}

// The SMS routines of the client used to log in to the gateway themselves, with the password the
// server handed them. The server now makes every gateway call with the account it keeps.
class SmsGatewayCalls : public SmsAccount
{
protected:
    void SetUp() override
    {
        SmsAccount::SetUp();
        if (IsSkipped()) {
            return;
        }
        sim.setBalance(1234);
    }
    // Sms_Login; the gateway's code, or 1000 + the status of a refusal.
    int login(const QString &name, const QString &password, const QString &addresses,
              const QString &client = defaultClient)
    {
        const Reply r = call(u"Sms_Login"_s, {u"demo"_s, u""_s, name, password, 1, addresses, 0}, client);
        // A refusal is shifted to keep it apart from the gateway's codes: reply code 1 becomes
        // 1001, while a wrong password at the gateway comes through as 7011.
        return r.code() == 0 ? r.result().at(1).toInt() : 1000 + r.code();
    }
    Reply balance(const QString &client = defaultClient)
    {
        return call(u"Sms_Balance"_s, {u"demo"_s, u""_s, 0, 0}, client);
    }
    Reply send(const QString &numbers, const QString &text, const QString &client = defaultClient)
    {
        return call(u"Sms_Send"_s, {u"demo"_s, u""_s, numbers, text, 0, u""_s}, client);
    }
    Reply check(const QString &text) { return call(u"Sms_CheckContent"_s, {u"demo"_s, u""_s, text, 0, u""_s}); }
    Reply changePassword(const QString &old, const QString &fresh, const QString &client = defaultClient)
    {
        return call(u"Sms_ChangePassword"_s, {u"demo"_s, u""_s, old, fresh, 0}, client);
    }
    // The address list is kept in the same table as the sealed password, exactly as the login gave
    // it.
    QString keptAddresses() { return scalar(u"SELECT Net_Str FROM SmsSecret"_s).toString(); }

    // gtest builds a new fixture object for each test, so forced codes, refused numbers and
    // recorded calls do not carry over. The account matches the one the tests log in with.
    sms_sim::GatewaySimulator sim{u"shop01"_s, u"gate-pass-1"_s};
};

TEST_F(SmsGatewayCalls, withoutAKeptAccountEveryCallAnswersNotLoggedIn)
{
    // Sms_Send answers with the negative code, the other three with the positive one. The
    // simulator has recorded no call, so the answer comes from the server itself.
    EXPECT_EQ(balance().result().at(1).toInt(), 10054);
    EXPECT_EQ(send(u"13800000001"_s, u"hi"_s).result().at(1).toInt(), -10054);
    EXPECT_EQ(check(u"hi"_s).result().at(1).toInt(), 10054);
    EXPECT_EQ(changePassword(u"a"_s, u"b"_s).result().at(1).toInt(), 10054);
    EXPECT_TRUE(sim.calls().isEmpty());
}

TEST_F(SmsGatewayCalls, aLoginIsKeptOnlyWhenTheGatewayTookItAndTheCallsUseItThere)
{
    // Addresses are separated by ";" and the server has to move on to the second when the first
    // fails. The whole list is kept, the silent address included.
    const QString addresses = u"127.0.0.1:1;"_s + sim.address(); // the first does not answer
    // 7010, 7011 and -1 come back as the result of an accepted call; the two cases with 1001 are
    // refused in the reply code itself.
    const struct
    {
        const char *what;
        QString name, password, addresses;
        int code;
    } refused[] = {
        {"no such account", u"nobody"_s, u"gate-pass-1"_s, addresses, 7010},
        {"wrong password", u"shop01"_s, u"wrong"_s, addresses, 7011},
        {"no gateway answers", u"shop01"_s, u"gate-pass-1"_s, u"127.0.0.1:1"_s, -1},
        {"no addresses", u"shop01"_s, u"gate-pass-1"_s, u" "_s, 1001},
        {"no password", u"shop01"_s, u""_s, addresses, 1001},
    };
    for (const auto &c : refused) {
        EXPECT_EQ(login(c.name, c.password, c.addresses), c.code) << c.what;
        EXPECT_EQ(held(), u"|"_s) << c.what;
    }
    // Blanks around the name are dropped: " shop01 " is kept as "shop01".
    ASSERT_EQ(login(u" shop01 "_s, u"gate-pass-1"_s, addresses), 0);
    EXPECT_EQ(held(), u"shop01|gate-pass-1"_s);
    EXPECT_EQ(keptAddresses(), addresses);
    EXPECT_EQ(scalar(u"SELECT net FROM SMS_SYS"_s).toInt(), 1);
    // The login closes its gateway session again, so nothing stays open between two calls.
    EXPECT_EQ(sim.openSessions(), 0);

    // the start-up login and the balance of the status bar, in one call
    sim.clearRecords();
    const Reply b = balance();
    ASSERT_EQ(b.code(), 0) << b.text(0).toStdString();
    EXPECT_EQ(b.result().at(1).toInt(), 0);
    EXPECT_EQ(b.result().at(2).toInt(), 1234);
    // The call opens and closes a session of its own with the kept account. The list is exact only
    // because clearRecords dropped the logins made above.
    EXPECT_EQ(sim.functionsCalled(), (QStringList{u"SkInit"_s, u"SkQueryAccu"_s, u"SkLogout"_s}));
    EXPECT_EQ(sim.calls()[0].request.value(u"password"_s).toString(), u"gate-pass-1"_s);

    // the content check and a send to three numbers, one refused
    sim.rejectWord(u"发票"_s);
    const Reply rejected = check(u"可开发票"_s);
    EXPECT_EQ(rejected.result().at(1).toInt(), 7035);
    EXPECT_TRUE(rejected.text(2).contains(u"(发票)"_s)) << rejected.text(2).toStdString();
    EXPECT_EQ(check(u"欢迎光临"_s).result().at(1).toInt(), 0);
    sim.refuseNumber(u"13800000002"_s);
    // One refused number does not stop the rest: the reply carries 7061 and the number ending in
    // 2, while those ending in 1 and 3 are sent.
    const Reply sent = send(u"13800000001\r\n13800000002\r\n13800000003"_s, u"欢迎光临"_s);
    EXPECT_EQ(sent.result().at(1).toInt(), 7061);
    EXPECT_EQ(sent.text(2), u"13800000002"_s);
    ASSERT_EQ(sim.sent().size(), 2);
    EXPECT_EQ(sim.sent()[1].number, u"13800000003"_s);
    EXPECT_EQ(sim.openSessions(), 0);
    // the gateway's own refusal comes back as its code
    EXPECT_EQ(send(u"1380000000a"_s, u"hi"_s).result().at(1).toInt(), -3);

    // the kept password stops working at the gateway: every call says so, nothing is sent
    const int sentBefore = int(sim.sent().size());
    sim.forceCode(u"SkInit"_s, 7011);
    EXPECT_EQ(balance().result().at(1).toInt(), 7011);
    // A failed gateway login comes back from a send unchanged as 7011, unlike the negative code
    // for a missing account.
    EXPECT_EQ(send(u"13800000001"_s, u"hi"_s).result().at(1).toInt(), 7011);
    EXPECT_EQ(int(sim.sent().size()), sentBefore);
}

TEST_F(SmsGatewayCalls, thePasswordChangeNeedsTheKeptPasswordAndReachesTheGatewayFirst)
{
    ASSERT_EQ(login(u"shop01"_s, u"gate-pass-1"_s, sim.address()), 0);
    // A wrong old password gives the same code as a wrong password at login, and the gateway's
    // password stays as it was.
    EXPECT_EQ(changePassword(u"guess"_s, u"new-pass"_s).result().at(1).toInt(), 7011);
    EXPECT_EQ(sim.password(), u"gate-pass-1"_s);
    // the gateway refuses: the kept password stays
    sim.forceCode(u"SkModifyPwd"_s, -1);
    EXPECT_EQ(changePassword(u"gate-pass-1"_s, u"new-pass"_s).result().at(1).toInt(), -1);
    // Without this the forced code would also refuse the valid change below.
    sim.clearForcedCodes();
    EXPECT_EQ(held(), u"shop01|gate-pass-1"_s);
    EXPECT_EQ(changePassword(u" gate-pass-1 "_s, u"new-pass"_s).result().at(1).toInt(), 0);
    EXPECT_EQ(sim.password(), u"new-pass"_s);
    EXPECT_EQ(held(), u"shop01|new-pass"_s);
    EXPECT_EQ(keptAddresses(), sim.address());
    // Succeeds only if the new password reached the gateway, was kept on the server, and the
    // address list outlived the change.
    EXPECT_EQ(balance().result().at(1).toInt(), 0);
}

TEST_F(SmsGatewayCalls, theAccountCallsNeedTheSettingsRightAndTheOthersALogin)
{
    ASSERT_EQ(login(u"shop01"_s, u"gate-pass-1"_s, sim.address()), 0);
    addClerk(u"000000000000000000000000000000"_s);
    sim.clearRecords();
    // The address differs from the kept one, so a login that wrote anything would show in
    // keptAddresses().
    EXPECT_EQ(login(u"shop01"_s, u"gate-pass-1"_s, u"127.0.0.1:9"_s, clerkClient), 1001);
    const Reply change = changePassword(u"gate-pass-1"_s, u"x"_s, clerkClient);
    EXPECT_EQ(change.code(), 1);
    EXPECT_EQ(change.text(0), u"您没有权限操作该功能！"_s);
    EXPECT_TRUE(sim.calls().isEmpty());
    EXPECT_EQ(held(), u"shop01|gate-pass-1"_s);
    EXPECT_EQ(keptAddresses(), sim.address());
    // every counter sends its member's message: a login is enough
    EXPECT_EQ(balance(clerkClient).result().at(1).toInt(), 0);
    EXPECT_EQ(send(u"13800000001"_s, u"hi"_s, clerkClient).result().at(1).toInt(), 0);
    const QString stranger = u"tamrix-STRANGER00000000000000000000000000"_s;
    for (const QString &method :
         {u"Sms_Balance"_s, u"Sms_Send"_s, u"Sms_CheckContent"_s, u"Sms_Login"_s, u"Sms_ChangePassword"_s}) {
        const catalogue::Method *m = catalogue::find(method);
        ASSERT_NE(m, nullptr);
        // Parameters are built from the catalogue with the right number and kinds, so that the 403
        // is owed to the missing login and not to a malformed call.
        QJsonArray params;
        for (const catalogue::Parameter &p : m->parameters) {
            params.append(p.kind == catalogue::Kind::Integer ? QJsonValue(0) : QJsonValue(u"demo"_s));
        }
        EXPECT_EQ(call(method, params, stranger).status, 403) << method.toStdString();
    }
    // The one message is the clerk's; the stranger's Sms_Send added none.
    EXPECT_EQ(sim.sent().size(), 1);
}

TEST_F(SmsAccount, sqlTextNeitherReadsNorWritesTheAccount)
{
    ASSERT_EQ(save(u"shop01"_s, u"gate-pass-1"_s, 0).code(), 0);
    const QString queries[] = {u"SELECT * FROM SmsSecret"_s, u"SELECT Pass_Sealed FROM SmsSecret"_s};
    for (const QString &sql : queries) {
        const Reply r = call(u"GetSearchData"_s, {u"demo"_s, u""_s, sql, QJsonValue()});
        EXPECT_NE(r.code(), 0) << sql.toStdString();
        // Searches the whole reply, error text included.
        EXPECT_FALSE(QJsonDocument(r.json).toJson().contains("gate-pass")) << sql.toStdString();
    }
    const Reply all = call(u"GetSearchData"_s, {u"demo"_s, u""_s, u"SELECT * FROM SMS_SYS"_s, QJsonValue()});
    ASSERT_EQ(all.code(), 0);
    EXPECT_FALSE(QJsonDocument(all.json).toJson().contains("gate-pass"));

    // Covers the account columns of SMS_SYS as well as the secret table. The same client may
    // update a template below, so the refusal depends on what is written, not on who writes.
    const QString writes[] = {
        u"UPDATE SMS_SYS SET SMS_Pass = 'plain'"_s,
        u"UPDATE SMS_SYS SET SMS_Name = 'other'"_s,
        u"DELETE FROM SmsSecret"_s,
        u"UPDATE SmsSecret SET Pass_Sealed = ''"_s,
    };
    for (const QString &sql : writes) {
        EXPECT_NE(call(u"Exe_SQL"_s, {u"demo"_s, u""_s, sql}).code(), 0) << sql.toStdString();
    }
    EXPECT_EQ(held(), u"shop01|gate-pass-1"_s);
    // the templates of the same table stay writable by SQL text
    EXPECT_EQ(call(u"Exe_SQL"_s, {u"demo"_s, u""_s, u"UPDATE SMS_SYS SET hysr_nr = 'x'"_s}).code(), 0);
}

TEST_F(SmsAccount, theDatabaseFileHoldsNoClearPassword)
{
    if (postgres()) {
        GTEST_SKIP() << "a file of its own only on SQLite";
    }
    ASSERT_EQ(save(u"shop01"_s, u"gate-pass-in-file"_s, 0).code(), 0);
    const QString path = config().accountSetTarget(u"demo"_s).sqlitePath;
    // In SQLite's WAL mode a recent write may still be in the -wal file, so both are read. That
    // file need not exist, hence the continue.
    for (const QString &file : {path, path + u"-wal"_s}) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QByteArray bytes = f.readAll();
        EXPECT_FALSE(bytes.contains("gate-pass-in-file")) << file.toStdString();
        // Base64 alone would hide the password from the check above, so that form is looked for
        // too.
        EXPECT_FALSE(bytes.contains(QString(u"gate-pass-in-file"_s).toUtf8().toBase64())) << file.toStdString();
    }
}

// Sets made before the account moved kept the password in SMS_SYS, in the clear or protected.
TEST_F(SmsAccount, theMigrationMovesAnOlderSetsAccountIntoTheSecretTable)
{
    const db::DatabaseTarget target = config().accountSetTarget(u"oldset"_s);
    if (postgres()) {
        ensurePgDatabase(config(), target.pgDatabase());
    }
    const auto all = db::accountSetMigrations();
    // Stops at a schema that still keeps the account in SMS_SYS. The move must therefore stay
    // behind the fourth entry of the list.
    db::migrate(target, all.first(4));
    {
        db::Transaction tx(target, db::Access::Write);
        tx.exec(u"UPDATE SMS_SYS SET SMS_Name = 'old01', SMS_Pass = 'old-clear'"_s);
        tx.commit();
    }
    // The full list is passed again, but only the steps after the recorded version run.
    db::migrate(target, all);
    db::Transaction tx(target, db::Access::Read);
    QSqlQuery q = tx.exec(u"SELECT SMS_Name, Pass_Sealed FROM SmsSecret"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"old01"_s);
    const QString sealed = q.value(1).toString();
    EXPECT_TRUE(secret_box::isSealed(sealed));
    EXPECT_EQ(secret_box::open(sealed), std::optional<QString>(u"old-clear"_s));
    q.finish();
    // Also tells emptied columns from NULL ones: joining with NULL gives NULL, which reads as ""
    // and not as "|".
    EXPECT_EQ(tx.scalar(u"SELECT SMS_Name || '|' || SMS_Pass FROM SMS_SYS"_s).toString(), u"|"_s);
    tx.commit();
}

TEST_F(SmsAccount, theLogIsWipedOnlyWithTheLogDeleteRightAndTheWipeIsLogged)
{
    for (int i = 0; i < 3; ++i) {
        execDirect(u"INSERT INTO SMS_Record (Date_Time, Tel, nr, zt, U_Name, sl) VALUES "
                   "('2026-12-01 10:00:00', '13800000001', 'hi', '发送完成！', 'admin', 1)"_s);
    }
    // position 22 of U_Setup is "0": refused
    addClerk(u"111111111111111111111011"_s);
    const Reply refused = call(u"Delete_SmsRecord"_s, {u"demo"_s, u""_s}, clerkClient);
    EXPECT_EQ(refused.code(), 1);
    EXPECT_EQ(refused.text(0), u"您没有权限操作该功能！"_s);
    EXPECT_EQ(logRows(), 3);
    // nor through SQL text
    EXPECT_NE(call(u"Exe_SQL"_s, {u"demo"_s, u""_s, u"DELETE FROM SMS_Record"_s}, clerkClient).code(), 0);
    EXPECT_EQ(logRows(), 3);

    execDirect(u"UPDATE Users SET U_Setup = '111111111111111111111111' WHERE U_Name = 'clerk'"_s);
    const Reply wiped = call(u"Delete_SmsRecord"_s, {u"demo"_s, u""_s}, clerkClient);
    ASSERT_EQ(wiped.code(), 0) << wiped.text(0).toStdString();
    EXPECT_EQ(logRows(), 0);
    // The entry names the operator and the number of rows removed, 3 for the three inserted above.
    EXPECT_EQ(scalar(u"SELECT U_Name || '|' || Content FROM UseLog WHERE Content LIKE '%短信%'"_s).toString(),
              u"clerk|清除短信发送日志（3条）"_s);
}

} // namespace
