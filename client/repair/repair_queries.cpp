/*
 * Turns ids, plates and search text into finished SQL text; nothing is run here. The customer and
 * member queries extend two shared SELECT texts, while the others are complete statements with the
 * values filled in. Searches use a contains match, and lookups of one vehicle go through
 * samePlate. Queries that feed the same part of the screen rename their columns alike, so a
 * quotation, a vehicle record or a temporary bill can be read by the same names. Lines are fetched
 * after their header: the quotation's id comes from openQuotationSql, and the key for
 * temporaryCommissionsSql from the ID column of temporaryServicesSql.
 */
#include "repair/repair_queries.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace repair {

namespace {

// The escape clause has to follow each single pattern, so it is joined on here rather than once at
// the end of a condition.
QString like(const QString &text)
{
    return sql::likeContains(text) + QString::fromLatin1(sql::likeEscape);
}

// The brackets keep the OR group together when a caller puts AND before it. Without them AND would
// bind tighter, and a stopped customer could be found by a match in the second column. The column
// list must not be empty, as "()" is not valid SQL.
QString anyContains(const QStringList &columns, const QString &text)
{
    QStringList parts;
    for (const QString &c : columns) {
        parts << c + u" LIKE "_s + like(text);
    }
    return u"("_s + parts.join(u" OR "_s) + u")"_s;
}

// Ends inside its WHERE clause, so users add " AND ..." and then the order. The LEFT JOIN keeps
// customers whose category is missing; those with a NULL or empty C_ID are left out.
const QString customerColumns =
    u"SELECT a.C_ID, a.C_Name, a.C_NameShort, a.C_Type, b.NoteName, a.C_Linkman, a.C_Tel, a.C_Address, a.C_ZT, "
    "a.C_Stop, a.C_Money, a.C_Birthday, a.C_BZ, a.CarNO, a.Customer_Qcje, a.PJ_zk, a.WX_zk, a.C_Personnel_Name, "
    "a.mrsj, a.C_Jf, a.C_Xyed FROM CustomerBasic a LEFT JOIN Customer_Type b ON a.C_Type = b.Child_Num "
    "WHERE a.C_Stop = 0 AND COALESCE(a.C_ID, '') <> ''"_s;

// Also ends inside WHERE. A member whose type is missing or has no rate gets 1 for dzl and Dzl_Wx,
// which means full price.
const QString memberColumns =
    u"SELECT a.M_ID, a.M_Name, a.M_CarNo, a.M_Type, a.M_Integral, a.M_Money, a.M_Consume, a.Add_RQ, a.M_Sex, "
    "a.M_Birthday, a.End_Data, a.M_Tel, a.M_Credentials, COALESCE(b.dzl, 1) AS dzl, COALESCE(b.Dzl_Wx, 1) AS Dzl_Wx "
    "FROM Member a LEFT JOIN Member_Type b ON a.M_Type = b.M_T_Name WHERE a.M_State = 0"_s;

} // namespace

// The column goes into the SQL as it stands, so it must be a name from the code, never typed text;
// only the plate is quoted. A typed " ab123 " finds a stored "AB123" but not "AB1234". A NULL
// column matches no plate.
QString samePlate(const QString &column, const QString &plate)
{
    return u"UPPER(TRIM(%1)) = UPPER(%2)"_s.arg(column, sql::quoted(plate.trimmed()));
}

QString customerSearchSql(const QString &search)
{
    QString sql = customerColumns;
    // Blank text leaves the filter out and lists all active customers. M_ID is searched although
    // it is not among the selected columns.
    if (!search.trimmed().isEmpty()) {
        sql += u" AND "_s +
               anyContains({u"a.C_ID"_s, u"a.C_Name"_s, u"a.C_NameShort"_s, u"a.CarNO"_s, u"a.C_Tel"_s, u"a.M_ID"_s},
                           search.trimmed());
    }
    return sql + u" ORDER BY a.C_ID"_s;
}

// The shared condition still applies, so a stopped customer gives no row even when the id is
// right.
QString customerByIdSql(const QString &id)
{
    return customerColumns + u" AND a.C_ID = "_s + sql::quoted(id);
}

