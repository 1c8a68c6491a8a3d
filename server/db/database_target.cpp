/*
 * Turns libpq connection strings into a keyword map and back, and builds the names and SQL text
 * that depend on a target. parseConninfo undoes the quoting and escaping that conninfoText adds,
 * so values with spaces, quotes or backslashes survive the round trip.
 */
#include "database_target.h"

using namespace Qt::Literals::StringLiterals;

namespace db {

QString DatabaseTarget::key() const
{
    if (backend == Backend::SQLite) {
        return u"sqlite:"_s + sqlitePath;
    }
    // A missing keyword leaves its place empty: user app, database books and no host or port give
    // "pg:app@::books".
    return u"pg:"_s + pgKeys.value(u"user"_s) + u'@' + pgKeys.value(u"host"_s) + u':' + pgKeys.value(u"port"_s) + u':' +
           pgDatabase();
}

DatabaseTarget DatabaseTarget::withPgDatabase(const QString &dbname) const
{
    DatabaseTarget copy = *this;
    copy.pgKeys.insert(u"dbname"_s, dbname);
    return copy;
}

bool parseConninfo(const QString &conninfo, QMap<QString, QString> *keys, QString *error)
{
    // The map is filled as the scan goes, so after a failure it still holds the pairs read before
    // the error.
    keys->clear();
    qsizetype i = 0;
    const qsizetype n = conninfo.size();
    while (true) {
        while (i < n && conninfo[i].isSpace()) {
            ++i;
        }
        if (i >= n) {
            break;
        }
        const qsizetype keyStart = i;
        while (i < n && conninfo[i] != u'=' && !conninfo[i].isSpace()) {
            ++i;
        }
        const QString key = conninfo.mid(keyStart, i - keyStart);
        while (i < n && conninfo[i].isSpace()) {
            ++i;
        }
        // Spaces may surround "=", but "host db1" stops here, because "d" follows the key instead.
        if (key.isEmpty() || i >= n || conninfo[i] != u'=') {
            *error = u"PostgreSQL connection string: expected key=value near \"%1\""_s.arg(key);
            return false;
        }
        ++i;
        // Since spaces are skipped here too, an empty value before another pair must be written as
        // ''; "password= host=a" gives password the value "host=a".
        while (i < n && conninfo[i].isSpace()) {
            ++i;
        }
        QString value;
        if (i < n && conninfo[i] == u'\'') {
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = conninfo[i++];
                // A backslash takes the next character literally, so \' does not end the value.
                if (c == u'\\' && i < n) {
                    value += conninfo[i++];
                } else if (c == u'\'') {
                    closed = true;
                    break;
                } else {
                    value += c;
                }
            }
            if (!closed) {
                *error = u"PostgreSQL connection string: unterminated quote after %1="_s.arg(key);
                return false;
            }
        } else {
            while (i < n && !conninfo[i].isSpace()) {
                if (conninfo[i] == u'\\' && i + 1 < n) {
                    ++i;
                }
                value += conninfo[i++];
            }
        }
        // A repeated keyword keeps its last value.
        keys->insert(key, value);
    }
    if (keys->isEmpty()) {
        *error = u"PostgreSQL connection string is empty"_s;
        return false;
    }
    return true;
}

QString conninfoText(const QMap<QString, QString> &keys)
{
    QStringList parts;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        QString value = it.value();
        // Backslashes are doubled first. The other way round, the backslash put before a quote
        // would itself be doubled, and the quote would end the value early.
        value.replace(u"\\"_s, u"\\\\"_s).replace(u"'"_s, u"\\'"_s);
        parts << it.key() + u"='"_s + value + u'\'';
    }
    return parts.join(u' ');
}

QString quotedIdentifier(const QString &name)
{
    QString inner = name;
    inner.replace(u"\""_s, u"\"\""_s);
    return u'"' + inner + u'"';
}

QString createDatabaseSql(const QString &name)
{
    // A locale other than template1's needs template0.
    return u"CREATE DATABASE %1 TEMPLATE template0 LC_COLLATE 'C' LC_CTYPE 'C'"_s.arg(quotedIdentifier(name));
}

} // namespace db
