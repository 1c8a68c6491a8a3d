#include "text_query.h"

#include "pg_statement.h"
#include "protected_columns.h"
#include "sql_login.h"
#include "sql_login_pool.h"
#include "sql_text_check.h"
#include "sqlite_guard.h"
#include "sqlite_statement.h"

using namespace Qt::Literals::StringLiterals;

namespace db {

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
    if (!asSqlLogin) {
        return std::nullopt;
    }
    std::optional<DataPacket> packet = pgQuery(asSqlLogin->connection(), sql, tx, watch, refusal);
    if (packet && !asSqlLogin->commit(refusal)) {
        return std::nullopt;
    }
    return packet;
}

bool runTextCommand(Transaction &tx, const QString &sql, const TextWatch &watch, QString *refusal, qint64 *rows)
{
    if (const QString why = commandRefusal(sql); !why.isEmpty()) {
        *refusal = why;
        return false;
    }
    if (tx.backend() == Backend::SQLite) {
        auto *handle = static_cast<sqlite3 *>(tx.nativeHandle());
        SqliteGuard guard(handle, SqliteGuard::Mode::ReadWrite, secretTables(tx), watch);
        if (!sqliteCommand(handle, sql, refusal, rows)) {
            if (!guard.refusal().isEmpty()) {
                *refusal = guard.refusal();
            }
            return false;
        }
        for (const QString &table : guard.insertedTables()) {
            if (const QString why = insertedProtectedValue(tx, table); !why.isEmpty()) {
                *refusal = why;
                return false;
            }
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
    return pgCommand(asSqlLogin->connection(), sql, watch, refusal, rows) && asSqlLogin->commit(refusal);
}

} // namespace db
