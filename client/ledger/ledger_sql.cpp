#include "ledger/ledger_sql.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace ledger {

QString debt(const LedgerSide &side)
{
    return u"(r.%1_je - r.%2_je - r.YH_je - r.yfk_je)"_s.arg(side.due, side.paid);
}

QString owedPart(const LedgerSide &side)
{
    return u"CASE WHEN %1 > 0 THEN %1 ELSE 0 END"_s.arg(debt(side));
}

QString aheadPart(const LedgerSide &side)
{
    return u"CASE WHEN %1 < 0 THEN -%1 ELSE 0 END"_s.arg(debt(side));
}

QString inDates(const QString &column, const QString &from, const QString &to)
{
    return u" AND substr(%1, 1, 10) BETWEEN %2 AND %3"_s.arg(column, sql::quoted(from), sql::quoted(to));
}

QString equalTo(const QString &column, const QString &value)
{
    return value.isEmpty() ? QString() : u" AND %1 = %2"_s.arg(column, sql::quoted(value));
}

QString headerColumns(const LedgerSide &side)
{
    return u"r.id, r.Date_Time, r.%1, r.%2, r.W_Name, r.InvoiceNO, r.sm, r.%3_je, r.%4_je, r.YH_je, r.yfk_je, "
           "%5 AS qk, %6 AS yf, r.Personnel_Name, r.Settlement, r.bz, r.Dj_zt"_s.arg(
               side.partyId, side.partyName, side.due, side.paid, owedPart(side), aheadPart(side));
}

// The headers are summed per party, name (and `grouped`) and the sign of their debt first, and the
// sums split into debts and payments ahead from those groups: per header PostgreSQL evaluated the
// debt's numeric arithmetic eight times over, most of the statement's time. The sign is the
// debt's (due − paid − deduction compared with the prepayment is the same test on both backends'
// numbers). Whether the party is on the list is asked once per group, after the sums, instead of
// once per header.
QString summarySql(const LedgerSide &side, const QString &grouped, const QString &fromWhere,
                   const QString &listConditions)
{
    const auto keyOf = [&](const QString &alias) {
        return u"%1.%2, %1.%3"_s.arg(alias, side.partyId, side.partyName) +
               (grouped.isEmpty() ? QString() : u", "_s + alias + u'.' + grouped);
    };
    const QString rest = u"r.%1_je - r.%2_je - r.YH_je"_s.arg(side.due, side.paid);
    const QString sign = u"CASE WHEN %1 > r.yfk_je THEN 1 WHEN %1 < r.yfk_je THEN -1 ELSE 0 END"_s.arg(rest);
    const QString groups =
        u"SELECT %1, %2 AS debt_sign, SUM(r.%3_je) AS %3, SUM(r.%4_je) AS %4, SUM(r.YH_je) AS YH, "
        "SUM(r.yfk_je) AS yfk FROM %5 GROUP BY %1, %2"_s.arg(keyOf(u"r"_s), sign, side.due, side.paid, fromWhere);
    const QString key = keyOf(u"g"_s);
    const QString left = u"g.%1 - g.%2 - g.YH - g.yfk"_s.arg(side.due, side.paid);
    return u"SELECT %1, SUM(g.%2) AS %2, SUM(g.%3) AS %3, SUM(g.YH) AS YH, SUM(g.yfk) AS yfk, "
           "SUM(CASE WHEN g.debt_sign > 0 THEN %4 ELSE 0 END) AS qk, "
           "SUM(CASE WHEN g.debt_sign < 0 THEN -(%4) ELSE 0 END) AS t_yf, "
           "SUM(g.%2 - g.%3 - g.YH) AS je FROM (%5) g JOIN %6 k ON k.%7 = g.%7%8 GROUP BY %1"_s.arg(
               key, side.due, side.paid, left, groups, side.parties, side.partyId, listConditions);
}

QString partyHeadersSql(const LedgerSide &side, const QString &columns, const QString &partyId,
                        const QString &conditions)
{
    return u"SELECT %1 FROM %2 r WHERE r.%3 = %4%5 ORDER BY r.Date_Time DESC"_s.arg(columns, side.headers, side.partyId,
                                                                                    sql::quoted(partyId), conditions);
}

QString paymentsOfBillSql(const LedgerSide &side, const QString &billId)
{
    return u"SELECT * FROM %1 WHERE FkTo_ID = %2 ORDER BY Date_Time"_s.arg(side.payments, sql::quoted(billId));
}

QString detailHeading(const QString &partyName, bool allTime, const QString &from, const QString &to)
{
    return partyName + (allTime ? u"  查询时间：所有时间"_s : u"  查询时间："_s + from + u"至"_s + to);
}

} // namespace ledger
