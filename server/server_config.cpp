#include "server_config.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

db::DatabaseTarget ServerConfig::registryTarget() const
{
    db::DatabaseTarget t;
    if (!usePostgres) {
        t.backend = db::Backend::SQLite;
        t.sqlitePath = QDir(dataDir).filePath(u"registry.sqlite"_s);
        return t;
    }
    t.backend = db::Backend::PostgreSQL;
    t.pgKeys = pgKeys;
    t.pgKeys.insert(u"dbname"_s, pgPrefix + u"_registry"_s);
    return t;
}

QString ServerConfig::pgSqlRole() const
{
    return pgPrefix + u"_sql"_s;
}

QString ServerConfig::pgSetDatabase(const QString &sName) const
{
    return pgPrefix + u"_set_"_s + sName.toLower();
}

db::DatabaseTarget ServerConfig::accountSetTarget(const QString &sName) const
{
    db::DatabaseTarget t;
    if (!usePostgres) {
        t.backend = db::Backend::SQLite;
        t.sqlitePath = QDir(dataDir).filePath(u"sets/"_s + sName.toLower() + u".sqlite"_s);
        return t;
    }
    t.backend = db::Backend::PostgreSQL;
    t.pgKeys = pgKeys;
    t.pgKeys.insert(u"dbname"_s, pgSetDatabase(sName));
    t.sqlRole = pgSqlRole();
    return t;
}

db::DatabaseTarget ServerConfig::maintenanceTarget() const
{
    db::DatabaseTarget t;
    t.backend = db::Backend::PostgreSQL;
    t.pgKeys = pgKeys;
    if (t.pgDatabase().isEmpty()) {
        t.pgKeys.insert(u"dbname"_s, u"postgres"_s);
    }
    return t;
}

bool isValidSetName(const QString &sName)
{
    // Anchored at the very end: "$" would also match before a trailing line end.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(u"[A-Za-z0-9_]{1,50}"_s));
    return pattern.match(sName).hasMatch();
}

bool isValidPgPrefix(const QString &prefix)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(u"[a-z][a-z0-9_]{0,19}"_s));
    return pattern.match(prefix).hasMatch();
}

bool isValidSetDisplayName(const QString &dbName)
{
    return !dbName.trimmed().isEmpty() && dbName.size() <= 100 &&
           std::none_of(dbName.cbegin(), dbName.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}
