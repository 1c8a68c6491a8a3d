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

QString summarySql(const LedgerSide &side, const QString &grouped, const QString &fromWhere, const QString &having)
{
    const QString key = u"r.%1, r.%2%3"_s.arg(side.partyId, side.partyName, grouped);
    return u"SELECT %1, SUM(r.%2_je) AS %2, SUM(r.%3_je) AS %3, SUM(r.YH_je) AS YH, SUM(r.yfk_je) AS yfk, "
           "SUM(%4) AS qk, SUM(%5) AS t_yf, SUM(%4 - (%5 - r.yfk_je)) AS je FROM %6 GROUP BY %1%7"_s.arg(
               key, side.due, side.paid, owedPart(side), aheadPart(side), fromWhere,
               having.isEmpty() ? QString() : u" HAVING "_s + having);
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
