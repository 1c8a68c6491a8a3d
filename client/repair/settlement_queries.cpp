/*
 * Writes the SELECTs that collect a vehicle's open documents, each narrowed by the plate condition
 * samePlate builds for that table's own plate column. The aliases are a contract:
 * takeDispatchLines and takeRequisitionLines read the rows by these names, so renaming one here
 * breaks the reader there.
 */
#include "repair/settlement_queries.h"

#include "repair/repair_queries.h"

using namespace Qt::Literals::StringLiterals;

namespace repair {

QString settlementQuotationSql(const QString &plate)
{
    // The lowest Auto_ID wins when several quotations are open. Glf and Sjje are constant zeros
    // that fill header fields.
    return u"SELECT id, C_Type AS CarType, Begin_Date_Time, End_Date_Time, yl, lcs, sxr_Tel, gzms, fdjh, cjh, wxlb, "
           "CarNO, bz, Other_je, Personnel_Name, Wx_Jdy, ys AS Car_Ys, 0 AS Glf, 0 AS Sjje FROM Quotations "
           "WHERE XS_ZT <> 3 AND %1 ORDER BY Auto_ID LIMIT 1"_s.arg(samePlate(u"CarNO"_s, plate));
}

QString settlementDispatchLinesSql(const QString &plate)
{
    // The LEFT JOIN keeps a line whose service is not in RepairBasic. zje multiplies out as 100 *
    // 2 * 0.9 = 180.
    return u"SELECT a.id AS Pgd_ID, a.p_ID, a.P_Name AS R_Name, a.dj, a.sl, a.dzl, a.dj * a.sl * a.dzl AS zje, "
           "a.P_bz AS bz, b.R_Expense, b.R_FetchMoney, b.R_BZ, a.Personnel_Name_wx AS tcyg, a.tc_id AS ID "
           "FROM pgd a LEFT JOIN RepairBasic b ON a.p_id = b.R_ID WHERE %1 ORDER BY a.Auto_ID"_s.arg(
               samePlate(u"a.CarNO"_s, plate));
}

QString settlementDispatchCommissionsSql(const QString &plate)
{
    // EXISTS rather than a join, so a commission comes back once even if several pgd rows match
    // it.
    return u"SELECT a.djid AS Pgd_ID, a.tc_id AS id, a.ygid, a.ygmc, a.tcje, a.bz, '' AS mcjm, "
           "COALESCE(a.R_BZ, '') AS R_BZ, '' AS tczt, 0 AS R_Expense, 0 AS R_FetchMoney, "
           "0 AS tcbl FROM Pgd_Items_Ygtc a WHERE EXISTS (SELECT 1 FROM pgd b WHERE b.id = a.djid AND "
           "b.tc_id = a.tc_id AND %1) ORDER BY a.djid, a.tc_id, a.ygid"_s.arg(samePlate(u"b.CarNO"_s, plate));
}

QString settlementRequisitionLinesSql(const QString &plate)
{
    const QString where = u"a.Jszt = 0 AND "_s + samePlate(u"a.Car_NO"_s, plate);
    // The condition fills %1 in both halves. Their tests on TempSpxx_Kc_SP exclude each other,
    // with NULL counted as 0 in the first, so no requisition line matches both. ORDER BY 1 sorts
    // the union by Auto_ID.
    return u"SELECT a.Auto_ID, a.P_ID, b.P_Name, b.P_Type, b.P_Unit AS T_P_Unit, b.P_Brand, b.P_Tm AS T_P_Tm, "
           "a.dj, a.dzl, ABS(a.sl) AS sl, ABS(a.dj * a.sl * a.dzl) AS zje, a.bz, a.w_name, c.NoteName AS cx, "
           "0 AS cb, 0 AS Kc_SP, a.id FROM lld a JOIN PartBasic b ON a.P_ID = b.P_ID "
           "LEFT JOIN Part_Class c ON b.P_Specifications = c.Child_Num "
           "WHERE %1 AND COALESCE(a.TempSpxx_Kc_SP, 0) <> 1 "
           "UNION ALL SELECT a.Auto_ID, a.P_ID, a.TempSpxx_Spmc AS P_Name, '' AS P_Type, a.T_P_Unit, "
           "'' AS P_Brand, '' AS T_P_Tm, a.dj, a.dzl, ABS(a.sl) AS sl, ABS(a.dj * a.sl * a.dzl) AS zje, a.bz, "
           "a.w_name, '' AS cx, a.TempSpxx_Cb AS cb, a.TempSpxx_Kc_SP AS Kc_SP, a.id FROM lld a "
           "WHERE %1 AND a.TempSpxx_Kc_SP = 1 ORDER BY 1"_s.arg(where);
}

} // namespace repair
