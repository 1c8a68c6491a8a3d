#include "member_secret_table.h"

#include "password_hash.h"
#include "table_helpers.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace db::schema {

Table memberSecretTable()
{
    Table t = named(u"MemberSecret"_s);
    t.columns = {
        text(u"M_ID"_s, 50),
        text(u"Pass_Hash"_s, 0),
        // Wrong attempts since Fail_Since (seconds since the epoch); Locked_Until ends a lock.
        integer(u"Fail_Count"_s),
        bigint(u"Fail_Since"_s),
        bigint(u"Locked_Until"_s),
    };
    t.primaryKey = {u"M_ID"_s};
    t.secret = true;
    return t;
}

void createMemberSecrets(Migrator &migrator)
{
    migrator.createTable(memberSecretTable());
    QList<std::pair<QString, QString>> passwords;
    QSqlQuery q = migrator.exec(u"SELECT M_ID, M_Pass FROM Member WHERE M_Pass <> ''"_s);
    while (q.next()) {
        passwords.append({q.value(0).toString(), q.value(1).toString().trimmed()});
    }
    // An upgrade runs without the server's settings, and only on books an older version kept.
    for (const auto &[card, password] : passwords) {
        if (!password.isEmpty()) {
            migrator.exec(u"INSERT INTO MemberSecret (M_ID, Pass_Hash) VALUES (?, ?)"_s,
                          {card, auth::hashPassword(password, auth::fullStrengthIterations)});
        }
    }
    migrator.exec(u"UPDATE Member SET M_Pass = '' WHERE M_Pass <> ''"_s);
}

} // namespace db::schema
