#include "text_query.h"

#include "pg_statement.h"
#include "sql_login.h"
#include "sql_text_check.h"
#include "sqlite_guard.h"
#include "sqlite_statement.h"

#include <libpq-fe.h>

using namespace Qt::Literals::StringLiterals;

namespace db {

std::optional<DataPacket> runTextQuery(Transaction &tx, const QString &sql, QString *refusal)
{
    if (const QString why = queryRefusal(sql); !why.isEmpty()) {
        *refusal = why;
        return std::nullopt;
    }
    if (tx.backend() == Backend::SQLite) {
        auto *handle = static_cast<sqlite3 *>(tx.nativeHandle());
        ColumnCatalogue columns(tx);
        SqliteGuard guard(handle, SqliteGuard::Mode::ReadOnly, secretTables(tx));
        std::optional<DataPacket> packet = sqliteQuery(handle, sql, columns, refusal);
        if (!packet && !guard.refusal().isEmpty()) {
            *refusal = guard.refusal();
        }
        return packet;
    }
    if (const QString why = pgFunctionRefusal(sql); !why.isEmpty()) {
        *refusal = why;
        return std::nullopt;
    }
    Transaction asSqlLogin(sqlTextTarget(tx.target()), Access::Read);
    std::optional<DataPacket> packet = pgQuery(static_cast<PGconn *>(asSqlLogin.nativeHandle()), sql, tx, refusal);
    if (packet) {
        asSqlLogin.commit();
    }
    return packet;
}

bool runTextCommand(Transaction &tx, const QString &sql, QString *refusal, qint64 *rows)
{
    if (const QString why = commandRefusal(sql); !why.isEmpty()) {
        *refusal = why;
        return false;
    }
    if (tx.backend() == Backend::SQLite) {
        auto *handle = static_cast<sqlite3 *>(tx.nativeHandle());
        SqliteGuard guard(handle, SqliteGuard::Mode::ReadWrite, secretTables(tx));
        const bool ok = sqliteCommand(handle, sql, refusal, rows);
        if (!ok && !guard.refusal().isEmpty()) {
            *refusal = guard.refusal();
        }
        return ok;
    }
    if (const QString why = pgFunctionRefusal(sql); !why.isEmpty()) {
        *refusal = why;
        return false;
    }
    Transaction asSqlLogin(sqlTextTarget(tx.target()), Access::Write);
    if (!pgCommand(static_cast<PGconn *>(asSqlLogin.nativeHandle()), sql, refusal, rows)) {
        return false;
    }
    asSqlLogin.commit();
    return true;
}

} // namespace db
