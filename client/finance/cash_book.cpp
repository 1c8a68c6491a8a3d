#include "finance/cash_book.h"

#include "finance/keyed_rows.h"

#include <QStringList>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace finance {

namespace {

// A source of movements: its account column, signed amount, date, entry date, handler,
// explanation, remark, entry id and the condition that picks its rows.
struct MovementSource
{
    QString table, account, amount, date, enteredAt, handler, explanation, remark, entryId, condition;
};

const QList<MovementSource> &movementSources()
{
    static const QList<MovementSource> sources{
        {u"PJ_RK"_s,
         u"Settlement"_s,
         u"-sf"_s,
         u"Date_Time"_s,
         u"rk_jrrq"_s,
         u"Personnel_Name"_s,
         u"sm"_s,
         u"bz"_s,
         u"''"_s,
         {}},
        {u"PJ_CK"_s,
         u"Settlement"_s,
         u"ss"_s,
         u"Date_Time"_s,
         u"ck_jrrq"_s,
         u"Personnel_Name"_s,
         u"sm"_s,
         u"bz"_s,
         u"''"_s,
         {}},
        {u"Xj_Yh_jl"_s, u"mc"_s, u"je"_s, u"rq"_s, u"jrrq"_s, u"Personnel_Name"_s, u"sm"_s, u"bz"_s, u"T_ID"_s, {}},
        {u"Fy_Sr_jl"_s, u"Settlement"_s, u"-je"_s, u"rq"_s, u"jrrq"_s, u"Personnel_Name"_s, u"'费用支出'"_s, u"bz"_s,
         u"''"_s, u" AND zt = 0"_s},
        {u"Fy_Sr_jl"_s, u"Settlement"_s, u"je"_s, u"rq"_s, u"jrrq"_s, u"Personnel_Name"_s, u"'其它收入'"_s, u"bz"_s,
         u"''"_s, u" AND zt = 1"_s},
        {u"M_Money"_s,
         u"Settlement"_s,
         u"M_M_Money"_s,
         u"M_DataTime"_s,
         u"M_DataTime"_s,
         u"''"_s,
         u"'会员交费'"_s,
         u"M_M_bz"_s,
         u"''"_s,
         {}},
    };
    return sources;
}

QString day(const QDate &d)
{
    return sql::quoted(d.toString(u"yyyy-MM-dd"_s));
}

// The day after the period, so that a date column compares as a range: date < until.
QString until(const CashBookFilter &f)
{
    return day(f.to.addDays(1));
}

QString accountCondition(const CashBookFilter &f, const QString &column = u"Settlement"_s)
{
    return f.account.isEmpty() ? QString() : u" WHERE %1 = %2"_s.arg(column, sql::quoted(f.account));
}

} // namespace

QString cashSummarySql(const CashBookFilter &f)
{
    QStringList parts{u"SELECT Settlement, S_Money AS qc, 0.0 AS fs FROM Settlement"_s};
    for (const MovementSource &s : movementSources()) {
        parts << u"SELECT %1 AS Settlement, CASE WHEN %3 < %5 THEN %2 ELSE 0.0 END, CASE WHEN %3 >= %5 THEN %2 ELSE "
                 u"0.0 END "
                 "FROM %4 WHERE %3 < %6 AND %1 <> ''%7"_s.arg(s.account, s.amount, s.date, s.table, day(f.from),
                                                              until(f), s.condition);
    }
    return u"SELECT Settlement, SUM(qc) AS qcje, SUM(fs) AS je, SUM(qc) + SUM(fs) AS qmje FROM (%1) t%2 "
           "GROUP BY Settlement ORDER BY Settlement"_s.arg(parts.join(u" UNION ALL "), accountCondition(f));
}

