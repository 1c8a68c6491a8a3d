#include "account_set_template.h"

#include "account_sets.h"
#include "db/connection_pool.h"
#include "db/sql_text_rules.h"
#include "db/transaction.h"
#include "password_hash.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <tuple>

using namespace Qt::Literals::StringLiterals;

namespace test_support {

namespace {

const QString templateSetName = u"template"_s;

struct Template
{
    ServerConfig config;
    QString adminPassword;
    std::unique_ptr<QTemporaryDir> dir; // SQLite: the template's data folder
    db::DatabaseTarget target() const { return config.accountSetTarget(templateSetName); }
};

std::optional<Template> &madeTemplate()
{
    static std::optional<Template> made;
    return made;
}

// Statements that cannot run inside a transaction (CREATE and DROP DATABASE, DROP ROLE).
void execOnServer(const ServerConfig &config, const QString &sql)
{
    QSqlQuery q(db::threadConnection(config.maintenanceTarget()));
    if (!q.exec(sql)) {
        throw SetupError(u"%1: %2"_s.arg(sql, q.lastError().text()));
    }
}

void dropTemplate(const Template &made)
{
    if (!made.config.usePostgres) {
        return;
    }
    db::closeThreadConnection(made.target());
    db::closeThreadConnection(made.config.registryTarget());
    QSqlDatabase conn = db::threadConnection(made.config.maintenanceTarget());
    for (const QString &name : {made.target().pgDatabase(), made.config.registryTarget().pgDatabase()}) {
        dropPgDatabase(conn, name);
    }
    dropSqlTextRoles(conn, made.config.pgSqlRole());
}

// Drops the PostgreSQL template when the test program ends.
class TemplateCleanup : public ::testing::Environment
{
public:
    void TearDown() override
    {
        if (madeTemplate()) {
            try {
                dropTemplate(*madeTemplate());
            } catch (const SetupError &e) {
                ADD_FAILURE() << e.text().toStdString();
            }
            madeTemplate().reset();
        }
    }
};

[[maybe_unused]] const ::testing::Environment *const cleanup = ::testing::AddGlobalTestEnvironment(new TemplateCleanup);

const Template &templateFor(const ServerConfig &like, const QString &adminPassword)
{
    std::optional<Template> &made = madeTemplate();
    if (made) {
        if (made->config.usePostgres != like.usePostgres || made->config.pgKeys != like.pgKeys) {
            throw SetupError(u"the account-set template was made for another database server"_s);
        }
        if (made->adminPassword != adminPassword) {
            throw SetupError(u"the account-set template was made with another admin password"_s);
        }
        return *made;
    }
    Template t;
    t.adminPassword = adminPassword;
    t.config.usePostgres = like.usePostgres;
    t.config.pgKeys = like.pgKeys;
    t.config.pgPrefix = u"wxtpl%1"_s.arg(QCoreApplication::applicationPid());
    t.dir = std::make_unique<QTemporaryDir>();
    t.config.dataDir = t.dir->path();
    if (t.config.usePostgres) {
        dropTemplate(t); // left by an earlier program of the same process id that did not end normally
        ensurePgDatabase(t.config, t.config.registryTarget().pgDatabase());
    }
    Registry registry(t.config);
    try {
        registry.open();
    } catch (const db::DbError &e) {
        throw SetupError(e.text());
    }
    // The cheapest hash a server makes: full-strength suites store their own (ServerFixture).
    createAccountSet(registry, {templateSetName, u"template"_s, true,
                                auth::hashPassword(adminPassword, auth::minimumIterations), false});
    // CREATE DATABASE … TEMPLATE needs a database nobody is connected to; an SQLite file is copied
    // whole once its last connection has written the log back.
    db::closeThreadConnection(t.target());
    made = std::move(t);
    return *made;
}

void copySqliteFile(const QString &from, const QString &to)
{
    restrictDatabaseFile(to); // the folder and the file, private as createAccountSet makes them
    for (const QString &suffix : {u""_s, u"-wal"_s}) {
        QFile source(from + suffix);
        if (!source.exists()) {
            continue;
        }
        QFile copy(to + suffix);
        if (!source.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            copy.write(source.readAll()) != source.size()) {
            throw SetupError(u"cannot copy the account-set template to %1"_s.arg(to));
        }
        copy.close();
        restrictDatabaseFile(to);
    }
}

// Every privilege the template's role holds in the copy (on tables, sequences and their columns)
// is granted to `role` and revoked from the template's role, in a few statements that each name
// all objects holding the same privileges. Owners need nothing: both databases were made by this
// connection's login. Whatever the template's role still holds afterwards is of a kind this does
// not know, and the copy would not equal a set made the normal way.
void movePrivileges(db::Transaction &tx, const QString &templateRole, const QString &role)
{
    const QString roleOid = u"(SELECT oid FROM pg_roles WHERE rolname = ?)"_s;
    const QString grantee = db::quotedIdentifier(role);
    const auto grantOption = [](const QVariant &grantable) {
        return grantable.toBool() ? u" WITH GRANT OPTION"_s : QString();
    };
    QStringList statements;
    // (privileges, TABLE or SEQUENCE, grant option) -> the objects that hold just those.
    std::map<std::tuple<QString, QString, QString>, QStringList> objectsByGrant;
    std::map<QString, QStringList> objectsByKind;
    QSqlQuery objects = tx.exec(
        u"SELECT string_agg(a.privilege_type, ', ' ORDER BY a.privilege_type), "
        "CASE WHEN c.relkind = 'S' THEN 'SEQUENCE' ELSE 'TABLE' END, bool_or(a.is_grantable), c.oid::regclass::text "
        "FROM pg_class c, aclexplode(c.relacl) a WHERE a.grantee = "_s +
            roleOid + u" GROUP BY c.oid, c.relkind ORDER BY 4"_s,
        {templateRole});
    while (objects.next()) {
        const QString kind = objects.value(1).toString();
        objectsByGrant[{objects.value(0).toString(), kind, grantOption(objects.value(2))}]
            << objects.value(3).toString();
        objectsByKind[kind] << objects.value(3).toString();
    }
    for (const auto &[grant, names] : objectsByGrant) {
        const auto &[privileges, kind, option] = grant;
        statements << u"GRANT %1 ON %2 %3 TO %4%5"_s.arg(privileges, kind, names.join(u", "_s), grantee, option);
    }
    QSqlQuery columns = tx.exec(
        u"SELECT a.privilege_type, string_agg(quote_ident(t.attname), ', ' ORDER BY t.attnum), c.oid::regclass::text, "
        "bool_or(a.is_grantable) FROM pg_attribute t JOIN pg_class c ON c.oid = t.attrelid, aclexplode(t.attacl) a "
        "WHERE NOT t.attisdropped AND a.grantee = "_s +
            roleOid + u" GROUP BY c.oid, a.privilege_type ORDER BY 3, 1"_s,
        {templateRole});
    while (columns.next()) {
        const QString table = columns.value(2).toString();
        statements << u"GRANT %1 (%2) ON TABLE %3 TO %4%5"_s.arg(
            columns.value(0).toString(), columns.value(1).toString(), table, grantee, grantOption(columns.value(3)));
        if (!objectsByKind[u"TABLE"_s].contains(table)) {
            objectsByKind[u"TABLE"_s] << table;
        }
    }
    // A table's REVOKE takes the privileges on its columns with it.
    for (const auto &[kind, names] : objectsByKind) {
        statements << u"REVOKE ALL ON %1 %2 FROM %3"_s.arg(kind, names.join(u", "_s),
                                                           db::quotedIdentifier(templateRole));
    }
    for (const QString &statement : statements) {
        tx.exec(statement);
    }
    const QVariant left =
        tx.scalar(u"SELECT count(*) FROM pg_shdepend WHERE refobjid = "_s + roleOid +
                      u" AND dbid = (SELECT oid FROM pg_database WHERE datname = current_database())"_s,
                  {templateRole});
    if (left.toInt() != 0) {
        throw SetupError(
            u"the copied account set still names the role %1 %2 times"_s.arg(templateRole).arg(left.toInt()));
    }
}

void copyPgDatabase(const Template &made, const ServerConfig &config, const db::DatabaseTarget &target)
{
    // The template may have a session of autovacuum's, which CREATE DATABASE would wait for.
    endPgSessions(db::threadConnection(config.maintenanceTarget()), made.target().pgDatabase());
    execOnServer(config, u"CREATE DATABASE %1 TEMPLATE %2"_s.arg(db::quotedIdentifier(target.pgDatabase()),
                                                                 db::quotedIdentifier(made.target().pgDatabase())));
    db::Transaction tx(target, db::Access::Write);
    const QString from = made.config.pgSqlRole();
    const QString to = config.pgSqlRole();
    movePrivileges(tx, from, to);
    movePrivileges(tx, db::sqlReadRole(from), db::sqlReadRole(to));
    for (const db::TextRight &right : db::textRuleRights()) {
        movePrivileges(tx, db::sqlRightRole(from, right), db::sqlRightRole(to, right));
    }
    tx.commit();
}

} // namespace

void copyAccountSet(Registry &registry, const QString &sName, const QString &dbName, bool makeDefault,
                    const QString &adminPassword)
{
    const ServerConfig &config = registry.config();
    if (!isValidSetName(sName) || !isValidSetDisplayName(dbName)) {
        throw SetupError(u"not a valid account set: %1 %2"_s.arg(sName, dbName));
    }
    try {
        const bool first = !madeTemplate();
        const Template &made = templateFor(config, adminPassword);
        if (first) {
            registry.open(); // the template's registry set its own secret key
        }
        const db::DatabaseTarget target = config.accountSetTarget(sName);
        if (target.backend == db::Backend::SQLite) {
            copySqliteFile(made.target().sqlitePath, target.sqlitePath);
        } else {
            copyPgDatabase(made, config, target);
        }
        registry.addSet({sName, dbName.trimmed(), 0, {}, {}, {}}, makeDefault);
    } catch (const db::DbError &e) {
        throw SetupError(u"cannot copy the account set %1: %2"_s.arg(sName, e.text()));
    }
}

} // namespace test_support

