#include "transaction.h"

#include "connection_pool.h"
#include "schema_metadata.h"
#include "sql_text_rules.h"
#include "statement_cache.h"
#include "table_sql.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace db {

namespace {

// QtSql's PostgreSQL driver reports the SQLSTATE as the native error code, its SQLite driver the
// result code.
QString sqlState(Backend backend, const QSqlError &error)
{
    if (backend == Backend::PostgreSQL) {
        return error.nativeErrorCode();
    }
    bool isNumber = false;
    const int code = error.nativeErrorCode().toInt(&isNumber);
    return isNumber ? sqliteSqlState(code) : QString();
}

// SQLite calls the progress handler every so many steps of a statement; a non-zero answer interrupts it.
constexpr int deadlineCheckSteps = 1000;

int pastDeadline(void *transaction)
{
    return static_cast<const Transaction *>(transaction)->deadlinePassed() ? 1 : 0;
}

} // namespace

Transaction::Transaction(const DatabaseTarget &target, Access access,
                         std::optional<std::chrono::steady_clock::time_point> deadline)
    : m_target(target), m_access(access), m_db(threadConnection(target)), m_statements(threadStatements(target)),
      m_deadline(deadline)
{
    begin();
    m_open = true;
}

Transaction::~Transaction()
{
    dropDeadline();
    const bool begunHere = m_target.backend == Backend::SQLite || m_begun;
    if (m_open && m_access != Access::SingleRead && begunHere) {
        QSqlQuery q(m_db);
        q.exec(u"ROLLBACK"_s);
    }
}

void Transaction::begin()
{
    if (m_target.backend == Backend::SQLite) {
        if (m_access != Access::SingleRead) {
            execControl(m_access == Access::Write ? u"BEGIN IMMEDIATE"_s : u"BEGIN"_s);
        }
        if (m_deadline) {
            sqlite3_progress_handler(static_cast<sqlite3 *>(driverHandle()), deadlineCheckSteps, pastDeadline, this);
        }
        return;
    }
    if (m_access == Access::SingleRead) {
        return;
    }
    // Sent with the first statement (runPending).
    m_pending << PendingStatement{m_access == Access::Write ? u"BEGIN"_s : u"BEGIN READ ONLY"_s, {}};
    if (m_deadline) {
        // Rounded up, so that a statement the server cancels has always run past the deadline.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(*m_deadline - std::chrono::steady_clock::now()).count();
        m_pending << PendingStatement{u"SET LOCAL statement_timeout = %1"_s.arg(std::max<qint64>(1, left + 1)), {}};
    }
    m_beginStatements = m_pending.size();
}

void Transaction::commit()
{
    if (!m_open) {
        throw DbError(u"commit without an open transaction"_s);
    }
    dropDeadline();
    if (m_target.backend == Backend::PostgreSQL && !m_begun && m_pending.size() == m_beginStatements) {
        // Nothing ran: there is nothing to commit, and BEGIN need not be sent at all.
        m_pending.clear();
    } else if (!m_pending.isEmpty()) {
        runPending({PendingStatement{u"COMMIT"_s, {}}});
    } else if (m_access != Access::SingleRead) {
        execControl(u"COMMIT"_s);
    }
    m_open = false;
}

void Transaction::rollback()
{
    if (!m_open) {
        return;
    }
    m_open = false;
    dropDeadline();
    m_pending.clear();
    m_kept.clear();
    const bool begunHere = m_target.backend == Backend::SQLite || m_begun;
    if (m_access != Access::SingleRead && begunHere) {
        execControl(u"ROLLBACK"_s);
    }
}

bool Transaction::deadlinePassed() const
{
    return m_deadline && std::chrono::steady_clock::now() >= *m_deadline;
}

// The connection goes back to the thread's pool without the handler (statement_timeout ends with
// the transaction by itself).
void Transaction::dropDeadline()
{
    if (m_deadline && m_target.backend == Backend::SQLite) {
        sqlite3_progress_handler(static_cast<sqlite3 *>(driverHandle()), 0, nullptr, nullptr);
    }
    m_deadline.reset();
}

void *Transaction::driverHandle() const
{
    const QVariant handle = m_db.driver()->handle();
    return *static_cast<void *const *>(handle.constData());
}

QSqlDatabase &Transaction::connection()
{
    runPending({});
    return m_db;
}

void *Transaction::nativeHandle()
{
    runPending({});
    return driverHandle();
}

QList<QSqlQuery> Transaction::runPending(const QList<PendingStatement> &more)
{
    if (m_pending.isEmpty() && more.isEmpty()) {
        return {};
    }
    QList<PendingStatement> statements;
    statements.swap(m_pending);
    const qsizetype waited = statements.size();
    statements << more;
    // BEGIN is on its way: should the pipeline fail, the transaction is still to be rolled back.
    m_begun = true;
    QList<std::pair<qsizetype, std::shared_ptr<QSqlQuery>>> kept;
    kept.swap(m_kept);
    QList<QSqlQuery> rows =
        m_statements->execPostgresPipeline(m_db.driver(), static_cast<PGconn *>(driverHandle()), statements);
    for (auto &[at, query] : kept) {
        *query = std::move(rows[at]);
    }
    return rows.sliced(waited);
}

