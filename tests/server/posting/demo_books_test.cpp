// A fresh demo set has stock and money, all of it posted, so its books agree with themselves.
#include "db/transaction.h"
#include "password_hash.h"
#include "posting/books_check.h"
#include "registry.h"
#include "server_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class DemoBooksTest : public ServerFixture
{
};

TEST_F(DemoBooksTest, FreshDemoSetHasStockAndMoneyAndCleanBooks)
{
    Registry registry(config());
    registry.open();
    createAccountSet(registry, {u"shop"_s, u"演示商店"_s, false, auth::hashPassword(adminPassword), true});
    db::Transaction tx(config().accountSetTarget(u"shop"_s), db::Access::Read);
    EXPECT_GT(tx.scalar(u"SELECT COUNT(*) FROM Stock WHERE Part_SL > 0"_s).toInt(), 0);
    for (const QString table : {u"PJ_RK"_s, u"PJ_CK"_s}) {
        EXPECT_GE(tx.scalar(u"SELECT COUNT(DISTINCT Dj_zt) FROM "_s + table).toInt(), 2) << table.toStdString();
    }
    EXPECT_NE(tx.scalar(u"SELECT SUM(Provide_Money) FROM ProvideBasic"_s).toDouble(), 0);
    EXPECT_NE(tx.scalar(u"SELECT SUM(C_Money) FROM CustomerBasic"_s).toDouble(), 0);
    QStringList violations;
    for (const posting::Violation &v : posting::checkBooks(tx)) {
        violations << u"(%1) %2"_s.arg(v.invariant).arg(v.text);
    }
    tx.commit();
    EXPECT_EQ(violations, QStringList());
}

} // namespace
