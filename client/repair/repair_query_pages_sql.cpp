#include "repair/repair_query_pages_sql.h"

#include "repair/repair_query_sql.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace repair {

namespace {

QString dayLiteral(const QDate &day)
{
    return sql::quoted(day.toString(u"yyyy-MM-dd"_s));
}

QString dayRange(const QString &column, const QDate &from, const QDate &to)
{
    return u"substr(%1, 1, 10) BETWEEN %2 AND %3"_s.arg(column, dayLiteral(from), dayLiteral(to));
}

// The service lines joined with their commission rows and with the number of commission rows each
// line has, by which the line's quantity and amount are shared out.
const QString creditedLines = u"StockChange a JOIN Items_Ygtc y ON a.tc_id = y.tc_id AND a.id = y.djid "
                              "JOIN (SELECT djid, tc_id, COUNT(*) AS staff FROM Items_Ygtc GROUP BY djid, tc_id) n "
                              "ON n.tc_id = a.tc_id AND n.djid = a.id"_s;

} // namespace

QString staffSummarySql(const StaffResultFilter &filter)
{
    // Each pair of line and commission row counts its line's pairs in a window over the line's
    // integer key, rather than joining a grouped copy of the commission rows back: PostgreSQL takes
    // the two key columns of such a join as independent, expects a handful of pairs, and probes the
    // ledger by bill number once per commission row. The staff filter stays outside the window, so
    // that a line still counts every mechanic on it.
    const QString pairs =
        u"SELECT y.ygmc, y.tcje, a.sl, a.dj * a.sl * a.dzl AS je, a.Auto_ID AS line, "
        "COUNT(*) OVER (PARTITION BY a.Auto_ID) AS staff FROM StockChange a JOIN Items_Ygtc y "
        "ON a.tc_id = y.tc_id AND a.id = y.djid WHERE %1"_s.arg(dayRange(u"a.Date_Time"_s, filter.from, filter.to));
    // The pairs are summed by the name as spelled, then the few sums by the lowered name: expecting
    // that handful of pairs, PostgreSQL sorts them all for the grouping, and sorting on the
    // case-blind name lowers both names of every comparison. The name shown is then read from a
    // commission row of the staff member (that of their first line), so that it keeps its column's
    // type and width.
    QString spelled = u"SELECT CAST(t.ygmc AS TEXT) AS ygmc, SUM(t.tcje) AS tcje, SUM(t.sl / t.staff) AS cs, "
                      "SUM(t.je / t.staff) AS zje, MIN(t.line) AS line FROM ("_s +
                      pairs + u") t"_s;
    if (!filter.staff.isEmpty()) {
        spelled += u" WHERE t.ygmc = "_s + sql::quoted(filter.staff);
    }
    spelled += u" GROUP BY CAST(t.ygmc AS TEXT)"_s;
    return u"SELECT y.ygmc, MIN(g.tcje) AS tcje, MIN(g.cs) AS cs, MIN(g.zje) AS zje FROM (SELECT lower(s.ygmc) AS k, "
           "SUM(s.tcje) AS tcje, SUM(s.cs) AS cs, SUM(s.zje) AS zje, MIN(s.line) AS line FROM ("_s +
           spelled +
           u") s GROUP BY lower(s.ygmc)) g JOIN StockChange a ON a.Auto_ID = g.line JOIN Items_Ygtc y "
           "ON y.djid = a.id AND y.tc_id = a.tc_id AND lower(CAST(y.ygmc AS TEXT)) = g.k "
           "GROUP BY y.ygmc ORDER BY y.ygmc"_s;
}

QString staffCommissionLinesSql(const QDate &from, const QDate &to, const QString &staff)
{
    return u"SELECT a.id, a.zt, a.P_ID, a.dj, a.sl / n.staff AS sl, a.dj * a.sl * a.dzl / n.staff AS ze, a.Date_Time, "
           "a.dzl, y.tcje, a.U_Name, a.W_Name, a.DW_ID, a.DW_Name, a.Personnel_Name, a.Personnel_Name_wx, "
           "a.Settlement, a.wx_zt, h.CarNO, h.CType, r.R_Name, a.jrrq "
           "FROM %1 JOIN RepairBasic r ON r.R_ID = a.P_ID JOIN PJ_CK h ON a.id = h.id "
           "WHERE a.wx_zt = 1 AND %2 AND y.ygmc = %3 ORDER BY a.Date_Time DESC, a.Auto_ID"_s.arg(
               creditedLines, dayRange(u"a.Date_Time"_s, from, to), sql::quoted(staff));
}

