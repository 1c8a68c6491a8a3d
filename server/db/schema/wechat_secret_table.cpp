/*
 * Moves the AppSecret into a table marked secret, sealing it if needed, and then blanks the column
 * it came from.
 */
#include "wechat_secret_table.h"

#include "secret_box.h"
#include "table_helpers.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace db::schema {

Table weChatSecretTable()
{
    Table t = named(u"WeChatSecret"_s);
    t.columns = {
        integer(u"id"_s), // always 1: the table holds the one account of the set
        text(u"Secret_Sealed"_s, 0),
    };
    t.primaryKey = {u"id"_s};
    t.secret = true;
    return t;
}

void moveWeChatSecret(Migrator &migrator)
{
    migrator.createTable(weChatSecretTable());
    QString secret;
    QSqlQuery q = migrator.exec(u"SELECT WeChat_AppSecret FROM WeChat"_s);
    if (q.next()) {
        secret = q.value(0).toString().trimmed();
    }
    q.finish();
    // An already sealed value is kept, since sealing it again would wrap it twice; an empty one
    // stays empty.
    const QString sealed = secret.isEmpty() || secret_box::isSealed(secret) ? secret : secret_box::seal(secret);
    // Written even without a WeChat row, so later code can update id 1 instead of inserting it.
    migrator.exec(u"INSERT INTO WeChatSecret (id, Secret_Sealed) VALUES (1, ?)"_s, {sealed});
    migrator.exec(u"UPDATE WeChat SET WeChat_AppSecret = ''"_s);
}

} // namespace db::schema
