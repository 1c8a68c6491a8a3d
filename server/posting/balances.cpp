/*
 * Reads and changes the balance of one customer or supplier, and tests whether an account exists.
 * tableOf picks the table and columns, and the other functions build their SQL from them.
 * moveBalance runs balanceMove and hands its rows to balanceBefore; callers that batch statements
 * use those two halves directly, with the same change in both.
 */
#include "balances.h"

#include "errors.h"
#include "stored_values.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace posting {

namespace {

struct PartyTable
{
    QString table;
    QString key;
    QString balance;
};

// Any party but Customer gets the supplier table. The names are literals placed in the SQL text,
// while ids and amounts travel as binds.
PartyTable tableOf(Party party)
{
    if (party == Party::Customer) {
        return {u"CustomerBasic"_s, u"C_ID"_s, u"C_Money"_s};
    }
    return {u"ProvideBasic"_s, u"Provide_id"_s, u"Provide_Money"_s};
}

} // namespace

std::optional<Currency> lockBalance(db::SqlRunner &tx, Party party, const QString &id)
{
    const PartyTable t = tableOf(party);
    const QString lock = tx.backend() == db::Backend::PostgreSQL ? u" FOR UPDATE"_s : QString();
    QSqlQuery q = tx.exec(u"SELECT %1 FROM %2 WHERE %3 = ?"_s.arg(t.balance, t.table, t.key) + lock, {id});
    if (!q.next()) {
        return std::nullopt;
    }
    return storedMoney(q.value(0));
}

void addToBalance(db::SqlRunner &tx, Party party, const QString &id, Currency change)
{
    const PartyTable t = tableOf(party);
    // The database adds to the stored value itself; an id without a row changes nothing and goes
    // unreported here.
    tx.exec(u"UPDATE %1 SET %2 = %2 + ? WHERE %3 = ?"_s.arg(t.table, t.balance, t.key), {bound(change), id});
}

std::optional<Currency> moveBalance(db::SqlRunner &tx, Party party, const QString &id, Currency change)
{
    const db::PendingStatement move = balanceMove(party, id, change);
    QSqlQuery q = tx.exec(move.sql, move.binds);
    return balanceBefore(q, change);
}

db::PendingStatement balanceMove(Party party, const QString &id, Currency change)
{
    const PartyTable t = tableOf(party);
    return {u"UPDATE %1 SET %2 = %2 + ? WHERE %3 = ? RETURNING %2"_s.arg(t.table, t.balance, t.key),
            {bound(change), id}};
}

std::optional<Currency> balanceBefore(QSqlQuery &moved, Currency change)
{
    if (!moved.next()) {
        return std::nullopt;
    }
    // RETURNING gives the balance after the update, so the change is taken off again: 100 moved by
    // -30 returns 70, and 70 - (-30) = 100.
    return storedMoney(moved.value(0)) - change;
}

bool accountExists(db::SqlRunner &tx, const QString &account)
{
    const db::PendingStatement count = accountCount(account);
    QSqlQuery q = tx.exec(count.sql, count.binds);
    return accountExists(q);
}

db::PendingStatement accountCount(const QString &account)
{
    return {u"SELECT COUNT(*) FROM Settlement WHERE Settlement = ?"_s, {account}};
}

bool accountExists(QSqlQuery &counted)
{
    return counted.next() && counted.value(0).toInt() > 0;
}

} // namespace posting
