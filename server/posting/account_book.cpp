/*
 * Keeps the running balances of the money accounts: Settlement holds each account's balance and
 * last sequence number, and the rows in several tables hold the balance after each of them. New
 * rows go through one update that returns both values, while changes and removals shift the later
 * rows through shiftFrom. restateAccountChains instead recomputes everything from the opening
 * amounts. All of it runs in the caller's transaction, so balance and rows change together.
 */
#include "account_book.h"

#include "errors.h"
#include "stored_values.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <case_blind.h>

using namespace Qt::Literals::StringLiterals;

namespace posting {

namespace {

// Shifts dqje of the rows of `account` from sequence `firstSeq` on, in every money table, and the
// balance; returns false for an unknown account.
bool shiftFrom(db::SqlRunner &tx, const QString &account, qint64 firstSeq, Currency change)
{
    // No returned row means no such account. Last_Seq is only read here, so a shift hands out no
    // number.
    QSqlQuery q = tx.exec(u"UPDATE Settlement SET dqje = dqje + ? WHERE Settlement = ? RETURNING Last_Seq"_s,
                          {bound(change), account});
    if (!q.next()) {
        return false;
    }
    // Nothing is newer than the change, so the row tables need no update. Removing row 7 of an
    // account whose Last_Seq is 7 asks for a shift from 8 and stops here.
    if (firstSeq > q.value(0).toLongLong()) {
        return true;
    }
    for (const MoneyRowTable &t : moneyRowTables()) {
        tx.exec(u"UPDATE %1 SET dqje = dqje + ? WHERE %2 = ? AND Account_Seq >= ?"_s.arg(t.table, t.account),
                {bound(change), account, firstSeq});
    }
    return true;
}

} // namespace

const QList<MoneyRowTable> &moneyRowTables()
{
    // The effect is inserted as SQL when the chains are restated, so its sign must agree with the
    // change booked for such a row: positive raises the balance.
    static const QList<MoneyRowTable> tables{
        {u"PJ_CK"_s, u"id"_s, u"Settlement"_s, u"ss"_s},
        {u"PJ_RK"_s, u"id"_s, u"Settlement"_s, u"-sf"_s},
        {u"Xj_Yh_jl"_s, u"T_ID"_s, u"mc"_s, u"je"_s},
        {u"Fy_Sr_jl"_s, u"id"_s, u"Settlement"_s, u"CASE WHEN zt = 1 THEN je ELSE -je END"_s},
        {u"M_Money"_s, u"id"_s, u"Settlement"_s, u"M_M_Money"_s},
        {u"Member_Account_FKJL"_s, u"id"_s, u"Settlement"_s, u"Account_Je"_s},
    };
    return tables;
}

AccountEntry bookOnAccount(db::SqlRunner &tx, const QString &account, Currency change)
{
    const db::PendingStatement booking = accountBooking(account, change);
    QSqlQuery q = tx.exec(booking.sql, booking.binds);
    return bookedEntry(q, account);
}

db::PendingStatement accountBooking(const QString &account, Currency change)
{
    return {u"UPDATE Settlement SET dqje = dqje + ?, Last_Seq = Last_Seq + 1 WHERE Settlement = ? "
            "RETURNING dqje, Last_Seq"_s,
            {bound(change), account}};
}

AccountEntry bookedEntry(QSqlQuery &booked, const QString &account)
{
    if (!booked.next()) {
        throw Refusal(u"付款方式[%1]不存在！"_s.arg(account));
    }
    // RETURNING gives the values after the update: a change of 30 on a balance of 100 with
    // Last_Seq 4 yields 130 and 5.
    return {storedMoney(booked.value(0)), booked.value(1).toLongLong()};
}

void restateAccountChains(db::SqlRunner &tx)
{
    struct Row
    {
        qint64 seq = 0;
        const MoneyRowTable *table = nullptr;
        QString account; // as the row spells it
        Currency effect;
    };
    QHash<QString, QList<Row>> rows;
    for (const MoneyRowTable &t : moneyRowTables()) {
        QSqlQuery q = tx.exec(u"SELECT %1, Account_Seq, %2 FROM %3 WHERE %1 <> '' AND Account_Seq IS NOT NULL"_s.arg(
            t.account, t.effect, t.table));
        while (q.next()) {
            const QString account = q.value(0).toString();
            // One account's rows may spell its name differently, so they are gathered under a
            // caseless key, while each keeps its own spelling for the update below.
            rows[case_blind::key(account)] << Row{q.value(1).toLongLong(), &t, account, storedMoney(q.value(2))};
        }
    }
    QSqlQuery accounts = tx.exec(u"SELECT Settlement, S_Money FROM Settlement"_s);
    QList<std::pair<QString, Currency>> balances;
    while (accounts.next()) {
        const QString account = accounts.value(0).toString();
        QList<Row> chain = rows.take(case_blind::key(account));
        // Sorted here because one account's sequence runs across several tables.
        std::sort(chain.begin(), chain.end(), [](const Row &a, const Row &b) { return a.seq < b.seq; });
        // With an opening of 100 and effects of 50 and -20, the rows get 150 and 130 and the
        // balance becomes 130. An account without rows falls back to its opening.
        Currency running = storedMoney(accounts.value(1));
        for (const Row &row : chain) {
            running += row.effect;
            tx.exec(
                u"UPDATE %1 SET dqje = ? WHERE %2 = ? AND Account_Seq = ?"_s.arg(row.table->table, row.table->account),
                {bound(running), row.account, row.seq});
        }
        balances << std::pair{account, running};
    }
    // Settlement is written only after the query reading it has run to its end.
    for (const auto &[account, balance] : balances) {
        tx.exec(u"UPDATE Settlement SET dqje = ? WHERE Settlement = ?"_s, {bound(balance), account});
    }
}

void changeOnAccount(db::SqlRunner &tx, const QString &account, qint64 seq, Currency change)
{
    if (change.isZero()) {
        return;
    }
    if (!shiftFrom(tx, account, seq, change)) {
        throw Refusal(u"付款方式[%1]不存在！"_s.arg(account));
    }
}

void removeFromAccount(db::SqlRunner &tx, const QString &account, qint64 seq, Currency effect)
{
    // A row whose account has gone since leaves nothing to shift.
    if (!effect.isZero()) {
        // Starts behind the row, whose own dqje goes with it. Last_Seq is not lowered, so the
        // sequence keeps a gap and the number is not given out again.
        shiftFrom(tx, account, seq + 1, -effect);
    }
}

void restateMoneyRow(db::SqlRunner &tx, const QString &table, const QVariant &rowId, const StoredEntry &before,
                     const QString &account, Currency effect)
{
    // A row going from 100 to 130 on the same account shifts itself, the newer rows and the
    // balance by 30.
    if (case_blind::same(before.account, account)) {
        changeOnAccount(tx, account, before.seq, effect - before.effect);
        return;
    }
    removeFromAccount(tx, before.account, before.seq, before.effect);
    const AccountEntry entry = bookOnAccount(tx, account, effect);
    tx.exec(u"UPDATE %1 SET dqje = ?, Account_Seq = ? WHERE id = ?"_s.arg(table),
            {bound(entry.balanceAfter), entry.seq, rowId});
}

void lockAccounts(db::SqlRunner &tx, QStringList accounts)
{
    if (tx.backend() != db::Backend::PostgreSQL) {
        return;
    }
    // One common order keeps two transactions that need the same accounts from each holding a lock
    // the other waits for.
    std::sort(accounts.begin(), accounts.end(),
              [](const QString &a, const QString &b) { return case_blind::compare(a, b) < 0; });
    for (const QString &account : accounts) {
        tx.exec(u"SELECT 1 FROM Settlement WHERE Settlement = ? FOR UPDATE"_s, {account});
    }
}

} // namespace posting
