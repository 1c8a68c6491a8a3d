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

// The cash and bank rows come first and the member payments last, for the movement list's
// column types (cashMovementsSql).
const QList<MovementSource> &movementSources()
{
    static const QList<MovementSource> sources{
        {u"Xj_Yh_jl"_s, u"mc"_s, u"je"_s, u"rq"_s, u"jrrq"_s, u"Personnel_Name"_s, u"sm"_s, u"bz"_s, u"T_ID"_s, {}},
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
    // One opening row per account, the period's movements of every source, and per account one row
    // carrying what its movements before the period add up to (zje NULL, the sum in dqje), which
    // carryRunningBalances() adds to the running balance and drops. The carried row sorts right
    // after the account's opening row and before its first movement: the opening row shows the
    // opening amount alone, every later row the balance with the earlier movements. The movements
    // before the period are summed on their own, so that the rows are sorted for the period alone
    // however long the books go back. The account sequence breaks ties of one moment, in the order
    // the rows were posted.
    // Each source asks for its rows in the list's order (day, entry time, lowered account,
    // sequence), which PostgreSQL reads from an index of that order and merges with the other
    // sources, where sorting every movement of the period made most of the query's time. It merges
    // them only when every source gives a column the same type: PostgreSQL types each column from
    // the sources in turn, so the cash and bank rows, whose entry id is a column where the others
    // write '', come before the literal texts, which then take the column's type. SQLite types the
    // list's columns after the last source's, which stays the member payments.
    // The account is matched and sorted as its lower case text, lowered once per row: the accounts
    // and the order of the case-blind column, where PostgreSQL's citext lowered both sides of every
    // comparison.
    QStringList rows{u"SELECT Settlement, '' AS rq, '' AS jrrq, S_Money AS zje, '' AS Personnel_Name, "
                     "'期初建账' AS sm, '' AS bz, '' AS T_ID, 0.0 AS dqje, -1 AS seq, lower(Settlement) AS account "
                     "FROM Settlement"_s};
    QStringList earlier;
    for (const MovementSource &s : movementSources()) {
        // The source's columns are read in a subquery that sorts them, the literal texts written
        // around it: inside it they would be typed as plain text before the sources are merged.
        QStringList columns, read;
        const QString account = u"lower(CAST(%1 AS TEXT))"_s.arg(s.account);
        for (const QString &c : {s.account, s.date, s.enteredAt, s.amount, s.handler, s.explanation, s.remark,
                                 s.entryId, u"0.0"_s, u"COALESCE(Account_Seq, 0)"_s, account}) {
            if (c.startsWith(u'\'')) {
                columns << c;
            } else {
                columns << u"m.c%1"_s.arg(read.size());
                read << u"%1 AS c%2"_s.arg(c).arg(read.size());
            }
        }
        rows << u"SELECT %1 FROM (SELECT %2 FROM %3 WHERE %4 >= %5 AND %4 < %6 AND CAST(%7 AS TEXT) <> ''%8 ORDER BY "
                "%4, %9, %10, COALESCE(Account_Seq, 0)) m"_s
                    .arg(columns.join(u", "), read.join(u", "), s.table, s.date, day(f.from), until(f), s.account,
                         s.condition, s.enteredAt)
                    .arg(account);
        // A negated amount is summed and then negated: the same sum.
        const bool negated = s.amount.startsWith(u'-');
        earlier
            << u"SELECT CAST(%1 AS TEXT) AS Settlement, %2SUM(%3) AS zje FROM %4 WHERE %5 < %6 AND CAST(%1 AS TEXT) "
               "<> ''%7 GROUP BY CAST(%1 AS TEXT)"_s.arg(s.account, negated ? u"-"_s : QString(),
                                                         negated ? s.amount.mid(1) : s.amount, s.table, s.date,
                                                         day(f.from), s.condition);
    }
    // The earlier movements are summed per source and account as written, a hash of plain text,
    // and only those few sums are lowered and added up per account: lowering every earlier row took
    // most of the time of a month's book late in the year. dqje rounds as the balance it becomes
    // did: a Float on SQLite, an exact decimal on PostgreSQL. The row is not shown; it names its
    // account only in the lowered column. It follows the cash and bank rows, which type the entry id.
    rows.insert(2, u"SELECT NULL, '', '', NULL, '', '', '', '', ROUND(SUM(zje), 4), 0, lower(Settlement) FROM (%1) u "
                   "GROUP BY lower(Settlement)"_s.arg(earlier.join(u" UNION ALL ")));
    // The account is told without case as its lowered text: the test of the case-blind column.
    const QString account =
        f.account.isEmpty() ? QString() : u" WHERE account = lower(%1)"_s.arg(sql::quoted(f.account));
    return u"SELECT Settlement, rq, jrrq, zje, Personnel_Name, sm, bz, T_ID, dqje, account FROM (%1) t%2 ORDER BY rq, "
           "jrrq, account, seq"_s.arg(rows.join(u" UNION ALL "), account);
}

void carryRunningBalances(DataPacket &movements)
{
    const int amount = movements.fieldIndex(u"zje");
    const int balance = movements.fieldIndex(u"dqje");
    const int account = movements.fieldIndex(u"account");
    if (amount < 0 || balance < 0 || account < 0) {
        throw PacketError(u"现金银行明细缺少 zje、dqje 或 account 列"_s);
    }
    // Amounts are never NULL on the listed rows: every money column of the sources is NOT NULL.
    QList<int> carried;
    walkRowsByKey<Currency>(movements, account, [&](int row, Currency &sum) {
        if (movements.isNull(row, amount)) {
            sum += movements.currency(row, balance);
            carried << row;
            return;
        }
        sum += movements.currency(row, amount);
        movements.setCurrency(row, balance, sum);
    });
    for (auto row = carried.crbegin(); row != carried.crend(); ++row) {
        movements.removeRow(*row);
    }
}

} // namespace finance
