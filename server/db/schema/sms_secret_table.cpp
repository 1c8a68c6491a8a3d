/*
 * Moves the SMS account from SMS_SYS into a table marked secret, then blanks the old columns. The
 * gateway address column is not in smsSecretTable; a later step adds it to the table
 * moveSmsAccount created.
 */
#include "sms_secret_table.h"

#include "secret_box.h"
#include "table_helpers.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace db::schema {

Table smsSecretTable()
{
    Table t = named(u"SmsSecret"_s);
    t.columns = {
        integer(u"id"_s), // always 1: the table holds the one account of the set
        text(u"SMS_Name"_s, 50),
        text(u"Pass_Sealed"_s, 0),
    };
    t.primaryKey = {u"id"_s};
    t.secret = true;
    return t;
}

void moveSmsAccount(Migrator &migrator)
{
    migrator.createTable(smsSecretTable());
    QString name;
    QString password;
    QSqlQuery q = migrator.exec(u"SELECT SMS_Name, SMS_Pass FROM SMS_SYS"_s);
    if (q.next()) {
        name = q.value(0).toString().trimmed();
        password = q.value(1).toString();
    }
    q.finish();
    // An empty password stays empty instead of becoming a sealed empty text.
    const QString sealed = password.isEmpty() ? QString() : secret_box::seal(password);
    // Inserted even when SMS_SYS has no row, so the row with id 1 exists after this step.
    migrator.exec(u"INSERT INTO SmsSecret (id, SMS_Name, Pass_Sealed) VALUES (1, ?, ?)"_s, {name, sealed});
    migrator.exec(u"UPDATE SMS_SYS SET SMS_Name = '', SMS_Pass = ''"_s);
}

void addSmsGatewayAddresses(Migrator &migrator)
{
    migrator.addColumn(u"SmsSecret"_s, text(u"Net_Str"_s, 500));
}

} // namespace db::schema
