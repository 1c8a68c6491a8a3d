#include "protected_columns.h"

#include "database_target.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace db {

namespace {

struct ProtectedTable
{
    QStringView table;
    bool insert; // SQL text may add rows
    bool remove; // SQL text may delete rows
    // Columns that SQL text may not update; of these, `insertable` may be given in an insert.
    std::initializer_list<QStringView> columns;
    std::initializer_list<QStringView> insertable;
};

const ProtectedTable protectedTables[] = {
    {u"Member", true, true, {u"M_Pass", u"M_ID"}, {u"M_ID"}},
    {u"Users",
     false,
     false,
     {u"U_Name", u"U_Pass", u"u_ht", u"U_Qt", u"U_Mobile", u"U_Setup", u"U_Purchase", u"U_Sale", u"U_Wx", u"U_Kc",
      u"U_Money", u"U_Other", u"U_Member", u"U_mr", u"Mobile_Xsgl", u"Mobile_Jhgl", u"Mobile_Kcgl", u"Mobile_Jbxx"},
     {}},
    // Lines written stay as written; the log is emptied only by Delete_UseLog, which checks its right.
    {u"UseLog", true, false, {u"Date_Time", u"U_Name", u"Content"}, {u"Date_Time", u"U_Name", u"Content"}},
    // The gateway account moved to SmsSecret; the log is wiped only by Delete_SmsRecord.
    {u"SMS_SYS", false, false, {u"SMS_Name", u"SMS_Pass"}, {}},
    {u"SMS_Record", true, false, {}, {}},
    // The AppSecret moved to WeChatSecret; only Save_WeChatSecret changes it.
    {u"WeChat", false, false, {u"WeChat_AppSecret"}, {}},
    // The archive password and the plate secret key moved to SettingsSecret; their old columns stay empty.
    {u"Qcdzda", false, false, {u"companypassword"}, {}},
    {u"Sys_Setup", false, false, {u"Baidu_SecretKey"}, {}},
    // The booking rules and contents change only through Save_HyyyYynr, Save_HyyySjd and Save_Yynr.
    {u"Hyyy",
     false,
     false,
     {u"Hyyy_Yynr", u"Hyyy_swrq1", u"Hyyy_swrq2", u"Hyyy_xwrq1", u"Hyyy_xwrq2", u"Hyyy_sjd", u"Hyyy_xzrs"},
     {}},
    {u"Hyyy_Yynr", false, false, {u"Yynr"}, {}},
    // Prospects change only through Save_Member_Temp and Delete_Member_Temp, which check the rights.
    {u"Member_Temp",
     false,
     false,
     {u"id", u"Member_Name", u"Member_Name_Code", u"Member_Tel", u"Member_Add", u"Staff_Name", u"bz",
      u"Member_JoinDate", u"Chain_ID"},
     {}},
};

const ProtectedTable *findTable(QStringView table)
{
    for (const ProtectedTable &t : protectedTables) {
        if (t.table.compare(table, Qt::CaseInsensitive) == 0) {
            return &t;
        }
    }
    return nullptr;
}

bool contains(std::initializer_list<QStringView> names, QStringView name)
{
    return std::any_of(names.begin(), names.end(),
                       [name](QStringView n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
}

QString columnList(const QStringList &columns)
{
    QStringList quoted;
    for (const QString &c : columns) {
        quoted << quotedIdentifier(c);
    }
    return quoted.join(u", "_s);
}

} // namespace

bool isProtectedColumn(QStringView table, QStringView column)
{
    const ProtectedTable *t = findTable(table);
    return t && contains(t->columns, column);
}

bool textMayInsertInto(QStringView table)
{
    const ProtectedTable *t = findTable(table);
    return !t || t->insert;
}

bool textMayDeleteFrom(QStringView table)
{
    const ProtectedTable *t = findTable(table);
    return !t || t->remove;
}

QString insertedProtectedValue(SqlRunner &tx, QStringView table)
{
    // The server keeps Member.M_Pass empty (the hash lives in MemberSecret), and Check_MemberPass
    // would take a text found there as the card's new password.
    if (table.compare(u"Member", Qt::CaseInsensitive) == 0 &&
        tx.scalar(u"SELECT 1 FROM Member WHERE M_Pass <> '' LIMIT 1"_s).isValid()) {
        return u"不允许通过SQL语句写会员卡密码（Member.M_Pass）"_s;
    }
    return {};
}

void grantProtectedTables(Transaction &tx)
{
    const QString role = tx.target().sqlRole;
    if (tx.backend() != Backend::PostgreSQL || role.isEmpty()) {
        return;
    }
    const QString grantee = quotedIdentifier(role);
    for (const ProtectedTable &t : protectedTables) {
        const QString table = t.table.toString().toLower();
        QSqlQuery q = tx.exec(u"SELECT a.attname FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                              "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = current_schema() "
                              "AND c.relname = ? AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"_s,
                              {table});
        QStringList updatable, insertable;
        bool exists = false;
        while (q.next()) {
            exists = true;
            const QString column = q.value(0).toString();
            if (!contains(t.columns, column)) {
                updatable << column;
                insertable << column;
            } else if (contains(t.insertable, column)) {
                insertable << column;
            }
        }
        if (!exists) {
            continue; // not created yet
        }
        // A table-wide REVOKE takes the column privileges of an earlier start with it.
        tx.exec(u"REVOKE INSERT, UPDATE, DELETE ON %1 FROM %2"_s.arg(table, grantee));
        if (!updatable.isEmpty()) {
            tx.exec(u"GRANT UPDATE (%1) ON %2 TO %3"_s.arg(columnList(updatable), table, grantee));
        }
        if (t.insert) {
            tx.exec(u"GRANT INSERT (%1) ON %2 TO %3"_s.arg(columnList(insertable), table, grantee));
        }
        if (t.remove) {
            tx.exec(u"GRANT DELETE ON %1 TO %2"_s.arg(table, grantee));
        }
    }
}

} // namespace db