QString cashMovementsSql(const CashBookFilter &f)
{
    // The period's movements after one opening row per account. The movements before the period
    // are summed per account on their own and carried into the running balance of the period's
    // rows, so that the rows are sorted once, for the period alone, however long the books go
    // back; carryRunningBalances() adds the rows up in that order. The account sequence breaks
    // ties of one moment, in the order the rows were posted.
    QStringList period{u"SELECT Settlement, '' AS rq, '' AS jrrq, S_Money AS zje, '' AS Personnel_Name, "
                       "'期初建账' AS sm, '' AS bz, '' AS T_ID, -1 AS seq, lower(Settlement) AS account "
                       "FROM Settlement"_s};
    QStringList earlier;
    for (const MovementSource &s : movementSources()) {
        period << u"SELECT %1, %2, %3, %4, %5, %6, %7, %8, COALESCE(Account_Seq, 0), lower(%1) FROM %9 WHERE "
                  "%2 >= %10 AND %2 < %11 AND CAST(%1 AS TEXT) <> ''"_s
                          .arg(s.account, s.date, s.enteredAt, s.amount, s.handler, s.explanation, s.remark, s.entryId,
                               s.table)
                          .arg(day(f.from), until(f)) +
                      s.condition;
        // A negated amount is summed and then negated: the same sum.
        const bool negated = s.amount.startsWith(u'-');
        earlier
            << u"SELECT CAST(%1 AS TEXT) AS Settlement, %2SUM(%3) AS zje FROM %4 WHERE %5 < %6 AND CAST(%1 AS TEXT) "
               "<> ''%7 GROUP BY CAST(%1 AS TEXT)"_s.arg(s.account, negated ? u"-"_s : QString(),
                                                         negated ? s.amount.mid(1) : s.amount, s.table, s.date,
                                                         day(f.from), s.condition);
    }
    // An account is told from none on its plain text, which is the same test without case: on
    // PostgreSQL the case-blind column lowered both sides for every row read.
    // The account is matched and sorted as its lower case text, lowered once per row: the accounts
    // and the order of the case-blind column, where PostgreSQL's citext lowered both sides of every
    // comparison of the sort again and made most of the query's time.
    // The earlier movements are summed per source and account as written, a hash of plain text,
    // and only those few sums are lowered and added up per account: lowering every earlier row took
    // most of the time of a month's book late in the year.
    const QString carried =
        u"SELECT lower(Settlement) AS account, SUM(zje) AS je FROM (%1) u%2 GROUP BY lower(Settlement)"_s.arg(
            earlier.join(u" UNION ALL "),
            f.account.isEmpty() ? QString() : u" WHERE lower(Settlement) = lower(%1)"_s.arg(sql::quoted(f.account)));
    // dqje rounds as the balance it becomes did: a Float on SQLite, an exact decimal on PostgreSQL.
    return u"SELECT t.Settlement, rq, jrrq, zje, Personnel_Name, sm, bz, T_ID, ROUND(CASE WHEN seq < 0 THEN 0 ELSE "
           "COALESCE(e.je, 0) END, 4) AS dqje, t.account FROM (%1) t LEFT JOIN (%2) e ON e.account = t.account%3 "
           "ORDER BY rq, jrrq, t.account, seq"_s.arg(period.join(u" UNION ALL "), carried,
                                                     accountCondition(f, u"t.Settlement"_s));
}

void carryRunningBalances(DataPacket &movements)
{
    const int amount = movements.fieldIndex(u"zje");
    const int balance = movements.fieldIndex(u"dqje");
    const int account = movements.fieldIndex(u"account");
    if (amount < 0 || balance < 0 || account < 0) {
        throw PacketError(u"现金银行明细缺少 zje、dqje 或 account 列"_s);
    }
    // Amounts are never NULL: every money column of the sources is NOT NULL.
    walkRowsByKey<Currency>(movements, account, [&](int row, Currency &sum) {
        sum += movements.currency(row, amount);
        movements.setCurrency(row, balance, sum + movements.currency(row, balance));
    });
}

} // namespace finance
