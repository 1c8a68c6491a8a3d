// A generated set at the smallest size holds every kind of bill and its books check clean.
#include "account_set_generator.h"
#include "db/transaction.h"
#include "posting/books_check.h"
#include "server_fixture.h"

#include <bill_kind.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class AccountSetGeneratorTest : public ServerFixture
{
};

TEST_F(AccountSetGeneratorTest, SmallSetHasEveryBillKindAndCleanBooks)
{
    // The generator writes in a transaction of its own, committed and closed before the checks
    // open a second one for reading.
    const db::DatabaseTarget target = config().accountSetTarget(u"demo"_s);
    {
        db::Transaction tx(target, db::Access::Write);
        const bench::GeneratedSet made = bench::generateAccountSet(tx, bench::smallSize, QDate(2026, 1, 5));
        tx.commit();
        // The bound is strict: the daily receipts and sales alone would only equal the product, so
        // further bills must have been made.
        EXPECT_GT(made.bills, bench::smallSize.days * (bench::smallSize.receiptsPerDay + bench::smallSize.salesPerDay));
    }
    db::Transaction tx(target, db::Access::Read);
    EXPECT_EQ(tx.scalar(u"SELECT COUNT(*) FROM PartBasic"_s).toInt(), bench::smallSize.parts);
    EXPECT_EQ(tx.scalar(u"SELECT COUNT(*) FROM WareBasic"_s).toInt(), bench::smallSize.warehouses);
    const std::pair<QString, int> kinds[] = {
        {u"PJ_RK"_s, int(bills::PurchaseBillKind::Receipt)},
        {u"PJ_RK"_s, int(bills::PurchaseBillKind::Return)},
        {u"PJ_CK"_s, int(bills::SalesBillKind::Sale)},
        {u"PJ_CK"_s, int(bills::SalesBillKind::SalesReturn)},
    };
    // Two kinds share each table and are told apart by Dj_zt, so a missing kind fails under its
    // own table and number.
    for (const auto &[table, kind] : kinds) {
        EXPECT_GT(tx.scalar(u"SELECT COUNT(*) FROM %1 WHERE Dj_zt = ?"_s.arg(table), {kind}).toInt(), 0)
            << table.toStdString() << " " << kind;
    }
    // The violations are gathered as text and compared with an empty list, so that a failure
    // prints each broken invariant instead of a bare count.
    QStringList violations;
    for (const posting::Violation &v : posting::checkBooks(tx)) {
        violations << u"(%1) %2"_s.arg(v.invariant).arg(v.text);
    }
    tx.commit();
    EXPECT_EQ(violations, QStringList());
}

} // namespace
