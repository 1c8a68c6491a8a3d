/*
 * Gives each test a database of its own and short helpers to fill and query it. SetUp has to
 * obtain the database before any helper runs, since they all reach it through target().
 * createAccountSet then builds the tables and seed rows, after which scalar and execute each work
 * in a separate transaction, so a test sees only committed data between calls.
 */
#include "account_set_fixture.h"

#include "db/migration_runner.h"
#include "db/schema/migrations.h"
#include "db/schema/seed.h"
#include "db/transaction.h"

namespace schema_test {

void AccountSetTest::SetUp()
{
    QString skipReason;
    m_database = TestDatabase::create(&skipReason);
    if (!m_database) {
        // Skipping here keeps the test body from running with a null `m_database`. A derived SetUp
        // that calls this one still continues after it returns, so it must check for the skip
        // before using target().
        GTEST_SKIP() << skipReason.toStdString();
    }
}

void AccountSetTest::createAccountSet(bool demo)
{
    try {
        db::migrate(target(), db::accountSetMigrations());
        // The seed fills tables that the migrations create, so its transaction opens only after
        // migrate has returned.
        db::Transaction tx(target(), db::Access::Write);
        db::seedAccountSet(tx, {testPasswordHash, demo});
        tx.commit();
    } catch (const db::DbError &e) {
        // DbError is no std::exception; say what failed before the test stops.
        ADD_FAILURE() << e.text().toStdString();
        // ADD_FAILURE alone would let the test go on against a half-built set; rethrowing ends it.
        throw;
    }
}

// A DbError is not caught here, so a broken query fails the test instead of looking like an empty
// value.
QVariant AccountSetTest::scalar(const QString &sql, const QVariantList &binds) const
{
    db::Transaction tx(target(), db::Access::Read);
    const QVariant value = tx.scalar(sql, binds);
    tx.commit();
    return value;
}

bool AccountSetTest::execute(const QString &sql, const QVariantList &binds) const
{
    try {
        db::Transaction tx(target(), db::Access::Write);
        tx.exec(sql, binds);
        // Committing inside the try means an error raised only at commit also gives false.
        tx.commit();
        return true;
    } catch (const db::DbError &) {
        return false;
    }
}

} // namespace schema_test
