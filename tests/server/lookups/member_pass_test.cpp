// Check_MemberPass: the member-card password is checked on the server against a salted hash, wrong
// attempts lock the card, and passwords kept in the clear by older sets move into the secret table.
#include "account_sets.h"
#include "db/migration_runner.h"
#include "db/schema/migrations.h"
#include "db/transaction.h"
#include "password_hash.h"
#include "server_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int statusWrong = 1;
constexpr int statusNotTyped = 2;
constexpr int statusLocked = 3;

class MemberPass : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        logIn();
        // What an older client's member editor wrote: the password in the clear, blanks and all.
        execDirect(u"INSERT INTO Member (M_ID, M_Name, M_Pass) VALUES ('C100', '张三', ' Ab12 ')"_s);
        execDirect(u"INSERT INTO Member (M_ID, M_Name, M_Pass) VALUES ('C200', '李四', '')"_s);
    }

    struct Check
    {
        int status = -1;
        bool needPass = false;
        QString message;
    };

    Check check(const QString &card, const QString &typed)
    {
        const Reply r = call(u"Check_MemberPass"_s, {u"demo"_s, u"old message"_s, card, typed, false});
        EXPECT_EQ(r.status, 200) << r.error().toStdString();
        return {r.code(), r.result().at(1).toBool(), r.text(0)};
    }
};

TEST_F(MemberPass, theTypedPasswordIsTrimmedAndComparedCaseAndAll)
{
    struct Case
    {
        const char16_t *card;
        const char16_t *typed;
        int status;
        bool needPass;
    } cases[] = {
        {u"", u"", 0, false},            // a walk-in bill
        {u"NOPE", u"x", 0, false},       // no such card
        {u"C200", u"", 0, false},        // a card without password
        {u"C100", u"Ab12", 0, true},     // the stored password was trimmed when it was kept
        {u"C100", u"  Ab12\t", 0, true}, // and so is the typed one
        {u"C100", u"ab12", statusWrong, true},
        {u"C100", u"", statusNotTyped, true},
    };
    for (const Case &c : cases) {
        const Check r = check(QString::fromUtf16(c.card), QString::fromUtf16(c.typed));
        EXPECT_EQ(r.status, c.status) << QString::fromUtf16(c.typed).toStdString() << r.message.toStdString();
        EXPECT_EQ(r.needPass, c.needPass) << QString::fromUtf16(c.typed).toStdString();
        if (c.status == 0) {
            EXPECT_TRUE(r.message.isEmpty());
        }
    }
    EXPECT_EQ(check(u"C100"_s, u"x"_s).message, u"密码不正确，请重新输入！"_s);
}

TEST_F(MemberPass, thePasswordNeverStaysReadableInTheClear)
{
    check(u"C100"_s, u""_s);
    EXPECT_EQ(scalar(u"SELECT M_Pass FROM Member WHERE M_ID = 'C100'"_s).toString(), QString());
    const QString hash = scalar(u"SELECT Pass_Hash FROM MemberSecret WHERE M_ID = 'C100'"_s).toString();
    EXPECT_TRUE(hash.startsWith(u"pbkdf2-sha256$%1$"_s.arg(config().passwordHashIterations))) << hash.toStdString();
    EXPECT_FALSE(hash.contains(u"Ab12"_s));

    const Reply read =
        call(u"GetSearchData"_s, {u"demo"_s, u""_s, u"SELECT Pass_Hash FROM MemberSecret"_s, QJsonValue()});
    ASSERT_EQ(read.status, 200);
    EXPECT_NE(read.code(), 0);
    const Reply write =
        call(u"Exe_SQL"_s, {u"demo"_s, u""_s, u"UPDATE MemberSecret SET Pass_Hash = '' WHERE M_ID = 'C100'"_s});
    ASSERT_EQ(write.status, 200);
    EXPECT_NE(write.code(), 0);
    EXPECT_EQ(check(u"C100"_s, u""_s).status, statusNotTyped);
}

TEST_F(MemberPass, fiveWrongPasswordsLockTheCardEvenForTheRightOne)
{
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(check(u"C100"_s, u"guess"_s).status, statusWrong);
    }
    EXPECT_EQ(check(u"C100"_s, u"Ab12"_s).status, 0); // the right one in time clears the count
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(check(u"C100"_s, u"guess"_s).status, statusWrong);
    }
    EXPECT_EQ(check(u"C100"_s, u""_s).status, statusNotTyped); // not an attempt
    EXPECT_EQ(check(u"C100"_s, u"guess"_s).status, statusWrong);
    const Check locked = check(u"C100"_s, u"Ab12"_s);
    EXPECT_EQ(locked.status, statusLocked);
    EXPECT_TRUE(locked.needPass);
    EXPECT_FALSE(locked.message.isEmpty());
    EXPECT_EQ(check(u"C200"_s, u""_s).status, 0); // other cards go on

    // once the lock has run out the right password works again
    execDirect(u"UPDATE MemberSecret SET Locked_Until = 1 WHERE M_ID = 'C100'"_s);
    EXPECT_EQ(check(u"C100"_s, u"Ab12"_s).status, 0);
}

TEST_F(MemberPass, upgradeMovesClearPasswordsIntoHashes)
{
    const db::DatabaseTarget target = config().accountSetTarget(u"older"_s);
    if (postgres()) {
        ensurePgDatabase(config(), target.pgDatabase());
    }
    const auto migrations = db::accountSetMigrations();
    db::migrate(target, migrations.first(2));
    {
        db::Transaction tx(target, db::Access::Write);
        tx.exec(u"INSERT INTO Member (M_ID, M_Pass) VALUES ('A', ' 123 '), ('B', ''), ('C', '   ')"_s);
        tx.commit();
    }
    db::migrate(target, migrations);
    db::Transaction tx(target, db::Access::Read);
    EXPECT_EQ(tx.scalar(u"SELECT count(*) FROM Member WHERE M_Pass <> ''"_s).toInt(), 0);
    EXPECT_EQ(tx.scalar(u"SELECT count(*) FROM MemberSecret"_s).toInt(), 1);
    const QString hash = tx.scalar(u"SELECT Pass_Hash FROM MemberSecret WHERE M_ID = 'A'"_s).toString();
    EXPECT_TRUE(auth::verifyPassword(u"123", hash));
    tx.commit();
}

} // namespace
