// One database transaction on the calling thread's connection. A method of the server runs in
// exactly one: it commits once at the end, and a transaction that is destroyed without a commit
// (an exception, a refusal) rolls back, so a refused call changes nothing.
//
// Writers on SQLite start with BEGIN IMMEDIATE: the write lock is taken at the start, so two
// concurrent saves queue up behind the busy timeout instead of failing when the second one tries
// to upgrade its read lock.
//
// On PostgreSQL every round trip counts, and a bill's locks are held for as many of them as follow
// the lock: BEGIN and the writes given to execLater wait on the connection's side and go to the
// server together with the next statement whose rows are read, or with COMMIT, in one round trip
// (a pipeline). A transaction that ran nothing commits without a word to the server.
#pragma once

#include "database_target.h"
#include "statement_cache.h"

#include <QSqlDatabase>
#include <chrono>
#include <memory>
#include <optional>

namespace db {

class StatementCache;

// Read: a read-only transaction. Write: a writer (above). SingleRead: one read statement of the
// server's own, run on its own without BEGIN and COMMIT: one statement sees one snapshot by itself,
// and a lookup then costs one round trip to PostgreSQL instead of three.
enum class Access { Read, Write, SingleRead };

class Transaction final : public Migrator
{
public:
    // Begins at once; throws DbError when the database cannot be opened or locked. With a deadline,
    // the transaction's statements stop at that time: SQLite interrupts a statement that runs past
    // it, PostgreSQL cancels one that runs longer than the time left (statement_timeout, set in the
    // same round trip as BEGIN), and a statement asked for after it fails at once. Each failure is a
    // DbError; the caller tells it apart by deadlinePassed().
    Transaction(const DatabaseTarget &target, Access access,
                std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt);
    ~Transaction() override;
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool deadlinePassed() const;

    void commit();
    void rollback();
    bool isOpen() const { return m_open; }
    Access access() const { return m_access; }
    const DatabaseTarget &target() const { return m_target; }
    // The connection, with every statement given so far already run on it.
    QSqlDatabase &connection();
    // The driver's handle, sqlite3* or PGconn*, likewise.
    void *nativeHandle();

    Backend backend() const override { return m_target.backend; }
    QSqlQuery exec(const QString &sql, const QVariantList &binds = {}) override;
    void execLater(const QString &sql, const QVariantList &binds = {}) override;
    QList<QSqlQuery> execTogether(const QList<PendingStatement> &statements) override;
    std::shared_ptr<QSqlQuery> execKept(const QString &sql, const QVariantList &binds = {}) override;
    void createTable(const Table &table) override;
    void addColumn(const QString &table, const Column &column) override;
    void createIndex(const QString &table, const Index &index) override;

private:
    void begin();
    void execControl(const QString &sql);
    void dropDeadline();
    void *driverHandle() const;
    // Runs the waiting statements (PostgreSQL) and `more` after them in one round trip; returns
    // the rows of `more`.
    QList<QSqlQuery> runPending(const QList<PendingStatement> &more);
    void throwIfPastDeadline(const QString &sql) const;

    DatabaseTarget m_target;
    Access m_access;
    QSqlDatabase m_db;
    std::shared_ptr<StatementCache> m_statements;
    bool m_open = false;
    std::optional<std::chrono::steady_clock::time_point> m_deadline;
    QList<PendingStatement> m_pending; // PostgreSQL: BEGIN and the later writes not yet sent
    bool m_begun = false;              // PostgreSQL: BEGIN has reached the server
    qsizetype m_beginStatements = 0;   // PostgreSQL: how many of m_pending begin() put there
    // PostgreSQL: the execKept statements among m_pending, by place, and where their rows go.
    QList<std::pair<qsizetype, std::shared_ptr<QSqlQuery>>> m_kept;
};

} // namespace db
