// An SQLite authorizer for the SQL text that clients send. While a guard is alive, every statement
// prepared on the connection may only read (and, for commands, insert, update or delete) tables that
// are not secret, may call only the functions of a fixed list, and may not change the schema, run a
// pragma, attach a file or control transactions, and may write only what the rules of SQL-text
// writes allow the session operator (sql_text_rules.h). A progress handler stops the statement at the watch's deadline
// or when the client has gone. The first refusal is kept for the reply.
#pragma once

#include "sql_text_limits.h"
#include "sql_text_rules.h"

#include <QSet>
#include <QString>
#include <optional>

struct sqlite3;

namespace db {

class SqliteGuard
{
public:
    enum class Mode { ReadOnly, ReadWrite };
    // `secretTables` in lower case; `watch` outlives the guard. `holds` tells the rights of the
    // session operator, for the writes of ReadWrite.
    SqliteGuard(sqlite3 *db, Mode mode, QSet<QString> secretTables, const TextWatch &watch, RightTest holds = {});
    ~SqliteGuard();
    SqliteGuard(const SqliteGuard &) = delete;
    SqliteGuard &operator=(const SqliteGuard &) = delete;

    // Why the last statement was refused, or empty.
    const QString &refusal() const { return m_refusal; }
    // The authorizer callback; public for the C trampoline only.
    int authorize(int action, const char *a, const char *b);
    // The progress callback; non-zero interrupts the statement.
    int progress();

private:
    int deny(QString why);

    sqlite3 *m_db;
    Mode m_mode;
    QSet<QString> m_secret;
    const TextWatch &m_watch;
    RightTest m_holds;
    // The held rights that allow every write of the statement so far; empty before its first write.
    std::optional<QList<TextRight>> m_writeRights;
    int m_lengthLimit = 0;
    QString m_refusal;
};

} // namespace db