// M_NameShort and M_U_ID are searched but not returned, so a hit may show no visible reason in the
// result.
QString memberSearchSql(const QString &search)
{
    QString sql = memberColumns;
    if (!search.trimmed().isEmpty()) {
        sql += u" AND "_s + anyContains({u"a.M_ID"_s, u"a.M_Name"_s, u"a.M_NameShort"_s, u"a.M_Tel"_s, u"a.M_CarNo"_s,
                                         u"a.M_U_ID"_s},
                                        search.trimmed());
    }
    return sql + u" ORDER BY a.M_ID"_s;
}

// Finds nothing for a member whose M_State is not 0, just as the search does.
QString memberByIdSql(const QString &id)
{
    return memberColumns + u" AND a.M_ID = "_s + sql::quoted(id);
}

// A contains match rather than samePlate, because the field may list several plates and the user
// may have typed only part of one.
QString customersByPlateSql(const QString &plate)
{
    return customerColumns + u" AND a.CarNO LIKE "_s + like(plate.trimmed()) + u" ORDER BY a.C_ID"_s;
}

QString membersByPlateSql(const QString &plate)
{
    return memberColumns + u" AND a.M_CarNo LIKE "_s + like(plate.trimmed()) + u" ORDER BY a.M_ID"_s;
}

// A plate can have several vehicle rows, so more than one owner may come back, lowest row id
// first. Rows without an owner of the wanted kind are skipped. The owner column stands in both
// places marked %1.
QString plateOwnerSql(const QString &plate, bool member)
{
    const QString owner = member ? u"M_ID"_s : u"C_ID"_s;
    return u"SELECT %1 FROM C_CarBasic WHERE %2 AND COALESCE(%1, '') <> '' ORDER BY id"_s.arg(
        owner, samePlate(u"C_CarNO"_s, plate));
}

// Quotations stores one row per line, with the header values in the row, so the row with the
// lowest Auto_ID serves as the header. Glf and Sjje are returned as 0 to give the row the same
// columns as the other header sources.
QString openQuotationSql(const QString &plate)
{
    return u"SELECT id, C_Type AS CarType, Begin_Date_Time, End_Date_Time, yl, lcs, sxr_Tel, gzms, fdjh, cjh, wxlb, "
           "CarNO, bz, Other_je, Personnel_Name, Wx_Jdy, ys AS Car_Ys, 0 AS Glf, 0 AS Sjje FROM Quotations "
           "WHERE XS_ZT = 0 AND %1 ORDER BY Auto_ID LIMIT 1"_s.arg(samePlate(u"CarNO"_s, plate));
}

// WX_ZT 0 selects parts, 1 services. XS_ZT is not tested again, so the id should come from
// openQuotationSql. Name and unit come from the part master, and the inner join drops a line whose
// part is not there; a missing class only leaves cx NULL.
QString quotationPartsSql(const QString &id, const QString &plate)
{
    return u"SELECT a.p_ID, b.P_Name AS p_name, b.P_Unit AS T_P_Unit, b.P_Type, b.P_Tm, b.P_Brand, a.dj, a.sl, "
           "a.dzl, a.P_bz AS bz, a.w_name, c.NoteName AS cx, 0 AS cb, 0 AS Kc_SP FROM Quotations a "
           "JOIN PartBasic b ON a.p_ID = b.P_ID LEFT JOIN Part_Class c ON b.P_Specifications = c.Child_Num "
           "WHERE a.WX_ZT = 0 AND a.id = %1 AND %2 ORDER BY a.Auto_ID"_s.arg(sql::quoted(id),
                                                                             samePlate(u"a.CarNO"_s, plate));
}

