// A fresh demo set has stock and money, all of it posted, so its books agree with themselves.
#include "db/transaction.h"
#include "posting/books_check.h"
#include "registry.h"
#include "server_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Creates an account set through the registry, then reads its tables in one read transaction.
// Plain counts and sums show first that the set holds enough to be worth checking, since empty
// books would agree with themselves too. Only then does checkBooks() judge the same transaction,
// and its violations are gathered as text so that a failure can name them.
class DemoBooksTest : public ServerFixture
{
};

TEST_F(DemoBooksTest, FreshDemoSetHasStockAndMoneyAndCleanBooks)
{
    Registry registry(config());
    registry.open();
    createAccountSet(registry, {u"shop"_s, u"演示商店"_s, false, passwordHash(adminPassword), true});
    db::Transaction tx(config().accountSetTarget(u"shop"_s), db::Access::Read);
    EXPECT_GT(tx.scalar(u"SELECT COUNT(*) FROM Stock WHERE Part_SL > 0"_s).toInt(), 0);
    for (const QString table : {u"PJ_RK"_s, u"PJ_CK"_s}) {
        EXPECT_GE(tx.scalar(u"SELECT COUNT(DISTINCT Dj_zt) FROM "_s + table).toInt(), 2) << table.toStdString();
    }
    // SUM over no rows is NULL, which reads as 0 here, so an empty table fails as well as one
    // whose balances cancel out.
    EXPECT_NE(tx.scalar(u"SELECT SUM(Provide_Money) FROM ProvideBasic"_s).toDouble(), 0);
    EXPECT_NE(tx.scalar(u"SELECT SUM(C_Money) FROM CustomerBasic"_s).toDouble(), 0);
    // Regression: the demo bills carried no counterparty names, and paid from an empty till.
    const std::pair<const char *, QString> nameless[] = {
        {"receipt or purchase return", u"SELECT COUNT(*) FROM PJ_RK WHERE COALESCE(Provide_Name, '') = ''"_s},
        {"sale or sales return", u"SELECT COUNT(*) FROM PJ_CK WHERE COALESCE(C_Name, '') = ''"_s},
        {"ledger row", u"SELECT COUNT(*) FROM StockChange WHERE COALESCE(DW_Name, '') = ''"_s},
    };
    // COALESCE makes a NULL name count like an empty one.
    for (const auto &[what, sql] : nameless) {
        EXPECT_EQ(tx.scalar(sql).toInt(), 0) << what << " without its counterparty's name";
    }
    EXPECT_EQ(tx.scalar(u"SELECT COUNT(*) FROM Settlement WHERE dqje < 0"_s).toInt(), 0);
    for (const QString &table : {u"PJ_RK"_s, u"PJ_CK"_s}) {
        // dqje of a bill row is the balance of the account after that bill, so a dip below zero is
        // caught even if later bills made up for it.
        EXPECT_EQ(tx.scalar(u"SELECT COUNT(*) FROM "_s + table + u" WHERE dqje < 0"_s).toInt(), 0)
            << "an account below zero after a bill of " << table.toStdString();
    }
    for (const QString &account : {u"现金"_s, u"银行卡"_s}) {
        // A missing account gives no value, which reads as 0 and fails too.
        EXPECT_GT(tx.scalar(u"SELECT S_Money FROM Settlement WHERE Settlement = ?"_s, {account}).toDouble(), 0)
            << account.toStdString();
    }
    QStringList violations;
    for (const posting::Violation &v : posting::checkBooks(tx)) {
        violations << u"(%1) %2"_s.arg(v.invariant).arg(v.text);
    }
    tx.commit();
    EXPECT_EQ(violations, QStringList());
}

} // namespace
