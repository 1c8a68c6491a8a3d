#include "batched_statements.h"

#include <QStringList>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace posting {

namespace {

// Values asked for in one statement: at most this many, and above maxExactBatch a power of two (the
// last value repeated), so that a bill of any size runs one of a few dozen statement texts, each
// prepared once.
constexpr int maxBatch = 64;

// Values asked for by one statement of their exact count: up to this many, so that a bill of common
// size asks for what it needs and no repeats (each repeat is one more comparison of every row a
// small table is scanned for), while a connection keeps a few dozen texts at most.
constexpr int maxExactBatch = 16;

int batchSize(qsizetype left)
{
    if (left <= maxExactBatch) {
        return int(std::max<qsizetype>(left, 1));
    }
    int size = 1;
    while (size < left && size < maxBatch) {
        size *= 2;
    }
    return size;
}

// `term` `count` times, joined by `separator`.
QString repeatedTerm(const QString &term, const QString &separator, int count)
{
    QStringList terms;
    for (int i = 0; i < count; ++i) {
        terms << term;
    }
    return terms.join(separator);
}

} // namespace

QList<db::PendingStatement> batchedStatements(const QString &sql, const QString &term, const QString &separator,
                                              const QList<QVariantList> &values)
{
    QList<db::PendingStatement> statements;
    for (qsizetype at = 0; at < values.size();) {
        const int size = batchSize(values.size() - at);
        QVariantList binds;
        for (int i = 0; i < size; ++i) {
            binds << values[std::min(at + i, values.size() - 1)];
        }
        statements << db::PendingStatement{sql.arg(repeatedTerm(term, separator, size)), binds};
        at += size;
    }
    return statements;
}

QList<db::PendingStatement> exactBatchStatements(const QString &sql, const QString &term,
                                                 const QList<QVariantList> &values)
{
    QList<db::PendingStatement> statements;
    for (qsizetype at = 0; at < values.size();) {
        const qsizetype left = values.size() - at;
        int size = left <= maxExactBatch ? int(left) : maxBatch;
        while (size > left) {
            size /= 2;
        }
        QVariantList binds;
        for (qsizetype i = at; i < at + size; ++i) {
            binds << values[i];
        }
        statements << db::PendingStatement{sql.arg(repeatedTerm(term, u", "_s, size)), binds};
        at += size;
    }
    return statements;
}

CaseBlindIn caseBlindIn(db::Backend backend, const QString &column)
{
    if (backend == db::Backend::PostgreSQL) {
        return {u"%1 IN (SELECT CAST(v.k AS citext) FROM (VALUES %2) v(k))"_s.arg(column, u"%1"_s), u"(?)"_s};
    }
    return {u"%1 IN (%2)"_s.arg(column, u"%1"_s), u"?"_s};
}

} // namespace posting
