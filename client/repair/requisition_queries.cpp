/*
 * Builds the SQL text for the requisition list and for one requisition's catalogue parts, and
 * checks a new price and rate. The list query starts from the date range and appends a condition
 * for each filter that is set, then groups the line rows by id.
 */
#include "repair/requisition_queries.h"

#include <QStringList>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace repair {

QString requisitionsSql(const RequisitionFilter &filter)
{
    // Grouping needs an aggregate for the header columns, and MAX() returns the value repeated on
    // the rows. The status text follows Jszt: 0 gives the unsettled wording, anything else the
    // settled one.
    QString sql = u"SELECT l.id, MAX(l.Date_Time) AS Date_Time, MAX(l.DW_ID) AS DW_ID, MAX(l.DW_Name) AS DW_Name, "
                  "MAX(l.Car_NO) AS Car_NO, MAX(l.CType) AS CType, MAX(l.Personnel_Name) AS Personnel_Name, "
                  "MAX(l.pj_je) AS pj_je, MAX(l.fdjh) AS fdjh, MAX(l.cjh) AS cjh, MAX(l.lld_jrrq) AS lld_jrrq, "
                  "MAX(l.KhHyZt) AS KhHyZt, MAX(l.Jszt) AS Jszt, CASE WHEN MAX(l.Jszt) = 0 THEN "_s +
                  sql::quoted(QString::fromUtf16(unsettledRequisitions)) + u" ELSE "_s +
                  sql::quoted(QString::fromUtf16(settledRequisitions)) +
                  u" END AS zt FROM lld l WHERE substr(l.Date_Time, 1, 10) BETWEEN "_s + sql::quoted(filter.from) +
                  u" AND "_s + sql::quoted(filter.to);
    if (!filter.handler.isEmpty()) {
        sql += u" AND l.Personnel_Name = "_s + sql::quoted(filter.handler);
    }
    // 0 is a real filter value (unsettled), so only a negative number switches the condition off.
    if (filter.settled >= 0) {
        sql += u" AND l.Jszt = "_s + sql::number(qint64(filter.settled));
    }
    if (!filter.counterparty.isEmpty()) {
        QStringList terms;
        for (const QString &column : {u"l.DW_ID"_s, u"l.DW_Name"_s, u"l.Car_NO"_s}) {
            terms << column + u" LIKE "_s + sql::likeContains(filter.counterparty) +
                         QString::fromLatin1(sql::likeEscape);
        }
        sql += u" AND ("_s + terms.join(u" OR "_s) + u")"_s;
    }
    return sql + u" GROUP BY l.id ORDER BY MAX(l.Date_Time) DESC, l.id DESC"_s;
}

QString requisitionLinesSql(const QString &id)
{
    // A line with dj 20, sl -3 and dzl 0.5 shows sl 3 and zje 30.
    return u"SELECT l.Auto_ID, l.P_ID, p.P_Name, p.P_Type, p.P_Unit AS T_P_Unit, p.P_Brand, p.P_Tm AS T_P_Tm, "
           "l.dj, l.dzl, ABS(l.sl) AS sl, ABS(l.dj * l.sl * l.dzl) AS zje, l.bz, l.w_name FROM lld l "
           "JOIN PartBasic p ON p.P_ID = l.P_ID WHERE l.id = "_s +
           sql::quoted(id) + u" AND COALESCE(l.TempSpxx_Kc_SP, 0) <> 1 ORDER BY l.Auto_ID"_s;
}

QString linePriceRefusal(double price, double rate)
{
    if (price < 0) {
        return u"单价不能为负数！"_s;
    }
    // Both limits are allowed: 0.85 passes, while 85 typed as a percentage is refused. The price
    // is checked first, so only one message comes back.
    if (rate < 0 || rate > 1) {
        return u"折扣率必须在0到1之间！"_s;
    }
    return {};
}

} // namespace repair
