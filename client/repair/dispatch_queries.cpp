/*
 * Builds the query texts for loading and listing dispatches, and the field list of the dispatch
 * header packet. Table pgd holds one row per service line with the header columns repeated, so
 * header queries cut it down to one row and line queries read all rows of an id. Results are
 * renamed to the field names the receiving datasets use. The functions build text only and run
 * nothing.
 */
#include "repair/dispatch_queries.h"

#include "repair/repair_queries.h"

#include <QStringList>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace repair {

QList<FieldDef> dispatchHeaderFields()
{
    return {
        {u"Date_Time"_s, FieldType::String, 20},
        {u"Provide_id"_s, FieldType::String, 20},
        {u"Provide_Name"_s, FieldType::String, 100},
        {u"CarNO"_s, FieldType::String, 50},
        {u"bz"_s, FieldType::String, 100},
        {u"Personnel_Name"_s, FieldType::String, 50},
        {u"wxlb"_s, FieldType::String, 50},
        {u"u_id"_s, FieldType::String, 20},
        {u"U_Name"_s, FieldType::String, 50},
        {u"Quotations_ID"_s, FieldType::String, 20},
        {u"Temp_ID"_s, FieldType::String, 20},
        {u"fkfs"_s, FieldType::String, 50},
        {u"Car_Type"_s, FieldType::String, 100},
        {u"ckmc"_s, FieldType::String, 20},
        {u"Chain_ID"_s, FieldType::String, 50},
        {u"WG_Date_Time"_s, FieldType::String, 20},
        {u"Linkman"_s, FieldType::String, 50},
        {u"Tel"_s, FieldType::String, 50},
        {u"wx_je"_s, FieldType::Currency},
        {u"yl"_s, FieldType::String, 20},
        {u"lcs"_s, FieldType::Integer},
        {u"gzms"_s, FieldType::String, 200},
        {u"fdjh"_s, FieldType::String, 50},
        {u"cjh"_s, FieldType::String, 50},
        {u"old_id"_s, FieldType::String, 20},
        {u"KhHyZt"_s, FieldType::Integer},
        {u"Pgd_ID"_s, FieldType::String, 20},
    };
}

// A given id wins and the plate is then ignored. LIMIT 1 takes the row with the lowest Auto_ID,
// which is enough because the header columns repeat on each line.
QString openDispatchSql(const QString &plate, const QString &id)
{
    const QString where = id.isEmpty() ? samePlate(u"CarNO"_s, plate) : u"id = "_s + sql::quoted(id);
    return u"SELECT id, C_Type AS CarType, yl, lcs, fdjh, cjh, WG_Date_Time AS End_Date_Time, bz, CarNO, "
           "Personnel_Name, wxlb, Quotations_ID, '' AS gzms FROM pgd WHERE %1 ORDER BY Auto_ID LIMIT 1"_s.arg(where);
}

QString dispatchLinesSql(const QString &id)
{
    // The left join keeps a line whose P_ID is not in RepairBasic; its three R_ columns are then
    // null. The tc_id returned as ID is what ties a line to its commissions.
    return u"SELECT a.P_ID AS p_ID, a.P_Name AS R_name, a.dj, a.sl, a.dzl, a.P_bz AS bz, b.R_Expense, "
           "b.R_FetchMoney, b.R_BZ, a.Personnel_Name_wx AS tcyg, a.tc_id AS ID FROM pgd a "
           "LEFT JOIN RepairBasic b ON a.P_ID = b.R_ID WHERE a.id = %1 ORDER BY a.Auto_ID"_s.arg(sql::quoted(id));
}

// The subquery leaves out commissions whose tc_id no longer belongs to a line of the dispatch.
// Columns the packet needs but the table query does not supply are filled with 0 or an empty text.
QString dispatchCommissionsSql(const QString &id)
{
    return u"SELECT tc_id AS ID, ygid, ygmc, tcje, '' AS mcjm, bz, 0 AS R_Expense, 0 AS R_FetchMoney, '' AS R_BZ "
           "FROM Pgd_Items_Ygtc WHERE djid = %1 AND tc_id IN (SELECT tc_id FROM pgd WHERE id = %1)"_s.arg(
               sql::quoted(id));
}