void endPgSessions(QSqlDatabase conn, const QString &name)
{
    // In steps of a millisecond, for five seconds at most; whatever is left, the statement that
    // needs the database alone waits for itself.
    QSqlQuery sessions(conn);
    sessions.prepare(u"SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE datname = ?"_s);
    for (int waited = 0; waited < 5000; ++waited) {
        sessions.addBindValue(name);
        if (!sessions.exec() || !sessions.next() || sessions.value(0).toInt() == 0) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void dropPgDatabase(QSqlDatabase conn, const QString &name)
{
    endPgSessions(conn, name);
    QSqlQuery drop(conn);
    if (!drop.exec(u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(db::quotedIdentifier(name)))) {
        throw SetupError(u"cannot drop the database %1: %2"_s.arg(name, drop.lastError().text()));
    }
}

void dropSqlTextRoles(QSqlDatabase conn, const QString &login)
{
    QStringList roles;
    {
        QSqlQuery q(conn);
        q.prepare(u"SELECT rolname FROM pg_roles WHERE rolname = ? OR rolname LIKE ?"_s);
        q.addBindValue(login);
        q.addBindValue(login + u"\\_%"_s);
        q.exec();
        while (q.next()) {
            roles << q.value(0).toString();
        }
    }
    for (const QString &role : roles) {
        QSqlQuery(conn).exec(u"DROP ROLE IF EXISTS %1"_s.arg(db::quotedIdentifier(role)));
    }
}