void Transaction::throwIfPastDeadline(const QString &sql) const
{
    if (deadlinePassed()) {
        throw DbError(u"%1: the transaction's time limit has passed"_s.arg(sql.left(300)));
    }
}

void Transaction::execControl(const QString &sql)
{
    runPending({});
    QSqlQuery q(m_db);
    if (!q.exec(sql)) {
        throw DbError(u"%1 on %2: %3"_s.arg(sql, m_target.key(), q.lastError().text()),
                      sqlState(m_target.backend, q.lastError()));
    }
}

namespace {

// A null QString is an empty text here; NULL is bound with an invalid QVariant.
QVariantList boundValues(const QVariantList &binds)
{
    QVariantList values = binds;
    for (QVariant &value : values) {
        if (value.typeId() == QMetaType::QString && value.toString().isNull()) {
            value = QString(u""_s);
        }
    }
    return values;
}

} // namespace

QSqlQuery Transaction::exec(const QString &sql, const QVariantList &binds)
{
    throwIfPastDeadline(sql);
    if (cacheable(sql)) {
        if (m_target.backend == Backend::SQLite) {
            return m_statements->execSqlite(m_db.driver(), static_cast<sqlite3 *>(driverHandle()), sql,
                                            boundValues(binds));
        }
        if (!m_pending.isEmpty()) {
            return runPending({PendingStatement{sql, boundValues(binds)}}).constFirst();
        }
        return m_statements->execPostgres(m_db.driver(), static_cast<PGconn *>(driverHandle()), sql,
                                          boundValues(binds));
    }
    runPending({});
    QSqlQuery q(m_db);
    // Forward-only on PostgreSQL fetches row by row and leaves the rest pending on the connection,
    // which the next statement (ours through libpq included) would trip over.
    q.setForwardOnly(m_target.backend == Backend::SQLite);
    bool ok = false;
    if (binds.isEmpty()) {
        ok = q.exec(sql);
    } else if (q.prepare(sql)) {
        for (const QVariant &value : binds) {
            // A null QString is an empty text here (the drivers would bind it as NULL); NULL is
            // bound with an invalid QVariant.
            if (value.typeId() == QMetaType::QString && value.toString().isNull()) {
                q.addBindValue(QString(u""_s));
            } else {
                q.addBindValue(value);
            }
        }
        ok = q.exec();
    }
    if (!ok) {
        throw DbError(u"%1: %2"_s.arg(sql.left(300), q.lastError().text()), sqlState(m_target.backend, q.lastError()));
    }
    return q;
}

void Transaction::execLater(const QString &sql, const QVariantList &binds)
{
    if (m_target.backend == Backend::SQLite || m_access == Access::SingleRead || !cacheable(sql)) {
        exec(sql, binds);
        return;
    }
    throwIfPastDeadline(sql);
    m_pending << PendingStatement{sql, boundValues(binds)};
}

std::shared_ptr<QSqlQuery> Transaction::execKept(const QString &sql, const QVariantList &binds)
{
    if (m_target.backend == Backend::SQLite || m_access == Access::SingleRead || !cacheable(sql)) {
        return SqlRunner::execKept(sql, binds);
    }
    throwIfPastDeadline(sql);
    m_pending << PendingStatement{sql, boundValues(binds)};
    auto rows = std::make_shared<QSqlQuery>(m_db);
    m_kept << std::pair{m_pending.size() - 1, rows};
    return rows;
}

QList<QSqlQuery> Transaction::execTogether(const QList<PendingStatement> &statements)
{
    if (m_target.backend == Backend::SQLite || m_access == Access::SingleRead) {
        return SqlRunner::execTogether(statements);
    }
    QList<PendingStatement> bound;
    for (const PendingStatement &s : statements) {
        throwIfPastDeadline(s.sql);
        if (!cacheable(s.sql)) {
            return SqlRunner::execTogether(statements);
        }
        bound << PendingStatement{s.sql, boundValues(s.binds)};
    }
    return runPending(bound);
}

void Transaction::createTable(const Table &table)
{
    for (const QString &statement : createTableSql(backend(), table)) {
        exec(statement);
    }
    for (const Index &index : table.indexes) {
        createIndex(table.name, index);
    }
    if (backend() == Backend::PostgreSQL && !table.secret && !m_target.sqlRole.isEmpty()) {
        // Readable at once; the writes of the rules follow with applySqlTextGrants after the migrations.
        exec(u"GRANT SELECT ON %1 TO %2"_s.arg(table.name, quotedIdentifier(sqlReadRole(m_target.sqlRole))));
    }
    recordTable(*this, table);
}

void Transaction::addColumn(const QString &table, const Column &column)
{
    exec(addColumnSql(backend(), table, column));
    recordColumn(*this, table, column, isRecordedSecret(*this, table));
}

void Transaction::createIndex(const QString &table, const Index &index)
{
    exec(createIndexSql(table, index));
}

} // namespace db
