// The database layer's interface as migrations, seeds and methods see it: SQL with bound values
// inside a transaction, on one backend. The backends, connection handling and transactions live
// in database.cpp and its neighbours.
#pragma once

#include "schema.h"

#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <memory>
#include <span>

namespace db {

enum class Backend { SQLite, PostgreSQL };

// A database statement failed; the text names the statement's purpose and the driver's message.
class DbError
{
public:
    explicit DbError(QString text, QString sqlState = {}) : m_text(std::move(text)), m_sqlState(std::move(sqlState)) {}
    const QString &text() const { return m_text; }
    // PostgreSQL's five-character error code, when the server gave one.
    const QString &sqlState() const { return m_sqlState; }
    // A deadlock or serialization failure (40P01, 40001): the database rolled the whole transaction
    // back, and running it again from the start may well succeed.
    bool transactionMayBeRetried() const { return m_sqlState == u"40P01" || m_sqlState == u"40001"; }
    // The database took no write: its disk is full (53100) or it is read-only (25006).
    bool storageRefusedWrite() const { return m_sqlState == u"53100" || m_sqlState == u"25006"; }

private:
    QString m_text;
    QString m_sqlState;
};

// The SQLSTATE PostgreSQL gives for what an SQLite result code says, for the codes the server
// tells apart: SQLITE_FULL is 53100 (disk full), SQLITE_READONLY 25006; empty for the others.
QString sqliteSqlState(int resultCode);

// Runs statements inside the current transaction. Values are always bound (placeholders "?"),
// never spliced into the text; a null QString is bound as '' (absent text is empty, not NULL, in
// every table), NULL as an invalid QVariant. Throws DbError on failure.
// A statement and its values, as SqlRunner::exec takes them.
struct PendingStatement
{
    QString sql;
    QVariantList binds;
};

class SqlRunner
{
public:
    virtual ~SqlRunner() = default;
    virtual Backend backend() const = 0;
    virtual QSqlQuery exec(const QString &sql, const QVariantList &binds = {}) = 0;
    // A write whose rows nobody reads. It runs in its place among the statements, but may wait and
    // reach the database together with the next exec or the commit; its failure is thrown there.
    virtual void execLater(const QString &sql, const QVariantList &binds = {}) { exec(sql, binds); }
    // Runs `statements` one after another and returns the rows of each. Where the database is a
    // round trip away, they go in one, with whatever execLater left waiting; so none of them may
    // depend on what another one returns.
    virtual QList<QSqlQuery> execTogether(const QList<PendingStatement> &statements);
    // A write like execLater whose rows are read once the transaction has committed: the query is
    // filled in when the statement has reached the database.
    virtual std::shared_ptr<QSqlQuery> execKept(const QString &sql, const QVariantList &binds = {})
    {
        return std::make_shared<QSqlQuery>(exec(sql, binds));
    }
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &binds = {});
};

// What a migration step may do: create tables from definitions and change them, all rendered for
// the backend by the layer.
class Migrator : public SqlRunner
{
public:
    virtual void createTable(const Table &table) = 0;
    virtual void addColumn(const QString &table, const Column &column) = 0;
    virtual void createIndex(const QString &table, const Index &index) = 0;
};

struct Migration
{
    int version; // 1, 2, 3 ... without gaps
    const char *description;
    void (*apply)(Migrator &migrator);
};

} // namespace db
