// The shared line queries of the reprints: lines of a stock-moving bill and lines of an order.
// Portable SQL for SQLite and PostgreSQL: the part master is joined from the left so that a line
// whose part record is gone still prints, and the columns a temporary part lacks are one space, cast
// where the other half of the UNION is not text.
#include "printing/U_Print.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace U_Print {

QString Get_SQL(const QString &djid)
{
    const QString number = sql::quoted(djid);
    const QString kind = djid.left(2).toUpper();
    // An exchange keeps the signs of its stock lines: returned and issued lines differ in sign.
    const bool signedLines = kind == u"HH"_s;
    // A transfer books every line twice; its receiving rows list each line once.
    const QString receivingOnly = kind == u"DB"_s ? u" and a.ztsm = '调拔入库'"_s : QString();
    const QString quantity = signedLines ? u"a.sl"_s : u"abs(a.sl)"_s;

    return u"select a.P_ID, COALESCE(b.P_Name, '') as P_Name, COALESCE(b.P_Type, '') as P_Type, "
           "COALESCE(b.P_Unit, a.T_P_Unit) as T_P_Unit, COALESCE(b.P_Brand, '') as P_Brand, a.T_P_Tm, a.dj, "_s +
           quantity + u" as sl, a.dzl, a.dj * a.dzl as zhj, a.dj * "_s + quantity +
           u" * a.dzl as zje, a.InvoiceNO, a.id, a.Personnel_Name, a.Date_Time, a.U_Name as u_name, a.bz, "
           "COALESCE(b.P_Address, '') as P_Address, COALESCE(c.NoteName, '') as cx, a.W_Name, "
           "COALESCE(b.P_Sycx, '') as P_Sycx, COALESCE(b.hjwz, '') as hjwz, a.Auto_ID, "
           "CAST(COALESCE(b.P_zbq, 0) AS VARCHAR(20)) as P_zbq "
           "from StockChange a left join PartBasic b on a.P_ID = b.P_ID "
           "left join Part_Class c on b.P_Specifications = c.Child_Num "
           "where a.id = "_s +
           number + u" and a.TempSpxx_Kc_SP <> 1"_s + receivingOnly +
           u" union all "
           "select a.P_ID, a.TempSpxx_Spmc as P_Name, ' ' as P_Type, ' ' as T_P_Unit, ' ' as P_Brand, a.T_P_Tm, a.dj, "
           "abs(a.sl) as sl, a.dzl, a.dj * a.dzl as zhj, a.dj * abs(a.sl) * a.dzl as zje, a.InvoiceNO, a.id, "
           "a.Personnel_Name, a.Date_Time, a.U_Name as u_name, a.bz, ' ' as P_Address, ' ' as cx, a.W_Name, "
           "' ' as P_Sycx, ' ' as hjwz, a.Auto_ID, ' ' as P_zbq "
           "from StockChange a where a.id = "_s +
           number + u" and a.TempSpxx_Kc_SP = 1"_s + receivingOnly + u" order by Auto_ID"_s;
}

QString Get_SQL_DD(const QString &djid)
{
    return u"select a.P_ID, COALESCE(b.P_Name, a.TempSpxx_Spmc) as P_Name, COALESCE(b.P_Type, '') as P_Type, "
           "COALESCE(b.P_Unit, a.T_P_Unit) as P_Unit, a.T_P_Unit, COALESCE(b.P_Brand, '') as P_Brand, a.T_P_Tm, "
           "a.dj, a.sl, a.dj * a.sl as zje, a.bz, COALESCE(b.P_Address, '') as P_Address, "
           "COALESCE(c.NoteName, '') as cx, a.W_Name, COALESCE(b.hjwz, '') as hjwz "
           "from TempSheet a left join PartBasic b on a.P_ID = b.P_ID "
           "left join Part_Class c on b.P_Specifications = c.Child_Num "
           "where a.id = "_s +
           sql::quoted(djid) + u" order by a.Auto_ID"_s;
}

} // namespace U_Print
