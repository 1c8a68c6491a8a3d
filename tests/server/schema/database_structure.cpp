/*
 * Reads the structure of a live database into a DatabaseShape that tests can compare with ==.
 * readShape opens one read transaction, passes it to the reader for the target's backend and sorts
 * the index texts afterwards. Both readers fill the same structure under lower-case names, but
 * types, defaults and index texts keep the backend's own wording, so two shapes are comparable
 * only when they come from the same backend.
 */
#include "database_structure.h"

#include "db/transaction.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace schema_test {

namespace {

void readSqlite(db::Transaction &tx, DatabaseShape &shape)
{
    QStringList tableNames;
    QSqlQuery tables = tx.exec(u"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"_s);
    while (tables.next()) {
        tableNames << tables.value(0).toString();
    }
    for (const QString &name : tableNames) {
        TableShape &table = shape.tables[name.toLower()];
        QSqlQuery columns = tx.exec(u"SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?)"_s, {name});
        while (columns.next()) {
            const QString column = columns.value(0).toString().toLower();
            table.columnOrder << column;
            table.columns.insert(
                column, {columns.value(1).toString(), columns.value(2).toInt() != 0, columns.value(3).toString()});
        }
    }
    // Indexes that SQLite makes itself for UNIQUE and PRIMARY KEY constraints have a null sql and
    // so no text to compare.
    QSqlQuery indexes = tx.exec(u"SELECT sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"_s);
    while (indexes.next()) {
        shape.indexes << indexes.value(0).toString();
    }
}

void readPostgres(db::Transaction &tx, DatabaseShape &shape)
{
    QSqlQuery columns = tx.exec(u"SELECT table_name, column_name, udt_name, is_nullable, coalesce(column_default, ''), "
                                "coalesce(numeric_precision, 0), coalesce(numeric_scale, 0) "
                                "FROM information_schema.columns WHERE table_schema = current_schema() "
                                "ORDER BY table_name, ordinal_position"_s);
    while (columns.next()) {
        TableShape &table = shape.tables[columns.value(0).toString().toLower()];
        const QString column = columns.value(1).toString().toLower();
        QString type = columns.value(2).toString();
        // udt_name gives only "numeric", so precision and scale are appended, as in numeric(18,4);
        // otherwise a changed scale would go unnoticed.
        if (type == u"numeric"_s) {
            type += u"(%1,%2)"_s.arg(columns.value(5).toInt()).arg(columns.value(6).toInt());
        }
        table.columnOrder << column;
        table.columns.insert(column, {type, columns.value(3).toString() == u"NO"_s, columns.value(4).toString()});
    }
    QSqlQuery indexes = tx.exec(u"SELECT indexdef FROM pg_indexes WHERE schemaname = current_schema()"_s);
    while (indexes.next()) {
        shape.indexes << indexes.value(0).toString();
    }
}

} // namespace

DatabaseShape readShape(const db::DatabaseTarget &target)
{
    DatabaseShape shape;
    db::Transaction tx(target, db::Access::Read);
    if (target.backend == db::Backend::SQLite) {
        readSqlite(tx, shape);
    } else {
        readPostgres(tx, shape);
    }
    tx.commit();
    // Neither index query has an ORDER BY, and the lists are compared in order, so equal databases
    // could differ without this sort.
    shape.indexes.sort();
    return shape;
}

} // namespace schema_test