// tcyg is empty and no line key is returned, so staff and key have to be supplied when the line is
// added to the order.
QString quotationServicesSql(const QString &id, const QString &plate)
{
    return u"SELECT a.p_ID, b.R_Name, a.dj, a.sl, a.dzl, a.P_bz AS bz, b.R_Expense, b.R_FetchMoney, b.R_BZ, "
           "'' AS tcyg FROM Quotations a JOIN RepairBasic b ON a.p_ID = b.R_ID WHERE a.WX_ZT = 1 AND a.id = %1 "
           "AND %2 ORDER BY a.Auto_ID"_s.arg(sql::quoted(id), samePlate(u"a.CarNO"_s, plate));
}

// Returns the columns of openQuotationSql except id, with empty text or 0 for what a vehicle
// record does not hold. A column added to one of the two belongs in the other as well.
QString vehicleSql(const QString &plate)
{
    return u"SELECT CarType, c_yl AS yl, c_lcs AS lcs, Drivers_Tel AS sxr_Tel, EngineNO AS fdjh, ShelfNO AS cjh, "
           "C_CarNO AS CarNO, Car_Ys, '' AS Begin_Date_Time, '' AS End_Date_Time, '' AS bz, '' AS gzms, "
           "'' AS wxlb, '' AS Personnel_Name, '' AS Wx_Jdy, 0 AS Other_je, 0 AS Glf, 0 AS Sjje FROM C_CarBasic "
           "WHERE %1 ORDER BY id LIMIT 1"_s.arg(samePlate(u"C_CarNO"_s, plate));
}

// Takes the newest open row, where the other single-row queries here take the lowest. The
// mileage-like columns are not renamed: jclc keeps its own name instead of lcs.
QString preCheckSql(const QString &plate)
{
    return u"SELECT jclc, yl, wxlb, gzms FROM Qtjc WHERE zt = 0 AND %1 ORDER BY id DESC LIMIT 1"_s.arg(
        samePlate(u"cphm"_s, plate));
}

// Both the id and the plate must match. The bill's remark is dj_bz, since bz in TempSheet is the
// remark of a single line.
QString temporaryHeaderSql(const QString &id, const QString &plate)
{
    return u"SELECT CarNO, Begin_Date_Time, End_Date_Time, yl, lcs, wxlb, gzms, fdjh, cjh, sxr_Tel, CarType, "
           "Other_je, Personnel_Name, dj_bz, Glf, Sjje, Glf_Bl, Sjje_Bl, Wx_Jdy, Car_Ys, Settlement, Bxgs, Bxgs_Dsy, "
           "Next_by, Next_Lc, Temp_Lxr, Temp_Lxdh FROM TempSheet WHERE zt = 6 AND id = %1 AND %2 ORDER BY Auto_ID "
           "LIMIT 1"_s.arg(sql::quoted(id), samePlate(u"CarNO"_s, plate));
}

// ABS turns quantities stored as negative into positive ones: dj 50, sl -2 and dzl 0.9 give sl 2
// and ze 90. The LEFT JOIN keeps a line whose service item is gone, with a NULL name. Tc_ID is
// returned as ID, the key of its commission rows.
QString temporaryServicesSql(const QString &id, const QString &plate)
{
    return u"SELECT a.P_ID AS p_ID, b.R_Name, a.dj, ABS(a.sl) AS sl, a.dzl, ABS(a.dj * a.sl * a.dzl) AS ze, a.bz, "
           "b.R_Expense, b.R_FetchMoney, b.R_BZ, '' AS tcyg, a.Tc_ID AS ID FROM TempSheet a "
           "LEFT JOIN RepairBasic b ON a.P_ID = b.R_ID WHERE a.zt = 6 AND a.wx_zt = 1 AND a.id = %1 AND %2 "
           "ORDER BY a.Auto_ID"_s.arg(sql::quoted(id), samePlate(u"a.CarNO"_s, plate));
}

