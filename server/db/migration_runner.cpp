/*
 * Brings a database up to the newest migration, each step in a write transaction of its own. The
 * metadata tables are prepared first, because the version is read from one of them. A step that
 * fails therefore leaves the earlier ones committed, and the next run goes on from there. On
 * PostgreSQL the rights for SQL text are applied last, even when no step was due.
 */
#include "migration_runner.h"

#include "pg_function_grants.h"
#include "schema_metadata.h"
#include "sql_text_rules.h"
#include "transaction.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace db {

namespace {

// One number for every migrating server, so that two servers starting together take turns.
constexpr qint64 migrationLockKey = 0x77785f6d6967; // "wx_mig"

int currentVersion(SqlRunner &tx)
{
    const QVariant v = tx.scalar(u"SELECT max(version) FROM wx_schema_version"_s);
    // max() over an empty table returns one row holding NULL, which counts as version 0.
    return v.isValid() && !v.isNull() ? v.toInt() : 0;
}

void lockForMigration(Transaction &tx)
{
    if (tx.backend() == Backend::PostgreSQL) {
        // The lock belongs to the transaction and ends with it, so each transaction that needs it
        // must take it again.
        tx.exec(u"SELECT pg_advisory_xact_lock(?)"_s, {migrationLockKey});
    }
}

void prepareDatabase(const DatabaseTarget &target)
{
    Transaction tx(target, Access::Write);
    lockForMigration(tx);
    if (tx.backend() == Backend::PostgreSQL) {
        tx.exec(u"CREATE EXTENSION IF NOT EXISTS citext"_s);
    }
    ensureMetadataTables(tx);
    tx.commit();
}

} // namespace

MigrationOutcome migrate(const DatabaseTarget &target, std::span<const Migration> migrations)
{
    for (std::size_t i = 0; i < migrations.size(); ++i) {
        if (migrations[i].version != int(i) + 1) {
            throw DbError(
                u"the migrations are not numbered 1, 2, 3 ... (found %1 at place %2)"_s.arg(migrations[i].version)
                    .arg(i + 1));
        }
    }
    prepareDatabase(target);
    MigrationOutcome outcome;
    bool first = true;
    for (const Migration &m : migrations) {
        Transaction tx(target, Access::Write);
        lockForMigration(tx);
        // Read again under the lock for each step, since another server may have applied it
        // between two transactions.
        const int version = currentVersion(tx);
        if (first) {
            outcome.fromVersion = version;
            first = false;
        }
        if (m.version <= version) {
            // A database at version 5 given three migrations runs none and reports 5 as both
            // versions.
            outcome.toVersion = version;
            continue;
        }
        try {
            m.apply(tx);
            // The version row commits together with the step's changes, so a step is never
            // recorded without them.
            tx.exec(u"INSERT INTO wx_schema_version (version, description, applied_at) VALUES (?, ?, ?)"_s,
                    {m.version, QString::fromUtf8(m.description),
                     QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s)});
            tx.commit();
        } catch (const DbError &e) {
            throw DbError(
                u"数据库升级到版本 %1（%2）失败：%3"_s.arg(m.version).arg(QString::fromUtf8(m.description), e.text()));
        }
        outcome.toVersion = m.version;
    }
    if (migrations.empty()) {
        outcome.fromVersion = outcome.toVersion = schemaVersion(target);
    }
    if (target.backend == Backend::PostgreSQL) {
        Transaction tx(target, Access::Write);
        lockForMigration(tx);
        applySqlTextGrants(tx);
        revokeSideEffectFunctions(tx);
        tx.commit();
    }
    return outcome;
}

int schemaVersion(const DatabaseTarget &target)
{
    Transaction tx(target, Access::Read);
    const int version = currentVersion(tx);
    tx.commit();
    return version;
}

} // namespace db
