#include "text_query.h"

#include "pg_statement.h"
#include "sql_login.h"
#include "sql_login_pool.h"
#include "sql_text_check.h"
#include "sql_text_rules.h"
#include "sqlite_guard.h"
#include "sqlite_statement.h"

using namespace Qt::Literals::StringLiterals;

namespace db {

namespace {

// Sets the role of the session's transaction; the name is the server's own.
bool setLocalRole(SqlLoginSession &session, const QString &role, QString *refusal)
{
    return session.control((u"SET LOCAL ROLE "_s + quotedIdentifier(role)).toUtf8(), refusal);
}

// The command under each role that the operator's rights allow, the role of the rules that need
// none first, until one of them may make it: the grants of that role decide, not the server. A try
// that the database refuses for want of a privilege is undone and the next role tried; the refusal
// of the first try is the one reported.
bool pgCommandUnderRights(SqlLoginSession &session, const QString &sql, const QString &login, const RightTest &holds,
                          const TextWatch &watch, QString *refusal, qint64 *rows)
{
    QString firstRefusal;
    for (const TextRight &right : textRuleRights()) {
        if (right != TextRight{} && !holds(right)) {
            continue;
        }
        if (!session.control("SAVEPOINT text_write", refusal) ||
            !setLocalRole(session, sqlRightRole(login, right), refusal)) {
            return false;
        }
        QByteArray state;
        QString why;
        if (pgCommand(session.connection(), sql, watch, &why, rows, session.closeWhenDone(), &state)) {
            return true;
        }
        if (state != "42501" || !session.control("ROLLBACK TO SAVEPOINT text_write", refusal)) {
            *refusal = why;
            return false;
        }
        if (firstRefusal.isEmpty()) {
            firstRefusal = why;
        }
    }
    *refusal = firstRefusal;
    return false;
}

} // namespace

std::optional<DataPacket> runTextQuery(Transaction &tx, const QString &sql, const TextWatch &watch, QString *refusal)
{
    if (const QString why = queryRefusal(sql); !why.isEmpty()) {
        *refusal = why;
        return std::nullopt;
    }
    if (tx.backend() == Backend::SQLite) {
        auto *handle = static_cast<sqlite3 *>(tx.nativeHandle());
        ColumnCatalogue columns(tx);
        SqliteGuard guard(handle, SqliteGuard::Mode::ReadOnly, secretTables(tx), watch);
        std::optional<DataPacket> packet = sqliteQuery(handle, sql, columns, watch, refusal);
        if (!packet && !guard.refusal().isEmpty()) {
            *refusal = guard.refusal();
        }
        return packet;
    }
    if (const QString why = pgFunctionRefusal(sql); !why.isEmpty()) {
        *refusal = why;
        return std::nullopt;
    }
    const std::unique_ptr<SqlLoginSession> asSqlLogin =
        SqlLoginSession::begin(sqlTextTarget(tx.target()), Access::Read, watch, refusal);
    if (!asSqlLogin || !setLocalRole(*asSqlLogin, sqlReadRole(tx.target().sqlRole), refusal)) {
        return std::nullopt;
    }
    std::optional<DataPacket> packet =
        pgQuery(asSqlLogin->connection(), sql, tx, watch, refusal, asSqlLogin->closeWhenDone());
    if (packet && !asSqlLogin->commit(refusal)) {
        return std::nullopt;
    }
    return packet;
}

bool runTextCommand(Transaction &tx, const QString &sql, const RightTest &holds, const TextWatch &watch,
                    QString *refusal, qint64 *rows)
{
    if (const QString why = commandRefusal(sql); !why.isEmpty()) {
        *refusal = why;
        return false;
    }
    if (tx.backend() == Backend::SQLite) {
        auto *handle = static_cast<sqlite3 *>(tx.nativeHandle());
        SqliteGuard guard(handle, SqliteGuard::Mode::ReadWrite, secretTables(tx), watch, holds);
        if (!sqliteCommand(handle, sql, watch, refusal, rows)) {
            if (!guard.refusal().isEmpty()) {
                *refusal = guard.refusal();
            }
            return false;
        }
        return true;
    }
    if (const QString why = pgFunctionRefusal(sql); !why.isEmpty()) {
        *refusal = why;
        return false;
    }
    const std::unique_ptr<SqlLoginSession> asSqlLogin =
        SqlLoginSession::begin(sqlTextTarget(tx.target()), Access::Write, watch, refusal);
    if (!asSqlLogin) {
        return false;
    }
    return pgCommandUnderRights(*asSqlLogin, sql, tx.target().sqlRole, holds, watch, refusal, rows) &&
           asSqlLogin->commit(refusal);
}

} // namespace db
