/*
 * Derives the database targets from the configuration and checks the names and numbers that go
 * into it. usePostgres decides whether the registry and the account sets become SQLite files under
 * dataDir or databases named with pgPrefix. One table of limits serves both limitOptions() and
 * setLimit(), so the listed options and the accepted ones cannot drift apart.
 */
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
    // Replaces only the database name, the other connection keywords staying as given; the prefix
    // "wx" leads to "wx_registry".
    t.pgKeys.insert(u"dbname"_s, pgPrefix + u"_registry"_s);
    return t;
}

QString ServerConfig::pgSqlRole() const
{
    return pgPrefix + u"_sql"_s;
}

QString ServerConfig::pgSetDatabase(const QString &sName) const
{
    // Lower case makes names that differ only in case share one database: "Shop1" and "SHOP1" both
    // give "wx_set_shop1".
    return pgPrefix + u"_set_"_s + sName.toLower();
}

db::DatabaseTarget ServerConfig::accountSetTarget(const QString &sName) const
{
    db::DatabaseTarget t;
    if (!usePostgres) {
        t.backend = db::Backend::SQLite;
        // The name goes into the path unchecked, which is why it must have passed
        // isValidSetName(): a "/" or ".." would lead out of the sets folder.
        t.sqlitePath = QDir(dataDir).filePath(u"sets/"_s + sName.toLower() + u".sqlite"_s);
        return t;
    }
    t.backend = db::Backend::PostgreSQL;
    t.pgKeys = pgKeys;
    t.pgKeys.insert(u"dbname"_s, pgSetDatabase(sName));
    // The registry and maintenance targets do not set this role; only account sets do.
    t.sqlRole = pgSqlRole();
    return t;
}

db::DatabaseTarget ServerConfig::maintenanceTarget() const
{
    db::DatabaseTarget t;
    t.backend = db::Backend::PostgreSQL;
    t.pgKeys = pgKeys;
    // Without a dbname from the user, it falls back to the database that PostgreSQL installations
    // normally have.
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
    // A plain function pointer, so the setters in the table must be lambdas without captures.
    void (*set)(ServerConfig &, int);
};

// 64 bits wide so that the products do not overflow an int: 4096 MB is 4294967296 bytes.
constexpr qint64 megabyte = 1024 * 1024;

// A new limit needs just a row here, with its range and setter, to be listed and accepted.
const std::vector<LimitOption> &limitTable()
{
    static const std::vector<LimitOption> options = {
        {u"max-body-mb"_s, 1, 4096, [](ServerConfig &c, int v) { c.http.maxBodyBytes = std::size_t(v) * megabyte; }},
        {u"read-timeout"_s, 1, 3600, [](ServerConfig &c, int v) { c.http.readTimeoutSeconds = v; }},
        {u"idle-timeout"_s, 1, 3600, [](ServerConfig &c, int v) { c.http.idleTimeoutSeconds = v; }},
        {u"write-timeout"_s, 1, 3600, [](ServerConfig &c, int v) { c.http.writeTimeoutSeconds = v; }},
        {u"max-connections-per-address"_s, 1, 100000,
         [](ServerConfig &c, int v) { c.http.maxConnectionsPerAddress = v; }},
        {u"worker-threads"_s, 0, 1024, [](ServerConfig &c, int v) { c.http.workerThreads = v; }},
        {u"workers-per-address"_s, 0, 1024, [](ServerConfig &c, int v) { c.http.workersPerAddress = v; }},
        {u"max-bodies-mb"_s, 1, 65536,
         [](ServerConfig &c, int v) { c.http.bodyBudgetBytes = std::size_t(v) * megabyte; }},
        {u"max-reply-mb"_s, 1, 4096, [](ServerConfig &c, int v) { c.sqlText.maxReplyBytes = v * megabyte; }},
        {u"max-replies-mb"_s, 1, 65536, [](ServerConfig &c, int v) { c.sqlText.replyBudgetBytes = v * megabyte; }},
        {u"sql-per-login"_s, 1, 1024, [](ServerConfig &c, int v) { c.sqlText.statementsPerLogin = v; }},
        {u"sql-per-address"_s, 1, 1024, [](ServerConfig &c, int v) { c.sqlText.statementsPerAddress = v; }},
        {u"max-bill-lines"_s, 1, 1000000, [](ServerConfig &c, int v) { c.maxBillLines = v; }},
    };
    return options;
}

} // namespace

const QStringList &limitOptions()
{
    static const QStringList names = [] {
        QStringList out;
        for (const LimitOption &o : limitTable()) {
            out << o.name;
        }
        return out;
    }();
    return names;
}

bool setLimit(ServerConfig *config, const QString &option, const QString &value, QString *error)
{
    for (const LimitOption &o : limitTable()) {
        if (o.name != option) {
            continue;
        }
        bool ok = false;
        const int v = value.toInt(&ok);
        // Text that is no whole number or does not fit an int clears ok. For max-body-mb, "64"
        // stores 67108864 bytes, while "5000" is refused as above 4096 and leaves the
        // configuration unchanged.
        if (!ok || v < o.minimum || v > o.maximum) {
            *error = u"--%1 needs a whole number from %2 to %3"_s.arg(option).arg(o.minimum).arg(o.maximum);
            return false;
        }
        o.set(*config, v);
        return true;
    }
    *error = u"unknown option \"--%1\""_s.arg(option);
    return false;
}

bool isValidSetDisplayName(const QString &dbName)
{
    // Blanks at the ends count towards the 100, since trimming serves only the test for an empty
    // name.
    return !dbName.trimmed().isEmpty() && dbName.size() <= 100 &&
           std::none_of(dbName.cbegin(), dbName.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}
