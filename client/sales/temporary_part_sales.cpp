/*
 * Writes the SELECT for the temporary-part sales list from one filter, adding the search and
 * warehouse conditions to a fixed date and kind test.
 */
#include "sales/temporary_part_sales.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace sales {

QString temporaryPartSalesSql(const TemporaryPartFilter &f)
{
    // With dj 50, dzl 0.9, unit cost 30 and sl 2, cb is 60, zje is 90 and lr is (45 - 30) × 2 =
    // 30.
    QString sql = u"SELECT id, zt AS Zt, ztsm AS Ztsm, P_ID, TempSpxx_Spmc AS P_Name, dzl, dj AS Dj, sl, "
                  "cb * sl AS cb, dj * sl * dzl AS zje, (dj * dzl - cb) * sl AS lr, Date_Time, U_Name, W_Name, "
                  "DW_Name, Personnel_Name, bz FROM StockChange WHERE TempSpxx_Kc_SP = 1 AND zt IN (4, 5, 6) "
                  "AND substr(Date_Time, 1, 10) BETWEEN "_s +
                  sql::quoted(f.from) + u" AND "_s + sql::quoted(f.to);
    const QString search = f.search.trimmed();
    if (!search.isEmpty()) {
        const QString like = u" LIKE "_s + sql::likeContains(f.search) + QString::fromLatin1(sql::likeEscape);
        sql += u" AND (P_ID"_s + like + u" OR TempSpxx_Spmc"_s + like + u" OR id"_s + like + u")"_s;
    }
    // One of the two tests is always added, so listedWarehouses must name at least one warehouse
    // when none is chosen.
    if (!f.warehouse.isEmpty()) {
        sql += u" AND W_Name = "_s + sql::quoted(f.warehouse);
    } else {
        // listedWarehouses is built from quoted names (U_Public::Get_Selectck).
        sql += u" AND W_Name IN ("_s + f.listedWarehouses + u")"_s;
    }
    return sql;
}

} // namespace sales