// A temporary part has no master data of its own, so its name and cost come from the bill row and
// unit, type, brand and class are empty. Other lines, including those with a NULL flag, read the
// part master and get cost 0. No total is selected, unlike in the service query.
QString temporaryPartsSql(const QString &id, const QString &plate)
{
    return u"SELECT a.P_ID AS p_ID, CASE WHEN a.TempSpxx_Kc_SP = 1 THEN a.TempSpxx_Spmc ELSE b.P_Name END AS p_name, "
           "CASE WHEN a.TempSpxx_Kc_SP = 1 THEN '' ELSE b.P_Unit END AS T_P_Unit, "
           "CASE WHEN a.TempSpxx_Kc_SP = 1 THEN '' ELSE b.P_Type END AS P_Type, "
           "CASE WHEN a.TempSpxx_Kc_SP = 1 THEN '' ELSE b.P_Brand END AS P_Brand, "
           "CASE WHEN a.TempSpxx_Kc_SP = 1 THEN '' ELSE c.NoteName END AS cx, a.dj, ABS(a.sl) AS sl, a.dzl, a.bz, "
           "a.W_Name AS w_name, CASE WHEN a.TempSpxx_Kc_SP = 1 THEN a.TempSpxx_Cb ELSE 0 END AS cb, "
           "CASE WHEN a.TempSpxx_Kc_SP = 1 THEN 1 ELSE COALESCE(b.Kc_SP, 0) END AS Kc_SP FROM TempSheet a "
           "LEFT JOIN PartBasic b ON a.P_ID = b.P_ID LEFT JOIN Part_Class c ON b.P_Specifications = c.Child_Num "
           "WHERE a.zt = 6 AND a.wx_zt = 0 AND a.id = %1 AND %2 ORDER BY a.Auto_ID"_s.arg(
               sql::quoted(id), samePlate(u"a.CarNO"_s, plate));
}

// UNION ALL keeps rows that are equal in both tables, where UNION would merge them. Columns are
// paired by position, so the second SELECT fills the ones it lacks with constants in the same
// places. A missing tczt there becomes the fixed-amount text, and a missing tcbl becomes 0.
QString temporaryCommissionsSql(const QString &id, qint64 key)
{
    return u"SELECT ygid, ygmc, tcje, mcjm, R_Expense, R_FetchMoney, R_BZ, tczt, tcbl FROM Temp_Ygtc "
           "WHERE djid = %1 AND Tc_ID = %2 UNION ALL SELECT ygid, ygmc, tcje, '' AS mcjm, 0 AS R_Expense, "
           "0 AS R_FetchMoney, '' AS R_BZ, COALESCE(tczt, '按固定金额') AS tczt, COALESCE(tcbl, 0) AS tcbl "
           "FROM Items_Ygtc WHERE djid = %1 AND tc_id = %2"_s.arg(sql::quoted(id))
               .arg(key);
}

// Adds Provide_Name, which temporaryHeaderSql does not select, so a party can be shown when
// customerByIdSql or memberByIdSql finds no row.
QString temporaryPartySql(const QString &id, const QString &plate)
{
    return u"SELECT Provide_Name, Temp_Lxr, Temp_Lxdh FROM TempSheet WHERE zt = 6 AND id = %1 AND %2 "
           "ORDER BY Auto_ID LIMIT 1"_s.arg(sql::quoted(id), samePlate(u"CarNO"_s, plate));
}

// R_Expense is returned twice, once under its own name and once as dj, so a picked item starts
// with it as price and with quantity 1. The text is used as typed, surrounding spaces included.
QString serviceItemSearchSql(const QString &search)
{
    return u"SELECT R_ID AS p_id, R_Name, Man_Haur, R_Expense, R_FetchMoney, R_BZ, R_Expense AS dj, 1 AS sl, "
           "'' AS bz, '' AS tcyg FROM RepairBasic WHERE R_Zt = 0 AND MrORWx IN (0, 1) AND %1 ORDER BY tID"_s.arg(
               anyContains({u"R_ID"_s, u"R_Name"_s, u"R_NameShort"_s}, search));
}

// Keep the condition and order equal to those of serviceItemSearchSql, or the picker and the
// search will offer different items.
QString serviceItemListSql(const QString &search)
{
    return u"SELECT * FROM RepairBasic WHERE R_Zt = 0 AND MrORWx IN (0, 1) AND %1 ORDER BY tID"_s.arg(
        anyContains({u"R_ID"_s, u"R_Name"_s, u"R_NameShort"_s}, search));
}

