// The log screen's server side: emptying the operation log (which leaves one line saying who did
// it) and the day's lines of the official-account push log.
#include "db/transaction.h"
#include "errors.h"
#include "method_table.h"
#include "posting/stored_values.h"
#include "settled_bill.h"

#include <QDate>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

constexpr Right viewLog{1, 21};
constexpr Right deleteLog{1, 22};

int Delete_UseLog(MethodContext &ctx, QString &Result_Str)
{
    ctx.requireRight(deleteLog.group, deleteLog.position);
    const QString &operatorName = ctx.requireSession().uName;
    db::Transaction &tx = ctx.beginWrite();
    tx.exec(u"DELETE FROM UseLog"_s);
    tx.exec(u"INSERT INTO UseLog (Date_Time, U_Name, Content) VALUES (?, ?, ?)"_s,
            {posting::storedDateTime(ctx.now()), operatorName, u"%1清空了操作日志"_s.arg(operatorName)});
    tx.commit();
    return 0;
}

// One line per push, in time order: time, follower, kind, content, result.
int FindWeChatLog(MethodContext &ctx, QString &Result_Str, const QString &rq, QString &LogStr)
{
    ctx.requireRight(viewLog.group, viewLog.position);
    const QDate day = QDate::fromString(rq.trimmed(), u"yyyy-MM-dd"_s);
    if (!day.isValid()) {
        throw BadParameters(u"日期应为 yyyy-mm-dd，收到 %1"_s.arg(rq));
    }
    const QString dayText = day.toString(u"yyyy-MM-dd"_s);
    db::Transaction &tx = ctx.beginRead();
    QSqlQuery q = tx.exec(u"SELECT Date_Time, OpenID, Kind, Content, Result FROM WeChatPushLog "
                          "WHERE Date_Time >= ? AND Date_Time <= ? ORDER BY Date_Time, id"_s,
                          {dayText + u" 00:00:00"_s, dayText + u" 23:59:59"_s});
    QStringList lines;
    while (q.next()) {
        QStringList cells;
        for (int c = 0; c < 5; ++c) {
            cells << q.value(c).toString();
        }
        lines << cells.join(u"  "_s);
    }
    tx.commit();
    LogStr = lines.join(u"\r\n"_s);
    return 0;
}

} // namespace

void addOperationLogMethods(MethodTable &table)
{
    table.add("Delete_UseLog", Delete_UseLog);
    table.add("FindWeChatLog", FindWeChatLog);
}

} // namespace methods
