// The books check, in the library and as the program's --check-books: clean books pass, and each
// kind of damage is named by the invariant it breaks.
#include "bill_packets.h"

#include <QProcess>

using namespace Qt::Literals::StringLiterals;

namespace {

// Posts a few bills through the fixture, sees that the check finds nothing, then damages rows with
// direct SQL and compares the violations with those the damage must give. The first test also
// starts the server program on the same books and compares its exit code and the number of
// violations it prints. The clean check has to come before the damage: it shows that what is found
// later comes from the UPDATE statements and not from the posting. The expected balances follow
// from the amounts of the saved bills, so a changed bill changes the expected texts.
class BooksCheck : public PostingFixture
{
protected:
    struct Run
    {
        int exitCode = -1;
        QString out;
    };
    Run checkFromTheCommandLine()
    {
        QStringList args{u"--data"_s, config().dataDir, u"--check-books"_s, u"demo"_s};
        // The program is a process of its own, so on PostgreSQL it must be given the connection
        // and the prefix to reach the books this test wrote.
        if (postgres()) {
            args << u"--postgres"_s << qEnvironmentVariable("WX_TEST_POSTGRES") << u"--postgres-prefix"_s
                 << config().pgPrefix;
        }
        QProcess p;
        p.start(qEnvironmentVariable("WX_BINARY_DIR") + u"/server/Pelund_Wx_Server"_s, args);
        // A gtest ASSERT cannot stand in a function that returns a value, so a timeout is only
        // recorded here.
        EXPECT_TRUE(p.waitForFinished(60000));
        // A crash gives -1, which matches neither the 0 expected for clean books nor the 1 for
        // broken ones.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput())};
    }
};

TEST_F(BooksCheck, namesEveryBrokenInvariant)
{
    // 5 × 10 = 50 with 30 paid, then 9 × 2 = 18 with 10 paid: 8 P1 are left, K1 owes 8, G1 is owed
    // 20 and cash stands at -30 + 10 = -20.
    saved(u"Save_cgjh"_s, {{u"P1"_s, 5, 10}}, {u"G1"_s, 50, 30});
    saved(u"Save_PfXs"_s, {{u"P1"_s, 9, 2}}, {u"K1"_s, 18, 10});
    EXPECT_EQ(booksViolations(), QStringList());
    const Run clean = checkFromTheCommandLine();
    EXPECT_EQ(clean.exitCode, 0) << clean.out.toStdString();

    m_booksBroken = true;
    execDirect(u"UPDATE Stock SET Part_SL = Part_SL + 1"_s);
    execDirect(u"UPDATE CustomerBasic SET C_Money = C_Money + 1 WHERE C_ID = 'K1'"_s);
    execDirect(u"UPDATE ProvideBasic SET Provide_Money = 0"_s);
    // Cash goes from -20 to -19, and this one change accounts for both violations of (6) below.
    execDirect(u"UPDATE Settlement SET dqje = dqje + 1 WHERE Settlement = ?"_s, {cash});
    const QStringList found = booksViolations();
    ASSERT_EQ(found.size(), 6) << found.join(u"\n"_s).toStdString();
    EXPECT_TRUE(found[0].startsWith(u"(1) stock of P1 in 总仓库 is 9"_s)) << found[0].toStdString();
    EXPECT_TRUE(found[1].startsWith(u"(2)"_s));
    EXPECT_TRUE(found[2].startsWith(u"(5) balance of customer K1 is 9"_s)) << found[2].toStdString();
    EXPECT_TRUE(found[3].startsWith(u"(5) balance of supplier G1 is 0"_s)) << found[3].toStdString();
    EXPECT_TRUE(found[4].startsWith(u"(6) balance of account 现金"_s)) << found[4].toStdString();
    EXPECT_TRUE(found[5].startsWith(u"(6) balance of account 现金 is -19, its newest row PJ_CK"_s))
        << found[5].toStdString();
    const Run broken = checkFromTheCommandLine();
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_EQ(broken.out.count(u"invariant ("_s), 6) << broken.out.toStdString();
}

TEST_F(BooksCheck, namesTheMoneyRowWhoseBalanceAfterItIsWrong)
{
    const QString receipt = saved(u"Save_cgjh"_s, {{u"P1"_s, 5, 10}}, {u"G1"_s, 50, 30});
    const QString sale = saved(u"Save_PfXs"_s, {{u"P1"_s, 9, 2}}, {u"K1"_s, 18, 10});
    const QString later = saved(u"Save_PfXs"_s, {{u"P1"_s, 9, 1}}, {u"K1"_s, 9, 9});
    EXPECT_EQ(booksViolations(), QStringList());

    // The middle row says 1 too much: it alone is named, the sums still agree.
    m_booksBroken = true;
    // Cash runs -30, -20, -11 over the three bills, so the row of the first sale now holds -19.
    execDirect(u"UPDATE PJ_CK SET dqje = dqje + 1 WHERE id = ?"_s, {sale});
    EXPECT_EQ(booksViolations(),
              QStringList{u"(6) PJ_CK %1 of account 现金 holds the balance -19 after it, the opening and the "
                          "rows up to it add up to -20"_s.arg(sale)});
    // Two rows in one place: the order of the account is lost.
    execDirect(u"UPDATE PJ_CK SET dqje = dqje - 1 WHERE id = ?"_s, {sale});
    // The damage to the amount is undone by now, so only the order is wrong: the last sale takes
    // the place of the receipt, which is the first row of the account.
    execDirect(u"UPDATE PJ_CK SET Account_Seq = (SELECT Account_Seq FROM PJ_RK WHERE id = ?) WHERE id = ?"_s,
               {receipt, later});
    const QStringList found = booksViolations();
    ASSERT_FALSE(found.isEmpty());
    EXPECT_TRUE(found.join(u"\n"_s).contains(u"shares its place 1 among the rows of account 现金"_s))
        << found.join(u"\n"_s).toStdString();
}

// A voucher whose applications to bills were lost, or applications left behind by a voucher that
// is gone, break (12) while the balances still agree.
TEST_F(BooksCheck, namesVoucherMoneyThatNoBillReceived)
{
    const QString receipt = saved(u"Save_cgjh"_s, {{u"P1"_s, 5, 10}}, {u"G1"_s, 50, 20});
    ASSERT_EQ(saveVoucher(u"Update_Ghszw"_s, 25, 5, false, {{receipt, 25, 5}}, u"G1"_s).code(), 0);
    EXPECT_EQ(booksViolations(), QStringList());

    m_booksBroken = true;
    // One UPDATE breaks the link at both ends: the voucher loses its application, and the
    // application names a voucher that does not exist.
    execDirect(u"UPDATE GhsFk SET Fk_ID = 'FK209912310001'"_s);
    EXPECT_EQ(booksViolations(),
              (QStringList{u"(12) payment voucher FK202612150001 gave bills 25 and 5 off, its applications add up "
                           "to 0 and 0"_s,
                           u"(12) applications of FK209912310001 to bills have no payment voucher"_s}));
}

} // namespace
