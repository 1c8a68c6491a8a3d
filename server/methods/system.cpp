// The operation log (InsertLog_Sys) and the schema upgrade of an account set (Update_Data).
#include "db/migration_runner.h"
#include "db/schema/migrations.h"
#include "method_table.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

const QString adminName = u"admin"_s;

// The operator of the session writes the line; a line in another operator's name is refused.
int InsertLog_Sys(MethodContext &ctx, QString &Result_Str, const QString &Content, const QString &U_Name)
{
    const ClientSession &session = ctx.requireSession();
    if (U_Name != session.uName) {
        throw Refusal(u"操作员与当前登录的操作员不符"_s);
    }
    db::Transaction &tx = ctx.beginWrite();
    tx.exec(u"INSERT INTO UseLog (Date_Time, U_Name, Content) VALUES (?, ?, ?)"_s,
            {QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s), session.uName, Content});
    tx.commit();
    return 0;
}

// Each migration commits on its own (see db/migration_runner.h); a failing one leaves the set at
// the version before it and says which one failed.
int Update_Data(MethodContext &ctx, QString &Result_Str)
{
    if (ctx.requireSession().uName != adminName) {
        throw Refusal(u"只有 admin 可以升级数据库"_s);
    }
    try {
        const db::MigrationOutcome outcome = db::migrate(ctx.accountSetTarget(), db::accountSetMigrations());
        Result_Str = outcome.fromVersion == outcome.toVersion
                         ? u"数据库已是最新版本（%1）"_s.arg(outcome.toVersion)
                         : u"数据库已从版本 %1 升级到版本 %2"_s.arg(outcome.fromVersion).arg(outcome.toVersion);
    } catch (const db::DbError &e) {
        throw Refusal(e.text());
    }
    return 0;
}

} // namespace

void addSystemMethods(MethodTable &table)
{
    table.add("InsertLog_Sys", InsertLog_Sys);
    table.add("Update_Data", Update_Data);
}

} // namespace methods
