/*
 * Builds valid argument lists from the catalogue's parameter descriptions and fingerprints a
 * database, so that a caller can tell which tables a call altered. plainParameters fills each
 * position through plainValue. For a comparison, tableDigest is taken before and after the calls
 * and both maps go to changedTables. Nothing is kept between calls, and each digest opens a read
 * transaction of its own.
 */
#include "catalogue_calls.h"

#include "db/transaction.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

using catalogue::Kind;

QJsonValue plainValue(const catalogue::Parameter &p, int ordinal)
{
    // A Client_Database at a later position, or one that is not text, falls through to the plain
    // value of its kind.
    if (ordinal == 0 && p.kind == Kind::Text && QLatin1StringView(p.name) == "Client_Database"_L1) {
        return u"demo"_s;
    }
    switch (p.kind) {
    case Kind::Text:
        return u""_s;
    case Kind::Integer:
        return 0;
    case Kind::Boolean:
        return false;
    case Kind::Currency:
        return u"0"_s;
    case Kind::DateTime:
        return u"2026-12-16 00:00:00"_s;
    case Kind::Variant:
        return QJsonValue();
    }
    return QJsonValue();
}

QJsonArray plainParameters(const catalogue::Method &m)
{
    QJsonArray params;
    for (int i = 0; i < int(m.parameters.size()); ++i) {
        params.append(plainValue(m.parameters[i], i));
    }
    return params;
}

// Counts var parameters only: with a value parameter, a var one and then a var Result_Str, the
// answer is 1, not 2.
int returnedResultStr(const catalogue::Method &m)
{
    int var = 0;
    for (const catalogue::Parameter &p : m.parameters) {
        if (p.direction == catalogue::Direction::Var) {
            if (QLatin1StringView(p.name) == "Result_Str"_L1) {
                return var;
            }
            ++var;
        }
    }
    return -1;
}

namespace {

QStringList tableNames(db::Transaction &tx, bool postgres)
{
    // The underscore is escaped because LIKE would otherwise take it for any single character.
    QSqlQuery q = tx.exec(postgres ? u"SELECT table_name FROM information_schema.tables WHERE "
                                     u"table_schema = 'public' AND table_type = 'BASE TABLE'"_s
                                   : u"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                                     u"LIKE 'sqlite\\_%' ESCAPE '\\'"_s);
    QStringList names;
    while (q.next()) {
        const QString name = q.value(0).toString();
        if (!name.contains(u"log"_s, Qt::CaseInsensitive)) {
            names << name;
        }
    }
    names.sort();
    return names;
}

} // namespace

std::map<QString, QByteArray> tableDigest(const db::DatabaseTarget &target)
{
    std::map<QString, QByteArray> result;
    db::Transaction tx(target, db::Access::Read);
    for (const QString &name : tableNames(tx, target.backend == db::Backend::PostgreSQL)) {
        QSqlQuery q = tx.exec(u"SELECT * FROM %1"_s.arg(name));
        QList<QByteArray> rows;
        while (q.next()) {
            QByteArray row;
            for (int i = 0; i < q.record().count(); ++i) {
                // The separator after each value keeps the rows "ab", "c" and "a", "bc" from
                // hashing alike.
                row += q.value(i).toString().toUtf8() + '\x1f';
            }
            rows << row;
        }
        // A SELECT without ORDER BY promises no order, so the rows are sorted before hashing.
        std::sort(rows.begin(), rows.end());
        QCryptographicHash hash(QCryptographicHash::Sha1);
        for (const QByteArray &row : rows) {
            hash.addData(row);
            hash.addData("\x1e");
        }
        result[name] = hash.result().toHex();
    }
    tx.commit();
    return result;
}

QStringList changedTables(const std::map<QString, QByteArray> &before, const std::map<QString, QByteArray> &after)
{
    QStringList changed;
    for (const auto &[name, hash] : after) {
        const auto it = before.find(name);
        if (it == before.end() || it->second != hash) {
            changed << name;
        }
    }
    // The first loop found the altered and added tables, so this one looks only for vanished ones
    // and no name is listed twice.
    for (const auto &[name, hash] : before) {
        if (!after.count(name)) {
            changed << name;
        }
    }
    return changed;
}
