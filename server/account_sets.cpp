/*
 * Creates account sets, each with its own database, and brings existing ones up to the current
 * schema. Creation goes through checking the names, making an empty database, migrating and
 * seeding it, and entering it in the registry as the last step. SQLite and PostgreSQL differ only
 * in how a database is made and removed; migration and seeding are shared. Database errors leave
 * the public functions as SetupError, so callers have a text to show.
 */
#include "account_sets.h"

#include "db/connection_pool.h"
#include "db/migration_runner.h"
#include "db/schema/migrations.h"
#include "db/schema/seed.h"
#include "db/transaction.h"
#include "demo_bills.h"
#include "errors.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

// CREATE and DROP DATABASE cannot run inside a transaction, so they go straight to the connection.
bool execOutsideTransaction(const ServerConfig &config, const QString &sql, QString *error)
{
    const db::DatabaseTarget maintenance = config.maintenanceTarget();
    // The connection is to the maintenance database, since PostgreSQL cannot create or drop the
    // database a session is connected to.
    QSqlDatabase conn = db::threadConnection(maintenance);
    QSqlQuery q(conn);
    if (!q.exec(sql)) {
        *error = q.lastError().text();
        return false;
    }
    return true;
}

bool pgDatabaseExists(const ServerConfig &config, const QString &dbname)
{
    db::Transaction tx(config.maintenanceTarget(), db::Access::Read);
    // The query yields a row only when the name exists, so a valid value means yes.
    const QVariant v = tx.scalar(u"SELECT 1 FROM pg_database WHERE datname = ?"_s, {dbname});
    tx.commit();
    return v.isValid();
}

bool createPgDatabase(const ServerConfig &config, const QString &dbname, QString *error)
{
    return execOutsideTransaction(config, db::createDatabaseSql(dbname), error);
}

void removeSetDatabase(const ServerConfig &config, const QString &sName)
{
    const db::DatabaseTarget target = config.accountSetTarget(sName);
    // PostgreSQL refuses to drop a database that still has sessions, so this thread's connection
    // is closed before the removal.
    db::closeThreadConnection(target);
    if (target.backend == db::Backend::SQLite) {
        // In WAL mode SQLite keeps -wal and -shm files beside the database, and they have to go
        // with it.
        for (const QString &suffix : {u""_s, u"-wal"_s, u"-shm"_s}) {
            QFile::remove(target.sqlitePath + suffix);
        }
        return;
    }
    // The caller is already reporting the failure that led here, so an error from the drop is
    // discarded and does not hide it.
    QString ignored;
    execOutsideTransaction(config, u"DROP DATABASE IF EXISTS "_s + db::quotedIdentifier(target.pgDatabase()), &ignored);
}

} // namespace

void ensurePgDatabase(const ServerConfig &config, const QString &dbname)
{
    try {
        if (pgDatabaseExists(config, dbname)) {
            return;
        }
        QString error;
        // Looking and creating are two separate steps. When creation fails, a second look tells a
        // lost race, which is fine, from a real error.
        if (!createPgDatabase(config, dbname, &error) &&
            !pgDatabaseExists(config, dbname)) { // another server may have made it meanwhile
            throw SetupError(u"cannot create the PostgreSQL database %1: %2"_s.arg(dbname, error));
        }
    } catch (const db::DbError &e) {
        throw SetupError(e.text());
    }
}

void createAccountSet(Registry &registry, const NewAccountSet &set)
{
    const ServerConfig &config = registry.config();
    if (!isValidSetName(set.sName)) {
        throw SetupError(u"the account-set name must be 1 to 50 letters, digits or _: %1"_s.arg(set.sName));
    }
    if (!isValidSetDisplayName(set.dbName)) {
        throw SetupError(u"the display name (--name) must be 1 to 100 characters without control characters"_s);
    }
    // This first block never calls removeSetDatabase: a database found here belongs to someone
    // else, and removing it on the way out would destroy its data.
    try {
        if (registry.findSet(set.sName)) {
            throw SetupError(u"the account set %1 exists already"_s.arg(set.sName));
        }
        const db::DatabaseTarget target = config.accountSetTarget(set.sName);
        if (target.backend == db::Backend::SQLite) {
            if (QFile::exists(target.sqlitePath)) {
                throw SetupError(u"the database file %1 exists already"_s.arg(target.sqlitePath));
            }
            restrictDatabaseFile(target.sqlitePath);
        } else {
            if (pgDatabaseExists(config, target.pgDatabase())) {
                throw SetupError(u"the PostgreSQL database %1 exists already"_s.arg(target.pgDatabase()));
            }
            QString error;
            if (!createPgDatabase(config, target.pgDatabase(), &error)) {
                throw SetupError(u"cannot create the PostgreSQL database %1: %2"_s.arg(target.pgDatabase(), error));
            }
        }
    } catch (const db::DbError &e) {
        throw SetupError(e.text());
    }
    // From here on the database was made by this call, so every failure removes it. Unwinding
    // destroys the transaction before a handler runs, so it is gone when the connection is closed.
    try {
        const db::DatabaseTarget target = config.accountSetTarget(set.sName);
        db::migrate(target, db::accountSetMigrations());
        db::Transaction tx(target, db::Access::Write);
        db::seedAccountSet(tx, {set.adminPasswordHash, set.demo});
        // Demo bills are posted in the seeding transaction, so both are committed together or not
        // at all.
        if (set.demo) {
            demo::postDemoBills(tx, QDateTime::currentDateTime());
        }
        tx.commit();
        // Registering comes after the commit, so the registry does not list a set whose database
        // is still unseeded.
        registry.addSet({set.sName, set.dbName.trimmed(), 0, {}, {}, {}}, set.makeDefault);
    } catch (const db::DbError &e) {
        removeSetDatabase(config, set.sName);
        throw SetupError(u"cannot make the account set %1: %2"_s.arg(set.sName, e.text()));
    } catch (const Refusal &e) {
        removeSetDatabase(config, set.sName);
        throw SetupError(u"cannot post the demo bills of %1: %2"_s.arg(set.sName, e.text()));
    } catch (...) {
        // Any other exception also cleans up, then goes on unchanged to the caller.
        removeSetDatabase(config, set.sName);
        throw;
    }
}

void migrateAllSets(Registry &registry)
{
    QList<AccountSet> sets;
    try {
        sets = registry.accountSets();
    } catch (const db::DbError &e) {
        throw SetupError(e.text());
    }
    // Sets are migrated one after another, and the first failure ends the run: sets before it keep
    // their new schema, those after it are untouched.
    for (const AccountSet &set : sets) {
        try {
            if (const db::DatabaseTarget target = registry.config().accountSetTarget(set.sName);
                target.backend == db::Backend::SQLite && QFile::exists(target.sqlitePath)) {
                restrictDatabaseFile(target.sqlitePath); // files made before the modes were narrowed
            }
            db::migrate(registry.config().accountSetTarget(set.sName), db::accountSetMigrations());
        } catch (const db::DbError &e) {
            throw SetupError(u"account set %1: %2"_s.arg(set.sName, e.text()));
        }
    }
}
