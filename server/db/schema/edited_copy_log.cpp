#include "edited_copy_log.h"

#include "table_helpers.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace db::schema {

namespace {

constexpr int editedCopyRight = 26; // repair right "打印维修单(虚开配件或维修)"

// Admin's repair rights string lengthened to hold position 26, granted. A string that already
// reaches that far is left as it is, and no position before it changes: positions missing in
// between read as denied, as they did before.
void grantAdminEditedCopyRight(Migrator &migrator)
{
    QSqlQuery q = migrator.exec(u"SELECT id, U_Wx FROM Users WHERE U_Name = 'admin'"_s);
    QList<std::pair<QString, QString>> lengthened;
    while (q.next()) {
        const QString rights = q.value(1).toString();
        if (rights.size() >= editedCopyRight) {
            continue;
        }
        lengthened.append({q.value(0).toString(), rights.leftJustified(editedCopyRight - 1, u'0') + u'1'});
    }
    for (const auto &[id, rights] : lengthened) {
        migrator.exec(u"UPDATE Users SET U_Wx = ? WHERE id = ?"_s, {rights, id});
    }
}

} // namespace

Table editedCopyPrintLogTable()
{
    Table t = named(u"Wxd_Temp_PrintLog"_s);
    t.columns = {
        identity(u"Auto_ID"_s),   text(u"id"_s, 20), // the settled repair bill
        text(u"U_Name"_s, 50),                       // the operator of the session
        dateTime(u"Date_Time"_s),                    // the server's clock
        money(u"Print_je"_s),                        // "合计费用：" as printed on the copy
        money(u"YS_je"_s),                           // the settled bill's total
    };
    t.indexes = {index({u"id"_s})};
    return t;
}

void addEditedCopyRightAndLog(Migrator &migrator)
{
    migrator.createTable(editedCopyPrintLogTable());
    grantAdminEditedCopyRight(migrator);
}

} // namespace db::schema
