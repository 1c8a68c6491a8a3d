// The money rows of the cash and bank accounts (invariant 6 of posting.h). Each row that moves an
// account takes the account's next sequence number (Account_Seq) and stores in dqje the balance
// right after it. A stored row whose amount changes, or that is removed, shifts dqje of every newer
// row of its account and the account's balance by the same amount, so that the chain stays the
// opening plus the running sum in sequence order.
//
// LOCKING. Every routine here starts with one update of the account's Settlement row, which on
// PostgreSQL locks it until the commit; the newer rows are shifted only while that lock is held,
// so two changes of one account queue up instead of shifting each other's rows half-way.
#pragma once

#include "db/database.h"

#include <QList>
#include <currency.h>

namespace posting {

// A table of money rows (each keyed by its column id): the column that names a row to a reader,
// its account column and the SQL of a row's signed effect on the account.
struct MoneyRowTable
{
    QString table;
    QString name;
    QString account;
    QString effect;
};
// Every table whose rows move an account; later kinds of money rows add theirs here.
const QList<MoneyRowTable> &moneyRowTables();

struct AccountEntry
{
    Currency balanceAfter; // the row's dqje
    qint64 seq = 0;        // the row's Account_Seq
};

// Adds `change` to the account for a new row and hands out the row's sequence number, with one
// atomic update. Throws Refusal for an unknown account.
AccountEntry bookOnAccount(db::SqlRunner &tx, const QString &account, Currency change);
// bookOnAccount in two halves, for SqlRunner::execTogether: its statement, and the entry its rows
// give (or the refusal).
db::PendingStatement accountBooking(const QString &account, Currency change);
AccountEntry bookedEntry(QSqlQuery &booked, const QString &account);

// The stored row `seq` of `account` now moves it by `change` more than before: the row itself,
// every newer row and the balance shift by `change`. The caller updates the row's amount.
void changeOnAccount(db::SqlRunner &tx, const QString &account, qint64 seq, Currency change);

// The stored row `seq` of `account`, which moved it by `effect`, is about to be removed: every
// newer row and the balance shift back by `effect`. The caller deletes the row.
void removeFromAccount(db::SqlRunner &tx, const QString &account, qint64 seq, Currency effect);

// Where a stored row stands: its account, its sequence there and its signed effect on it.
struct StoredEntry
{
    QString account;
    qint64 seq = 0;
    Currency effect;
};

// The stored row `rowId` of `table` (a table of moneyRowTables) now moves `account` by `effect`:
// on the same account it stays in its place and the chain from it on shifts by the difference;
// on another account it leaves the old one (whose newer rows shift back) and becomes the newest
// row of the new one, with its dqje and Account_Seq written here. The caller writes the rest of
// the row, its account and amount included.
void restateMoneyRow(db::SqlRunner &tx, const QString &table, const QVariant &rowId, const StoredEntry &before,
                     const QString &account, Currency effect);

// After rows were removed wholesale (a period cleared at initialisation): every remaining row's dqje
// becomes the account's opening plus the effects up to it in sequence order, and each balance the
// newest row's.
void restateAccountChains(db::SqlRunner &tx);

// Locks the accounts on PostgreSQL, in one order (by name without case), before the stored rows
// of a change are read; unknown names are skipped.
void lockAccounts(db::SqlRunner &tx, QStringList accounts);

} // namespace posting
