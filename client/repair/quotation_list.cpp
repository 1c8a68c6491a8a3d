/*
 * Builds the SQL text that lists saved quotations, together with the state names used by both the
 * list and its filter. The query collapses the line rows of a quotation into one, after conditions
 * on date, customer, handler and state have picked the rows. Typed values pass through the quoting
 * helpers before they enter the text.
 */
#include "repair/quotation_list.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace repair {

namespace {

// The position is the XS_ZT value, so the order must not change: index 3 is the settled state, as
// in settledQuotation.
const QStringList stateTexts = {u"新开的单据"_s, u"派过工的单据"_s, u"领过料的单据"_s, u"结算过的单据"_s};

} // namespace

// The extra first entry shifts the states by one: entry 0 stands for state -1 and entry 4 for
// state 3.
QStringList quotationStateEntries()
{
    return QStringList{u"所有单据"_s} + stateTexts;
}

QString quotationListSql(const QuotationFilter &filter)
{
    QString stateText = u"CASE MAX(q.XS_ZT)"_s;
    for (int i = 0; i < stateTexts.size(); ++i) {
        stateText += u" WHEN %1 THEN %2"_s.arg(i).arg(sql::quoted(stateTexts[i]));
    }
    stateText += u" ELSE '' END AS sm"_s;
    // MAX picks the one repeated header value; SUM would count it per line, turning PJ_je 100 on
    // three lines into 300. The date is cut to ten characters so that bills made during the last
    // day still fall within the range.
    QString sql = u"SELECT q.id, MAX(q.Date_Time) AS Date_Time, MAX(q.C_ID) AS C_ID, MAX(q.C_Name) AS C_Name, "
                  "MAX(q.CarNO) AS CarNO, MAX(q.C_Type) AS C_Type, MAX(q.Fault) AS Fault, "
                  "MAX(q.Personnel_Name) AS Personnel_Name, MAX(q.PJ_je) AS PJ_je, MAX(q.WX_je) AS WX_je, "
                  "MAX(q.Other_je) AS Other_je, MAX(q.PJ_je) + MAX(q.WX_je) + MAX(q.Other_je) AS zje, "
                  "MAX(q.C_Linkman) AS C_Linkman, MAX(q.C_Tel) AS C_Tel, MAX(q.KhHyZt) AS KhHyZt, MAX(q.wxlb) AS wxlb, "
                  "MAX(q.Begin_Date_Time) AS Begin_Date_Time, MAX(q.End_Date_Time) AS End_Date_Time, MAX(q.yl) AS yl, "
                  "MAX(q.lcs) AS lcs, MAX(q.sxr_Tel) AS sxr_Tel, MAX(q.gzms) AS gzms, MAX(q.fdjh) AS fdjh, "
                  "MAX(q.cjh) AS cjh, MAX(q.XS_ZT) AS XS_ZT, "_s +
                  stateText + u" FROM Quotations q WHERE substr(q.Date_Time, 1, 10) BETWEEN "_s +
                  sql::quoted(filter.from) + u" AND "_s + sql::quoted(filter.to);
    const QString customer = filter.customer.trimmed();
    if (!customer.isEmpty()) {
        QStringList terms;
        for (const QString column : {u"q.C_ID"_s, u"q.C_Name"_s, u"q.CarNO"_s}) {
            terms << column + u" LIKE "_s + sql::likeContains(customer) + QString::fromLatin1(sql::likeEscape);
        }
        sql += u" AND ("_s + terms.join(u" OR "_s) + u")"_s;
    }
    if (!filter.handler.isEmpty()) {
        sql += u" AND q.Personnel_Name = "_s + sql::quoted(filter.handler);
    }
    // A chosen state wins over openOnly, so state 3 lists settled quotations even when openOnly is
    // set.
    if (filter.state >= 0) {
        sql += u" AND q.XS_ZT = "_s + sql::number(qint64(filter.state));
    } else if (filter.openOnly) {
        sql += u" AND q.XS_ZT < "_s + sql::number(qint64(settledQuotation));
    }
    // The id breaks ties between quotations with the same time, which keeps the order stable.
    return sql + u" GROUP BY q.id ORDER BY MAX(q.Date_Time) DESC, q.id DESC"_s;
}

QString deleteQueriedQuestion(int count)
{
    return u"是否要删除当前查询到的%1条估价单?"_s.arg(count);
}

} // namespace repair
