/*
 * Builds the SQL texts that bring parts, customers, members and stored lines into the sale, and
 * applies the number rules to what is typed into the grid. Nothing here runs a query or keeps
 * state; the caller gets text or a checked value back. Values from the screen enter the SQL
 * through the helpers of sql_literal.h. gridValue rounds and checks one cell, and lineTotal
 * multiplies to the same four decimals.
 */
#include "sales/sale_lines.h"

#include <PYIndexUnit.h>
#include <bill_kind.h>
#include <cmath>
#include <master_data/line_entry.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace sales {

QString quickSearchSql(const QString &text)
{
    // likeEscape is joined to the pattern here, so the single %1 puts both behind each of the six
    // LIKE tests.
    const QString like = sql::likeContains(text) + QString::fromLatin1(sql::likeEscape);
    return u"SELECT a.P_ID, a.P_Name, a.P_NameShort, a.P_Type, a.P_Specifications, a.P_Tm, a.P_Brand, a.P_Unit, "
           u"a.Kc_SP, a.P_StockUp, a.P_StockDown, a.P_Address, a.hjwz, a.P_BZ, a.P_StopUse, a.P_PurchasePrice1, "
           u"a.P_PurchasePrice2, a.P_PurchasePrice3, a.P_TradePrice1, a.P_TradePrice2, a.P_TradePrice3, "
           u"a.P_RetailPrice, a.P_MinimumPrice, a.P_Member_Price, a.Lately_PurchasePrice, b.NoteName AS cx, a.tc, "
           u"a.Tc_Money FROM PartBasic a LEFT JOIN Part_Class b ON a.P_Specifications = b.Child_Num "
           u"WHERE a.P_StopUse = 0 AND (a.P_ID LIKE %1 OR a.P_Name LIKE %1 OR a.P_NameShort LIKE %1 "
           u"OR a.P_Type LIKE %1 OR a.P_Tm LIKE %1 OR a.P_Brand LIKE %1) ORDER BY a.P_ID"_s.arg(like);
}

QString customerSql(const QString &kh)
{
    // Without a code the rows flagged in mr qualify; if several are flagged, ORDER BY C_ID with
    // LIMIT 1 takes the lowest code.
    const QString which = kh.isEmpty() ? u"a.mr <> 0"_s : u"a.C_ID = "_s + sql::quoted(kh);
    return u"SELECT b.NoteName, a.C_ID, a.C_Name, a.C_NameShort, a.C_Type, a.C_Linkman, a.C_Tel, a.C_Address, "
           u"a.C_ZT, a.C_Stop, a.C_Money, a.C_Birthday, a.C_BZ, a.Customer_Qcje, a.PJ_zk AS xszk, "
           u"a.C_Personnel_Name, a.mr, a.mrsj, a.C_Xyed FROM CustomerBasic a LEFT JOIN Customer_Type b "
           u"ON a.C_Type = b.Child_Num WHERE COALESCE(a.C_ID, '') <> '' AND %1 ORDER BY a.C_ID LIMIT 1"_s.arg(which);
}

QString memberSql(const QString &card)
{
    return u"SELECT a.M_ID, a.M_Name, a.M_Type, a.M_Money, a.M_Tel, b.dzl FROM Member a "
           u"LEFT JOIN Member_Type b ON b.M_T_Name = a.M_Type WHERE a.M_ID = %1"_s.arg(sql::quoted(card));
}

QString temporaryBillLinesSql(const QString &id)
{
    const QString bill = sql::quoted(id);
    // TempSpxx_Kc_SP parts the lines: 1 goes to the second half, another value or NULL to the
    // first, so no line falls into both. The first half needs a PartBasic row; the second takes
    // name, total and cost from TempSheet itself. UNION ALL matches columns by position, so a
    // column added to one half needs its partner in the other. ORDER BY 1 sorts the joined result
    // by Auto_ID.
    return u"SELECT a.Auto_ID, a.P_ID, b.P_Name AS p_name, a.SL, a.DJ, a.bz, a.T_P_Unit, a.dzl, "
           u"a.DJ * a.SL * a.dzl AS zje, b.Kc_SP, a.T_P_Tm, b.P_Type, b.P_Brand, b.P_Address, a.W_Name, "
           u"c.NoteName AS cx, 0.0 AS cb FROM TempSheet a JOIN PartBasic b ON a.P_ID = b.P_ID "
           u"LEFT JOIN Part_Class c ON b.P_Specifications = c.Child_Num "
           u"WHERE a.id = %1 AND a.SL <> 0 AND COALESCE(a.TempSpxx_Kc_SP, 0) <> 1 "
           u"UNION ALL "
           u"SELECT a.Auto_ID, a.P_ID, a.TempSpxx_Spmc AS p_name, a.SL, a.DJ, a.bz, a.T_P_Unit, a.dzl, a.zje, "
           u"1 AS Kc_SP, a.T_P_Tm, '' AS P_Type, '' AS P_Brand, '' AS P_Address, a.W_Name, '' AS cx, "
           u"a.TempSpxx_Cb AS cb FROM TempSheet a WHERE a.id = %1 AND a.TempSpxx_Kc_SP = 1 "
           u"ORDER BY 1"_s.arg(bill);
}

