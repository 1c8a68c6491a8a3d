/*
 * Prepares a return made against an earlier sale: the SQL that finds its counterparty and lines,
 * the fields of the return packet, and the amount put back on a member's card. All three amounts
 * of work are independent and keep no state.
 */
#include "sales/sales_return.h"

#include "pickers/picked_lines.h"

#include <cmath>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace sales {

QList<FieldDef> returnLineFields()
{
    return pickers::billLineFields() + QList<FieldDef>{
                                           {u"Cx"_s, FieldType::String, 50},
                                           {u"W_Name"_s, FieldType::String, 50},
                                           {u"cb"_s, FieldType::Currency},
                                       };
}

QString saleCounterpartySql(const QString &saleId)
{
    // Only bills with Dj_zt 1 match, so the number of a return finds no row.
    return u"SELECT id, C_id, KhHyZt FROM PJ_CK WHERE Dj_zt = 1 AND id = "_s + sql::quoted(saleId);
}

QString saleLinesToReturnSql(const QString &saleId)
{
    // arg fills both %1 places, so the two halves read the same bill. A NULL TempSpxx_Kc_SP counts
    // as a catalogue part. ORDER BY 1 sorts by Auto_ID across both halves.
    const QString bill = sql::quoted(saleId);
    return u"SELECT a.Auto_ID, a.P_ID, b.P_Name AS p_name, a.sl AS SL, a.dj AS DJ, a.bz, a.T_P_Unit, a.dzl, "
           u"a.dj * a.sl * a.dzl AS zje, 0 AS Kc_SP, a.T_P_Tm, b.P_Type, b.P_Brand, b.P_Address, a.W_Name AS w_name, "
           u"c.NoteName AS cx, 0.0 AS cb FROM StockChange a JOIN PartBasic b ON a.P_ID = b.P_ID "
           u"LEFT JOIN Part_Class c ON b.P_Specifications = c.Child_Num "
           u"WHERE a.id = %1 AND a.sl <> 0 AND COALESCE(a.TempSpxx_Kc_SP, 0) <> 1 "
           u"UNION ALL "
           u"SELECT a.Auto_ID, a.P_ID, a.TempSpxx_Spmc AS p_name, a.sl AS SL, a.dj AS DJ, a.bz, a.T_P_Unit, a.dzl, "
           u"a.dj * a.sl * a.dzl AS zje, 1 AS Kc_SP, a.T_P_Tm, ' ' AS P_Type, ' ' AS P_Brand, ' ' AS P_Address, "
           u"a.W_Name AS w_name, ' ' AS cx, a.cb FROM StockChange a WHERE a.id = %1 AND a.sl <> 0 "
           u"AND a.TempSpxx_Kc_SP = 1 ORDER BY 1"_s.arg(bill);
}

double cardRefund(bool memberMode, bool refundToCard, double paid)
{
    if (!memberMode || !refundToCard) {
        return 0;
    }
    // Rounds to four decimals: 12.34567 becomes 12.3457.
    return std::round(paid * 10000.0) / 10000.0;
}

} // namespace sales