// Uses the column names of openDispatchSql where the two overlap, but id is the quotation's here,
// and gzms carries a real value instead of an empty one.
QString dispatchQuotationSql(const QString &plate)
{
    return u"SELECT id, C_Type AS CarType, End_Date_Time, yl, lcs, gzms, fdjh, cjh, wxlb, CarNO, bz, "
           "Personnel_Name FROM Quotations WHERE XS_ZT IN (0, 1, 2) AND %1 ORDER BY Auto_ID LIMIT 1"_s.arg(
               samePlate(u"CarNO"_s, plate));
}

// Joins open and settled dispatches into one list. The state must be empty or exactly one of the
// two constants, since any other text would leave the inner select empty.
QString dispatchListSql(const DispatchFilter &f)
{
    QStringList extra;
    if (!f.handler.isEmpty()) {
        extra << u"Personnel_Name = "_s + sql::quoted(f.handler);
    }
    if (const QString s = f.search.trimmed(); !s.isEmpty()) {
        const QString like = sql::likeContains(s);
        extra << u"(C_ID LIKE %1 OR C_Name LIKE %1 OR CarNO LIKE %1)"_s.arg(like);
    }
    const QString more = extra.isEmpty() ? QString() : u" AND "_s + extra.join(u" AND "_s);
    // Cutting the time off makes the last day count in full: a dispatch at 23:59:59 on that day
    // still matches. Dates written year first compare correctly as text.
    const QString dates = u"SUBSTR(Date_Time, 1, 10) BETWEEN %1 AND %2"_s.arg(sql::quoted(f.from), sql::quoted(f.to));
    // DISTINCT folds the repeated header rows, so a dispatch with three lines is listed once. The
    // pieces go in through a single arg call because the search text may itself contain "%2",
    // which a chained call would replace.
    const QString open =
        u"SELECT DISTINCT id, Date_Time, WG_Date_Time, C_ID, C_Name, CarNO, C_Type, Personnel_Name, WX_je, fdjh, "
        "cjh, pgd_jrrq, KhHyZt, %1 AS zt FROM pgd WHERE %2%3"_s.arg(sql::quoted(QString::fromUtf16(openDispatchState)),
                                                                    dates, more);
    // UNION ALL matches columns by position, so this select must keep the same 14 columns in the
    // same order as the open one. Date_Time also stands in for WG_Date_Time.
    const QString settled =
        u"SELECT id, Date_Time, Date_Time AS WG_Date_Time, C_ID, C_Name, CarNO, CType AS C_Type, Personnel_Name, "
        "WX_je, fdjh, cjh, ck_jrrq AS pgd_jrrq, KhHyZt, %1 AS zt FROM PJ_CK WHERE id IN (SELECT id FROM StockChange "
        "WHERE zt = 6 AND wx_zt = 1) AND %2%3"_s.arg(sql::quoted(QString::fromUtf16(settledDispatchState)), dates,
                                                     more);
    QString sql = u"SELECT * FROM ("_s;
    if (f.state.isEmpty() || f.state == QStringView(openDispatchState)) {
        sql += open;
    }
    if (f.state.isEmpty()) {
        sql += u" UNION ALL "_s;
    }
    if (f.state.isEmpty() || f.state == QStringView(settledDispatchState)) {
        sql += settled;
    }
    // The id settles the order of dispatches with the same time.
    return sql + u") d ORDER BY Date_Time DESC, id DESC"_s;
}

// Reads the lines from StockChange when settled and from pgd when open, under the same column
// names. With dj 50, sl -2 and dzl 0.9 the row shows sl 2 and zje 90. An open line falls back on
// its own P_Name when RepairBasic has no match; a settled one has no name then.
QString dispatchDetailSql(const QString &id, bool settled)
{
    if (settled) {
        return u"SELECT a.P_ID, b.R_Name, a.dj, a.dzl, ABS(a.sl) AS sl, ABS(a.dj * a.sl * a.dzl) AS zje, a.bz, "
               "a.Personnel_Name_wx FROM StockChange a LEFT JOIN RepairBasic b ON a.P_ID = b.R_ID "
               "WHERE a.wx_zt = 1 AND a.id = %1 ORDER BY a.Auto_ID"_s.arg(sql::quoted(id));
    }
    return u"SELECT a.P_ID, COALESCE(b.R_Name, a.P_Name) AS R_Name, a.dj, a.dzl, ABS(a.sl) AS sl, "
           "ABS(a.dj * a.sl * a.dzl) AS zje, a.P_bz AS bz, a.Personnel_Name_wx FROM pgd a "
           "LEFT JOIN RepairBasic b ON a.P_ID = b.R_ID WHERE a.id = %1 ORDER BY a.Auto_ID"_s.arg(sql::quoted(id));
}

} // namespace repair
