// The test servers' account sets are copies of a template (account_set_template.h). A copy must be
// what createAccountSet makes: the same tables, columns, indexes, constraints, owners, privileges
// and rows, on both backends.
#include "account_set_template.h"
#include "db/transaction.h"
#include "server_fixture.h"

#include <QFileInfo>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::Literals::StringLiterals;

namespace {

// Salted per hashing, and the time each migration ran: the only values two sets made the same way
// differ in.
bool variesBetweenSets(const QString &table, const QString &column)
{
    // The names are compared in lower case, so the caller has to fold them first.
    return (table == u"usersecret"_s && column == u"pass_hash"_s) ||
           (table == u"wx_schema_version"_s && column == u"applied_at"_s);
}

// Turns each result row into one line, such as "index: CREATE INDEX …". The lines are sorted
// within the call because the queries have no ORDER BY, and two equal databases may return their
// rows in different orders.
void addRows(db::Transaction &tx, const QString &sql, const QString &section, QStringList &out)
{
    QStringList rows;
    QSqlQuery q = tx.exec(sql);
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i) {
            values << q.value(i).toString();
        }
        rows << section + u": "_s + values.join(u" | "_s);
    }
    rows.sort();
    out << rows;
}

// The list is read to its end before the caller starts a query for each table, and sorted so that
// the tables of both sets come in the same order.
QStringList tableNames(db::Transaction &tx, const QString &sql)
{
    QStringList names;
    QSqlQuery q = tx.exec(sql);
    while (q.next()) {
        names << q.value(0).toString();
    }
    names.sort();
    return names;
}

// Gives a line for each row, with every value under its column's name. Table names go into the SQL
// unquoted, so they must be plain identifiers.
void addTableRows(db::Transaction &tx, const QStringList &tables, QStringList &out)
{
    for (const QString &table : tables) {
        QStringList rows;
        QSqlQuery q = tx.exec(u"SELECT * FROM "_s + table);
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i) {
                const QString column = q.record().fieldName(i).toLower();
                // The varying values are replaced by "*" before the rows are sorted. Sorting on
                // the real values could put equal rows in different places in the two
                // descriptions.
                values << column + u'=' + (variesBetweenSets(table.toLower(), column) ? u"*"_s : q.value(i).toString());
            }
            rows << u"row "_s + table.toLower() + u": "_s + values.join(u", "_s);
        }
        rows.sort();
        out << rows;
    }
}

void describePostgres(db::Transaction &tx, QStringList &out)
{
    // Completes a condition that already ends in the column's name, which is why the name is also
    // passed to arg() for the second half. The backslash makes the underscore literal; without it
    // "pg_" would match "pg" followed by any character.
    const QString ours = u"NOT LIKE 'pg\\_%' AND %1 <> 'information_schema'"_s;
    // CREATE DATABASE does not take over the privileges set on the template database itself, so
    // they are compared here. The database's name is left out, as it has to differ.
    addRows(tx,
            u"SELECT pg_get_userbyid(datdba), pg_encoding_to_char(encoding), datcollate, datctype, "
            "coalesce(datacl::text, ''), datconnlimit, datallowconn, datistemplate FROM pg_database "
            "WHERE datname = current_database()"_s,
            u"database"_s, out);
    addRows(tx,
            u"SELECT nspname, pg_get_userbyid(nspowner), coalesce(nspacl::text, '') FROM pg_namespace "
            "WHERE nspname "_s +
                ours.arg(u"nspname"_s),
            u"schema"_s, out);
    // Privileges are compared as text, with roles by name. Both sets belong to one server, so a
    // copy that still named the template's role would differ here.
    addRows(tx,
            u"SELECT n.nspname, c.relname, c.relkind, c.relpersistence, pg_get_userbyid(c.relowner), "
            "coalesce(c.relacl::text, ''), coalesce(c.reloptions::text, '') FROM pg_class c "
            "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname "_s +
                ours.arg(u"n.nspname"_s),
            u"relation"_s, out);
    // System columns have numbers below 1 and are skipped. Dropped columns are skipped too, but
    // they still show as gaps in attnum.
    addRows(tx,
            u"SELECT c.relname, a.attnum, a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, "
            "coalesce(pg_get_expr(d.adbin, d.adrelid), ''), coalesce(a.attacl::text, '') FROM pg_attribute a "
            "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
            "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
            "WHERE a.attnum > 0 AND NOT a.attisdropped AND n.nspname "_s +
                ours.arg(u"n.nspname"_s),
            u"column"_s, out);
    addRows(tx,
            u"SELECT conrelid::regclass::text, conname, contype, pg_get_constraintdef(c.oid) FROM pg_constraint c "
            "JOIN pg_namespace n ON n.oid = c.connamespace WHERE n.nspname "_s +
                ours.arg(u"n.nspname"_s),
            u"constraint"_s, out);
    addRows(tx, u"SELECT indexdef FROM pg_indexes WHERE schemaname "_s + ours.arg(u"schemaname"_s), u"index"_s, out);
    // Internal triggers, such as those behind foreign keys, are left out: their names contain
    // object ids, which differ between databases. The constraints above cover them.
    addRows(tx,
            u"SELECT tgrelid::regclass::text, tgname, pg_get_triggerdef(oid) FROM pg_trigger WHERE NOT tgisinternal"_s,
            u"trigger"_s, out);
    addRows(tx,
            u"SELECT p.oid::regprocedure::text, pg_get_userbyid(p.proowner), coalesce(p.proacl::text, '') "
            "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname "_s +
                ours.arg(u"n.nspname"_s),
            u"function"_s, out);
    addRows(tx, u"SELECT extname, extversion, pg_get_userbyid(extowner) FROM pg_extension"_s, u"extension"_s, out);
    addRows(tx,
            u"SELECT pg_get_userbyid(defaclrole), defaclobjtype, coalesce(defaclacl::text, '') FROM pg_default_acl"_s,
            u"default privileges"_s, out);
    // last_value is null until a sequence is first used. Comparing it shows whether a copy would
    // go on numbering where a normal set does.
    addRows(tx,
            u"SELECT schemaname, sequencename, start_value, increment_by, coalesce(last_value, 0) FROM pg_sequences"_s,
            u"sequence"_s, out);
    // Every role that owns or was granted something in this database, and how much.
    addRows(tx,
            u"SELECT pg_get_userbyid(refobjid), deptype, count(*) FROM pg_shdepend WHERE dbid = "
            "(SELECT oid FROM pg_database WHERE datname = current_database()) GROUP BY 1, 2"_s,
            u"role dependency"_s, out);
    addTableRows(tx, tableNames(tx, u"SELECT tablename FROM pg_tables WHERE schemaname = current_schema()"_s), out);
}