QString orderLinesSql(const QString &id)
{
    // One arg call fills both places in a single pass, so a "%2" inside the id stays as it is.
    return u"SELECT a.P_ID, b.P_Name AS p_name, a.SL, a.DJ, a.bz, a.T_P_Unit, a.dzl, a.DJ * a.SL * a.dzl AS zje, "
           u"b.Kc_SP, a.T_P_Tm, b.P_Type, b.P_Brand, b.P_Address, c.NoteName AS cx, a.W_Name AS w_name "
           u"FROM TempSheet a JOIN PartBasic b ON a.P_ID = b.P_ID "
           u"LEFT JOIN Part_Class c ON b.P_Specifications = c.Child_Num "
           u"WHERE a.id = %1 AND a.zt = %2 AND a.SL <> 0 ORDER BY a.Auto_ID"_s.arg(
               sql::quoted(id), QString::number(int(bills::TempSheetKind::SalesOrder)));
}

QString partPricesSql(const QString &partId)
{
    return u"SELECT P_TradePrice1, P_TradePrice2, P_TradePrice3, P_RetailPrice FROM PartBasic WHERE P_ID = %1"_s.arg(
        sql::quoted(partId));
}

GridValue gridValue(GridField field, const QString &text)
{
    const std::optional<double> typed = sql::numberFromInput(text.trimmed());
    if (!typed) {
        return {0, QString::fromUtf16(notANumber)};
    }
    // Rounding comes before the range checks, so they judge the value that is stored: 0.00004
    // becomes 0 and is refused as a rate or quantity, while a rate of 1.00004 becomes 1.
    const double value = std::round(*typed * 10000) / 10000;
    if (field == GridField::Rate) {
        if (const QString why = master_data::rateRefusal(value); !why.isEmpty()) {
            return {0, why};
        }
        if (value <= 0) {
            return {0, QString::fromUtf16(rateNotPositive)};
        }
    }
    if (field == GridField::Quantity && value <= 0) {
        return {0, QString::fromUtf16(quantityNotPositive)};
    }
    return {value, {}};
}

double lineTotal(double price, double quantity, double rate)
{
    // For example 3.3333 × 3 × 0.95 = 9.499905, which gives 9.4999.
    return std::round(price * quantity * rate * 10000) / 10000;
}

QString insertCourierSql(const NewCourier &c)
{
    // The values follow the column list by position, so a new column needs its value at the same
    // place.
    return u"INSERT INTO Kdxx (Kdxx_Mc, Kdxx_Mcjm, Kdxx_Lxdh, Kdxx_Lxr, Kdxx_Lxdz, Kdxx_Bz, Chain_ID, Kdxx_Dj, "
           u"ReportPath) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9)"_s.arg(
               sql::quoted(c.name.trimmed()), sql::quoted(PYIndexUnit::GetStrPYIndex(c.name)), sql::quoted(c.phone),
               sql::quoted(c.contact), sql::quoted(c.address), sql::quoted(c.remark), sql::quoted(c.branchId),
               sql::number(c.defaultFee), sql::quoted(c.reportPath));
}

QString courierSql(const QString &name, const QString &branchId)
{
    // The name is compared as passed, while insertCourierSql stores it trimmed.
    return u"SELECT Kdxx_Lxdh, Kdxx_Lxr, Kdxx_Lxdz, Kdxx_Dj FROM Kdxx WHERE Kdxx_Mc = %1 AND Chain_ID = %2"_s.arg(
        sql::quoted(name), sql::quoted(branchId));
}

} // namespace sales
