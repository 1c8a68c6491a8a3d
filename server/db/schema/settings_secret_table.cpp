/*
 * Moves single settings out of their plain columns into rows of SettingsSecret, sealed on the way.
 * Both migration steps go through moveSecret, and moveSettingsSecrets has to run first because it
 * creates the table that sealCardPassword writes to.
 */
#include "settings_secret_table.h"

#include "secret_box.h"
#include "table_helpers.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace db::schema {

namespace {

// The column name doubles as the row's Name. A missing settings row or an empty value adds no row,
// so a reader must expect none.
void moveSecret(Migrator &migrator, const QString &table, QStringView column)
{
    QString value;
    QSqlQuery q = migrator.exec(u"SELECT %1 FROM %2"_s.arg(column, table));
    if (q.next()) {
        value = q.value(0).toString();
    }
    // Ends the read before the same table is updated below.
    q.finish();
    if (!value.isEmpty()) {
        migrator.exec(u"INSERT INTO SettingsSecret (Name, Value_Sealed) VALUES (?, ?)"_s,
                      {column.toString(), secret_box::seal(value)});
    }
    migrator.exec(u"UPDATE %1 SET %2 = ''"_s.arg(table, column));
}

} // namespace

Table settingsSecretTable()
{
    Table t = named(u"SettingsSecret"_s);
    t.columns = {
        text(u"Name"_s, 50),
        text(u"Value_Sealed"_s, 0),
    };
    t.primaryKey = {u"Name"_s};
    t.secret = true;
    return t;
}

void moveSettingsSecrets(Migrator &migrator)
{
    migrator.createTable(settingsSecretTable());
    moveSecret(migrator, u"Qcdzda"_s, archivePasswordSecret);
    moveSecret(migrator, u"Sys_Setup"_s, plateSecretKeySecret);
}

void sealCardPassword(Migrator &migrator)
{
    moveSecret(migrator, u"Sys_Setup"_s, cardPasswordSecret);
}

} // namespace db::schema