void describeSqlite(db::Transaction &tx, const QString &path, QStringList &out)
{
    // The mode belongs to the file and not to its content, so copying the bytes does not carry it
    // over; it has to be set for the copy separately.
    out << u"file mode: %1"_s.arg(int(QFileInfo(path).permissions()));
    addRows(tx, u"SELECT type, name, tbl_name, sql FROM sqlite_master"_s, u"object"_s, out);
    for (const QString &pragma :
         {u"user_version"_s, u"application_id"_s, u"journal_mode"_s, u"page_size"_s, u"auto_vacuum"_s, u"encoding"_s}) {
        addRows(tx, u"PRAGMA "_s + pragma, pragma, out);
    }
    // sqlite_master also lists sqlite_sequence where a table uses AUTOINCREMENT, so such counters
    // are compared as well.
    addTableRows(tx, tableNames(tx, u"SELECT name FROM sqlite_master WHERE type = 'table'"_s), out);
}

QStringList describe(const db::DatabaseTarget &target)
{
    QStringList out;
    // One read transaction serves all the queries of a description. The sections are added in a
    // fixed order, which lets the caller compare the two lists line by line.
    db::Transaction tx(target, db::Access::Read);
    if (target.backend == db::Backend::PostgreSQL) {
        describePostgres(tx, out);
    } else {
        describeSqlite(tx, target.sqlitePath, out);
    }
    tx.commit();
    return out;
}

// The lines only one of the two descriptions has, for the failure message.
std::string difference(const QStringList &made, const QStringList &copied)
{
    // Only looks for lines missing on the other side. If the lists differ just in order or in how
    // often a line occurs, the text is empty although the comparison fails.
    std::string text;
    for (const QString &line : made) {
        if (!copied.contains(line)) {
            text += "  made only:   " + line.toStdString() + "\n";
        }
    }
    for (const QString &line : copied) {
        if (!made.contains(line)) {
            text += "  copied only: " + line.toStdString() + "\n";
        }
    }
    return text;
}

class AccountSetCopy : public ServerFixture
{
};

TEST_F(AccountSetCopy, aCopyOfTheTemplateEqualsASetMadeTheNormalWay)
{
    Registry registry(config());
    registry.open();
    // Both sets get the same display name and the same admin password, so that neither can be the
    // cause of a difference in the rows.
    createAccountSet(registry, {u"made"_s, u"演示账套"_s, false, passwordHash(adminPassword), false});
    // Copied after the server started, so that its file modes are the copy's own: starting a server
    // narrows the modes of every set it finds.
    test_support::copyAccountSet(registry, u"copied"_s, u"演示账套"_s, false, adminPassword);
    const QStringList made = describe(config().accountSetTarget(u"made"_s));
    const QStringList copied = describe(config().accountSetTarget(u"copied"_s));
    ASSERT_GT(made.size(), 100); // the description read the set at all
    EXPECT_EQ(made, copied) << difference(made, copied);
}

TEST_F(AccountSetCopy, aCopyStartsFromTheTemplateNotFromAnotherCopy)
{
    // Marks the fixture's own set with a row the template does not have. If the new set were
    // copied from this one, the row would come along.
    execDirect(u"INSERT INTO wxlb (wxlb, mr) VALUES ('test-only', 0)"_s);
    Registry registry(config());
    registry.open();
    test_support::copyAccountSet(registry, u"second"_s, u"第二账套"_s, false, adminPassword);
    db::Transaction tx(config().accountSetTarget(u"second"_s), db::Access::Read);
    // scalar() gives an invalid QVariant when no row is found.
    EXPECT_FALSE(tx.scalar(u"SELECT 1 FROM wxlb WHERE wxlb = 'test-only'"_s).isValid());
    tx.commit();
    // Confirms that the marker really was stored; otherwise its absence from the copy would prove
    // nothing.
    EXPECT_TRUE(scalar(u"SELECT 1 FROM wxlb WHERE wxlb = 'test-only'"_s).isValid());
}

} // namespace
