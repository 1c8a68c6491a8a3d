#include "server_config.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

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

namespace {

struct LimitOption
{
    QString name;
    int minimum;
    int maximum;
    void (*set)(HttpLimits &, int);
};

const std::vector<LimitOption> &limitOptions()
{
    static const std::vector<LimitOption> options = {
        {u"max-body-mb"_s, 1, 4096, [](HttpLimits &l, int v) { l.maxBodyBytes = std::size_t(v) * 1024 * 1024; }},
        {u"read-timeout"_s, 1, 3600, [](HttpLimits &l, int v) { l.readTimeoutSeconds = v; }},
        {u"idle-timeout"_s, 1, 3600, [](HttpLimits &l, int v) { l.idleTimeoutSeconds = v; }},
        {u"write-timeout"_s, 1, 3600, [](HttpLimits &l, int v) { l.writeTimeoutSeconds = v; }},
        {u"max-connections-per-address"_s, 1, 100000, [](HttpLimits &l, int v) { l.maxConnectionsPerAddress = v; }},
        {u"worker-threads"_s, 0, 1024, [](HttpLimits &l, int v) { l.workerThreads = v; }},
    };
    return options;
}

} // namespace

const QStringList &httpLimitOptions()
{
    static const QStringList names = [] {
        QStringList out;
        for (const LimitOption &o : limitOptions()) {
            out << o.name;
        }
        return out;
    }();
    return names;
}

bool setHttpLimit(HttpLimits *limits, const QString &option, const QString &value, QString *error)
{
    for (const LimitOption &o : limitOptions()) {
        if (o.name != option) {
            continue;
        }
        bool ok = false;
        const int v = value.toInt(&ok);
        if (!ok || v < o.minimum || v > o.maximum) {
            *error = u"--%1 needs a whole number from %2 to %3"_s.arg(option).arg(o.minimum).arg(o.maximum);
            return false;
        }
        o.set(*limits, v);
        return true;
    }
    *error = u"unknown option \"--%1\""_s.arg(option);
    return false;
}

bool isValidSetDisplayName(const QString &dbName)
{
    return !dbName.trimmed().isEmpty() && dbName.size() <= 100 &&
           std::none_of(dbName.cbegin(), dbName.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}