// The columns are renamed to those of commissionFields, so a chosen person can be copied into a
// commission row by name.
QString staffSql()
{
    return u"SELECT Personnel_id AS ygid, Personnel_Name AS ygmc, Personnel_NameShort AS mcjm, Personnel_BZ AS bz "
           "FROM PersonnelBasic WHERE Personnel_Stop = 0 ORDER BY Personnel_id"_s;
}

// dj changes its meaning: the receipt's own dj becomes the cost cb, and the retail price becomes
// dj. A part received at 60 with a retail price of 100 gives dj 100 and cb 60.
QString receiptLinesSql(const QString &id)
{
    return u"SELECT a.P_ID AS p_ID, b.P_Name AS p_name, b.P_Unit AS T_P_Unit, b.P_Type, b.P_Brand, "
           "b.P_RetailPrice AS dj, a.sl, 1 AS dzl, '' AS bz, a.W_Name AS w_name, c.NoteName AS cx, a.dj AS cb, "
           "b.Kc_SP FROM StockChange a JOIN PartBasic b ON a.P_ID = b.P_ID LEFT JOIN Part_Class c "
           "ON b.P_Specifications = c.Child_Num WHERE a.id = %1 ORDER BY a.Auto_ID"_s.arg(sql::quoted(id));
}

QString partPricesSql(const QString &partId)
{
    return u"SELECT P_RetailPrice, P_Tm, P_Unit, P_TradePrice1, P_TradePrice2, P_TradePrice3 FROM PartBasic "
           "WHERE P_ID = "_s +
           sql::quoted(partId);
}

// Has no WHERE, so it sets the value in every row of Sys_Setup. The text replaces the whole list,
// so it must contain the companies to be kept.
QString saveInsurersSql(const QString &text)
{
    return u"UPDATE Sys_Setup SET Set_Bxgs = "_s + sql::quoted(text);
}

} // namespace repair

namespace repair {

// Kc_SP = 0 leaves out parts that are not stock-managed, and also those where the flag is NULL.
// Blank text is not handled separately: the contains filter stays in the query.
QString stockedPartSearchSql(const QString &search)
{
    return u"SELECT a.P_ID, a.P_Name, a.P_NameShort, a.P_Type, a.P_Specifications, a.P_Tm, a.P_Brand, a.P_Unit, "
           "a.Kc_SP, a.P_Address, a.hjwz, a.P_PurchasePrice1, a.P_PurchasePrice2, a.P_PurchasePrice3, "
           "a.P_TradePrice1, a.P_TradePrice2, a.P_TradePrice3, a.P_RetailPrice, a.P_Member_Price, "
           "a.Lately_PurchasePrice, b.NoteName AS cx FROM PartBasic a LEFT JOIN Part_Class b "
           "ON a.P_Specifications = b.Child_Num WHERE a.P_StopUse = 0 AND a.Kc_SP = 0 AND %1 ORDER BY a.P_ID"_s.arg(
               anyContains({u"a.P_ID"_s, u"a.P_Name"_s, u"a.P_NameShort"_s, u"a.P_Type"_s, u"a.P_Tm"_s, u"a.P_Brand"_s},
                           search.trimmed()));
}

// The LEFT JOIN keeps suppliers without a known type; their NoteName is NULL.
QString supplierSearchSql(const QString &search)
{
    return u"SELECT a.Provide_id, a.Provide_Name, a.Provide_NameShort, a.Provide_Linkman, a.Provide_Tel, "
           "a.Provide_Address, a.Provide_Money, a.Provide_BZ, b.NoteName FROM ProvideBasic a LEFT JOIN Provide_Type b "
           "ON a.P_Type = b.Child_Num WHERE a.Provide_Stop = 0 AND %1 ORDER BY a.Provide_id"_s.arg(
               anyContains({u"a.Provide_id"_s, u"a.Provide_Name"_s, u"a.Provide_NameShort"_s, u"a.Provide_Tel"_s},
                           search.trimmed()));
}

} // namespace repair
