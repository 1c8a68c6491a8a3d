// The migration runner and the rendering of table definitions, on a database of their own.
#include "db/migration_runner.h"
#include "db/transaction.h"
#include "server_fixture.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

// Feeds the runner short lists of migrations and checks the version, tables and rows it leaves.
// Both lists begin with the same version 1, so a database stopped there by the failing list can go
// on with the good one. SetUp only picks the target; each test migrates it itself and then looks
// through transactions of its own. The first test expects version 0, so the database has to be new
// for every test.
void createParts(db::Migrator &m)
{
    db::Table t;
    t.name = u"Part"_s;
    t.columns = {db::text(u"P_ID"_s, 5), db::flag(u"Stop"_s), db::money(u"Price"_s), db::memo(u"Note"_s)};
    t.primaryKey = {u"P_ID"_s};
    m.createTable(t);
}

// Creates a table, then fails: the table must not survive.
void failHalfway(db::Migrator &m)
{
    db::Table t;
    t.name = u"Half"_s;
    t.columns = {db::integer(u"a"_s)};
    m.createTable(t);
    // Fails after the table was made, so only a rollback can remove it again.
    m.exec(u"INSERT INTO NoSuchTable VALUES (1)"_s);
}

// Creates the same table as failHalfway, so it would fail on a database where the broken attempt
// had left one behind. It also extends Part, which version 1 must have created.
void addStock(db::Migrator &m)
{
    db::Table t;
    t.name = u"Half"_s;
    t.columns = {db::integer(u"a"_s)};
    m.createTable(t);
    m.addColumn(u"Part"_s, db::integer(u"Stock"_s));
}

constexpr db::Migration good[] = {{1, "parts", createParts}, {2, "stock", addStock}};
constexpr db::Migration failing[] = {{1, "parts", createParts}, {2, "broken", failHalfway}};

class Migrations : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        m_target = config().accountSetTarget(u"migtest"_s);
        if (postgres()) {
            ensurePgDatabase(config(), m_target.pgDatabase());
        }
    }
    bool tableExists(const QString &name)
    {
        db::Transaction tx(m_target, db::Access::Read);
        const QString sql = postgres() ? u"SELECT 1 FROM pg_tables WHERE tablename = ?"_s
                                       : u"SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"_s;
        // PostgreSQL folds unquoted names to lower case, so "Part" is looked up as "part". With no
        // matching row the scalar is an invalid QVariant.
        return tx.scalar(sql, {postgres() ? name.toLower() : name}).isValid();
    }
    db::DatabaseTarget m_target;
};

TEST_F(Migrations, applyInOrderOnceAndRecordTheirVersion)
{
    const db::MigrationOutcome first = db::migrate(m_target, good);
    EXPECT_EQ(first.fromVersion, 0);
    EXPECT_EQ(first.toVersion, 2);
    const db::MigrationOutcome again = db::migrate(m_target, good);
    EXPECT_EQ(again.fromVersion, 2);
    EXPECT_EQ(again.toVersion, 2);
    EXPECT_EQ(db::schemaVersion(m_target), 2);
}

TEST_F(Migrations, aFailingMigrationLeavesTheDatabaseAtThePreviousVersion)
{
    try {
        db::migrate(m_target, failing);
        FAIL() << "the broken migration did not fail";
    } catch (const db::DbError &e) {
        // Names the failing migration by its version and its description.
        EXPECT_TRUE(e.text().contains(u"2"_s) && e.text().contains(u"broken"_s)) << e.text().toStdString();
    }
    // Version 1 was committed on its own, so undoing the second step does not touch it.
    EXPECT_EQ(db::schemaVersion(m_target), 1);
    EXPECT_TRUE(tableExists(u"Part"_s));
    EXPECT_FALSE(tableExists(u"Half"_s));
    // Mended, the same database goes on from version 1.
    EXPECT_EQ(db::migrate(m_target, good).toVersion, 2);
    EXPECT_TRUE(tableExists(u"Half"_s));
}

TEST_F(Migrations, renderedTablesTakeDefaultsAndRefuseOverlongText)
{
    db::migrate(m_target, good);
    {
        db::Transaction tx(m_target, db::Access::Write);
        // Only the key is given; the four values read below are column defaults, Stock's from
        // addColumn.
        tx.exec(u"INSERT INTO Part (P_ID) VALUES ('ab')"_s);
        tx.commit();
    }
    db::Transaction tx(m_target, db::Access::Write);
    QSqlQuery q = tx.exec(u"SELECT Stop, Price, Note, Stock FROM Part WHERE P_ID = 'AB'"_s); // case-insensitive
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
    EXPECT_EQ(q.value(1).toDouble(), 0.0);
    EXPECT_EQ(q.value(2).toString(), u""_s);
    EXPECT_EQ(q.value(3).toInt(), 0);
    // P_ID takes 5 characters and this has 6. It comes last because PostgreSQL refuses further
    // statements in a transaction after an error.
    EXPECT_THROW(tx.exec(u"INSERT INTO Part (P_ID) VALUES ('abcdef')"_s), db::DbError);
}

TEST_F(Migrations, aTransactionWithoutCommitRollsBack)
{
    db::migrate(m_target, good);
    {
        // The block ends the transaction without a commit before the next one counts the rows.
        db::Transaction tx(m_target, db::Access::Write);
        tx.exec(u"INSERT INTO Part (P_ID) VALUES ('x')"_s);
    }
    db::Transaction tx(m_target, db::Access::Read);
    EXPECT_EQ(tx.scalar(u"SELECT count(*) FROM Part"_s).toInt(), 0);
}

} // namespace
