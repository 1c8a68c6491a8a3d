#include "account_book.h"

#include "errors.h"
#include "stored_values.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace posting {

namespace {

// Shifts dqje of the rows of `account` from sequence `firstSeq` on, in every money table, and the
// balance; returns false for an unknown account.
bool shiftFrom(db::SqlRunner &tx, const QString &account, qint64 firstSeq, Currency change)
{
    QSqlQuery q = tx.exec(u"UPDATE Settlement SET dqje = dqje + ? WHERE Settlement = ? RETURNING Last_Seq"_s,
                          {bound(change), account});
    if (!q.next()) {
        return false;
    }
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
    static const QList<MoneyRowTable> tables{
        {u"PJ_CK"_s, u"id"_s, u"Settlement"_s, u"ss"_s},
        {u"PJ_RK"_s, u"id"_s, u"Settlement"_s, u"-sf"_s},
        {u"Xj_Yh_jl"_s, u"T_ID"_s, u"mc"_s, u"je"_s},
        {u"Fy_Sr_jl"_s, u"id"_s, u"Settlement"_s, u"CASE WHEN zt = 1 THEN je ELSE -je END"_s},
    };
    return tables;
}

AccountEntry bookOnAccount(db::SqlRunner &tx, const QString &account, Currency change)
{
    QSqlQuery q = tx.exec(u"UPDATE Settlement SET dqje = dqje + ?, Last_Seq = Last_Seq + 1 WHERE Settlement = ? "
                          "RETURNING dqje, Last_Seq"_s,
                          {bound(change), account});
    if (!q.next()) {
        throw Refusal(u"付款方式[%1]不存在！"_s.arg(account));
    }
    return {storedMoney(q.value(0)), q.value(1).toLongLong()};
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
        shiftFrom(tx, account, seq + 1, -effect);
    }
}

void restateMoneyRow(db::SqlRunner &tx, const QString &table, const QVariant &rowId, const StoredEntry &before,
                     const QString &account, Currency effect)
{
    if (before.account.compare(account, Qt::CaseInsensitive) == 0) {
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
    std::sort(accounts.begin(), accounts.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString &account : accounts) {
        tx.exec(u"SELECT 1 FROM Settlement WHERE Settlement = ? FOR UPDATE"_s, {account});
    }
}

} // namespace posting