QString workshopVehiclesSql(const WorkshopFilter &filter)
{
    QString sql = u"SELECT DISTINCT CarNO, C_Name, C_Linkman, C_Tel, wxlb, Begin_Date_Time, End_Date_Time, "
                  "Personnel_Name, XS_ZT AS xs_zt, Wxdid, CASE XS_ZT WHEN 0 THEN '等待维修' WHEN 1 THEN '正在维修' "
                  "WHEN 2 THEN '正在维修' WHEN 3 THEN '维修完成' ELSE '' END AS wxzt FROM Quotations WHERE %1"_s.arg(
                      dayRange(u"Begin_Date_Time"_s, filter.from, filter.to));
    if (!filter.plate.trimmed().isEmpty()) {
        sql += u" AND CarNO LIKE "_s + sql::likeContains(filter.plate) + QString::fromLatin1(sql::likeEscape);
    }
    switch (filter.state) {
    case WorkshopState::All:
        break;
    case WorkshopState::Waiting:
        sql += u" AND XS_ZT = 0"_s;
        break;
    case WorkshopState::InWork:
        sql += u" AND XS_ZT IN (1, 2)"_s;
        break;
    case WorkshopState::Done:
        sql += u" AND XS_ZT = 3"_s;
        break;
    }
    return sql + u" ORDER BY Begin_Date_Time DESC, CarNO, Wxdid"_s;
}

QString vehicleServicesSql(int xsZt, const QString &plate, const QString &billId)
{
    const QString car = sql::quoted(plate);
    switch (xsZt) {
    case 0:
        return u"SELECT p_ID AS P_id, P_Name AS r_name, dj, dzl, sl, dj * dzl * sl AS zje, P_bz AS bz FROM Quotations "
               "WHERE XS_ZT = 0 AND CarNO = %1 AND WX_ZT = 1 ORDER BY Auto_ID"_s.arg(car);
    case 1:
    case 2:
        return u"SELECT P_ID AS P_id, P_Name AS r_name, dj, dzl, sl, dj * dzl * sl AS zje, P_bz AS bz FROM pgd "
               "WHERE CarNO = %1 ORDER BY Auto_ID"_s.arg(car);
    case 3:
        return u"SELECT a.P_ID AS P_id, r.R_Name AS r_name, a.dj, a.dzl, ABS(a.sl) AS sl, "
               "ABS(a.dj * a.sl * a.dzl) AS zje, a.bz FROM StockChange a JOIN RepairBasic r ON a.P_ID = r.R_ID "
               "WHERE a.Car_NO = %1 AND a.wx_zt = 1 AND a.id = %2 ORDER BY a.Auto_ID DESC"_s.arg(car,
                                                                                                 sql::quoted(billId));
    default:
        return {};
    }
}

QString vehiclePartsSql(int xsZt, const QString &plate, const QString &billId)
{
    const QString car = sql::quoted(plate);
    switch (xsZt) {
    case 0:
        return u"SELECT '' AS w_name, q.p_ID AS P_ID, b.P_Name, b.P_Unit AS T_P_Unit, b.P_Tm AS T_P_Tm, q.dj, q.dzl, "
               "q.sl, q.dj * q.dzl * q.sl AS zje, q.P_bz AS bz, b.P_Type, b.P_Brand FROM Quotations q "
               "JOIN PartBasic b ON q.p_ID = b.P_ID WHERE q.XS_ZT = 0 AND q.CarNO = %1 AND q.WX_ZT = 0 "
               "ORDER BY q.Auto_ID"_s.arg(car);
    case 1:
    case 2:
        return u"SELECT l.w_name, l.P_ID, b.P_Name, b.P_Unit AS T_P_Unit, b.P_Tm AS T_P_Tm, l.dj, l.dzl, l.sl, "
               "l.dj * l.dzl * l.sl AS zje, l.bz, b.P_Type, b.P_Brand FROM lld l JOIN PartBasic b ON l.P_ID = b.P_ID "
               "WHERE l.Car_NO = %1 AND COALESCE(l.TempSpxx_Kc_SP, 0) <> 1 AND l.Jszt = 0 ORDER BY l.Auto_ID"_s.arg(
                   car);
    case 3:
        return partLinesUnionSql({u"StockChange.Car_NO = %1 AND StockChange.id = %2 AND StockChange.wx_zt = 0"_s.arg(
                                      car, sql::quoted(billId)),
                                  u"PartBasic.P_Unit"_s, true});
    default:
        return {};
    }
}

} // namespace repair
