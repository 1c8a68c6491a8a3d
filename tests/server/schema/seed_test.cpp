// The rows of a new account set: each exactly once, the admin with full rights and its password
// only as a hash, and a second seeding refused without a trace.
#include "account_set_fixture.h"
#include "db/migration_runner.h"
#include "db/schema/migrations.h"
#include "db/schema/seed.h"
#include "db/transaction.h"

using namespace Qt::Literals::StringLiterals;

namespace schema_test {
namespace {

class SeedTest : public AccountSetTest
{
};

// One count over the seeded rows; what names the case when it fails.
struct CountCase
{
    const char *what;
    QString sql;
    int expected;
};

// Shared by the test of a new set and the test of a refused second seeding, so both hold the set
// to the same rows. Most queries put the expected values in the WHERE clause: a row with a wrong
// value counts 0 and a doubled one counts 2. Pairs such as "admin operator" and "only operator"
// show together that the right row exists and that no other stands beside it.
QList<CountCase> seedCounts()
{
    return {
        {"admin operator",
         u"SELECT count(*) FROM Users WHERE id = '01' AND U_Name = 'admin' AND u_ht <> 0 "
         "AND Chain_ID = '01' AND Chain_Name = '总店'"_s,
         1},
        {"only operator", u"SELECT count(*) FROM Users"_s, 1},
        {"admin hash", u"SELECT count(*) FROM UserSecret WHERE U_Name = 'admin'"_s, 1},
        {"head office",
         u"SELECT count(*) FROM Chain WHERE Chain_ID = '01' AND Chain_Name = '总店' AND Chain_Stop = 0"_s, 1},
        {"warehouse", u"SELECT count(*) FROM WareBasic"_s, 1},
        {"admin may use it",
         u"SELECT count(*) FROM U_Ware u JOIN WareBasic w ON u.w_name = w.W_Name "
         "WHERE u.U_Name = 'admin'"_s,
         1},
        {"cash", u"SELECT count(*) FROM Settlement WHERE Settlement = '现金' AND jhqk = 0 AND xsqk = 0"_s, 1},
        {"payment methods", u"SELECT count(*) FROM Settlement"_s, 1},
        {"part root", u"SELECT count(*) FROM Part_Class WHERE ID = 1 AND Child_Num = '00000001'"_s, 1},
        {"customer root", u"SELECT count(*) FROM Customer_Type WHERE NoteName = '所有客户'"_s, 1},
        {"supplier root", u"SELECT count(*) FROM Provide_Type WHERE Child_Num = '00000001'"_s, 1},
        {"settings", u"SELECT count(*) FROM Sys_Setup"_s, 1},
        {"parameters", u"SELECT count(*) FROM Sys_Parameter WHERE xsw = 2"_s, 1},
        {"company", u"SELECT count(*) FROM Company WHERE C_Image IS NULL"_s, 1},
        {"archive upload off", u"SELECT count(*) FROM Qcdzda WHERE Qy = 0"_s, 1},
        {"SMS account", u"SELECT count(*) FROM SMS_SYS"_s, 1},
        {"official account", u"SELECT count(*) FROM WeChat WHERE WeChat_Zt = 0"_s, 1},
        {"booking rules", u"SELECT count(*) FROM Hyyy"_s, 1},
        {"points scheme", u"SELECT count(*) FROM Member_JF WHERE jf_je = 1 AND jf_jf = 1 AND jf_Double_sl = 2"_s, 1},
        {"member type", u"SELECT count(*) FROM Member_Type WHERE M_T_Name = '普通会员' AND dzl = 1"_s, 1},
        {"one default repair category", u"SELECT count(*) FROM wxlb WHERE mr <> 0"_s, 1},
        {"no demo parts", u"SELECT count(*) FROM PartBasic"_s, 0},
    };
}

TEST_F(SeedTest, NewSetHoldsEachSeedRowOnce)
{
    createAccountSet();
    for (const CountCase &c : seedCounts()) {
        EXPECT_EQ(scalar(c.sql).toInt(), c.expected) << c.what;
    }
}

TEST_F(SeedTest, AdminHasEveryRightAndItsPasswordOnlyAsHash)
{
    createAccountSet();
    // The number of positions in each rights string. Comparing with a string of that many ones
    // checks the length and every single right at once, so a right appended to a group needs its
    // number raised here. U_Wx has 26, the length migration 13 gives to the admin of an older set.
    const std::pair<QString, int> groups[] = {
        {u"U_Setup"_s, 30},    {u"U_Purchase"_s, 24}, {u"U_Sale"_s, 35},      {u"U_Wx"_s, 26}, {u"U_Kc"_s, 15},
        {u"U_Money"_s, 10},    {u"U_Other"_s, 9},     {u"U_Member"_s, 11},    {u"U_mr"_s, 17}, {u"Mobile_Xsgl"_s, 15},
        {u"Mobile_Jhgl"_s, 8}, {u"Mobile_Kcgl"_s, 8}, {u"Mobile_Jbxx"_s, 14},
    };
    for (const auto &[column, length] : groups) {
        EXPECT_EQ(scalar(u"SELECT %1 FROM Users WHERE U_Name = 'admin'"_s.arg(column)).toString(),
                  QString(length, u'1'))
            << column.toStdString();
    }
    // A null value also reads as an empty string here, so the check accepts either; what it
    // excludes is a password stored in the operator's row.
    EXPECT_EQ(scalar(u"SELECT U_Pass FROM Users WHERE U_Name = 'admin'"_s).toString(), QString());
    EXPECT_EQ(scalar(u"SELECT Pass_Hash FROM UserSecret WHERE U_Name = 'admin'"_s).toString(), testPasswordHash);
}

TEST_F(SeedTest, SeedingASetTwiceIsRefusedAndChangesNothing)
{
    createAccountSet();
    {
        // The transaction ends with this block and is never committed, so the counts below are
        // read after it is gone. They include PartBasic at 0, which would show parts left behind
        // by the refused seeding.
        db::Transaction tx(target(), db::Access::Write);
        EXPECT_THROW(db::seedAccountSet(tx, {testPasswordHash, true}), db::DbError);
    }
    for (const CountCase &c : seedCounts()) {
        EXPECT_EQ(scalar(c.sql).toInt(), c.expected) << c.what;
    }
}

TEST_F(SeedTest, SetWithoutAdminPasswordIsRefused)
{
    // Only migrates, since createAccountSet() would already seed: the tables exist but hold no
    // operator yet.
    db::migrate(target(), db::accountSetMigrations());
    {
        db::Transaction tx(target(), db::Access::Write);
        EXPECT_THROW(db::seedAccountSet(tx, {QString(), false}), db::DbError);
        // Committing after the refusal is deliberate: a rollback would hide rows written before
        // the exception. The zero counts below therefore show that the seeding was refused before
        // it stored an operator or a hash.
        tx.commit();
    }
    EXPECT_EQ(scalar(u"SELECT count(*) FROM Users"_s).toInt(), 0);
    EXPECT_EQ(scalar(u"SELECT count(*) FROM UserSecret"_s).toInt(), 0);
}

// The client derives a category's code from its identity ("%.8d"), so the first category added
// after the root must get identity 2 on both backends.
TEST_F(SeedTest, FirstAddedCategoryGetsIdentityTwo)
{
    createAccountSet();
    for (const QString &tree : {u"Part_Class"_s, u"Customer_Type"_s, u"Provide_Type"_s}) {
        // ID is left out so that the backend assigns it. A PostgreSQL sequence does not advance
        // when a row is stored with an explicit identity, so a root stored that way without moving
        // the sequence would make this insert draw 1 instead of 2.
        ASSERT_TRUE(execute(u"INSERT INTO %1 (Father_Num, Child_Num, NoteName) VALUES ('00000001', '00000002', "
                            "'新类别')"_s.arg(tree)));
        EXPECT_EQ(scalar(u"SELECT ID FROM %1 WHERE Child_Num = '00000002'"_s.arg(tree)).toInt(), 2)
            << tree.toStdString();
    }
}

} // namespace
} // namespace schema_test
