/*
 * Composes SELECT text over StockChange and runs nothing itself. The bill lists fold ledger rows
 * into one row per bill, while the two line queries share linesSql and differ in kind test and
 * quantity expression. Filter values go through sql::quoted; permittedWarehouses is inserted as it
 * stands and must already be a valid SQL list.
 */
#include "inventory/stock_bill_queries.h"

#include <bill_kind.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;
using bills::LedgerKind;

namespace inventory {

namespace {

QString kindNumber(LedgerKind kind)
{
    return QString::number(int(kind));
}

QString equalTo(const QString &column, const QString &value)
{
    return value.isEmpty() ? QString() : u" AND %1 = %2"_s.arg(column, sql::quoted(value));
}

QString dateAndPeople(const StockBillQueryFilter &f)
{
    // Comparing only the first ten characters takes in the whole last day: "2024-03-05 17:20:00"
    // counts as "2024-03-05". Without a chosen warehouse the permitted list still limits the rows.
    QString where = u"substr(Date_Time, 1, 10) BETWEEN %1 AND %2"_s.arg(sql::quoted(f.from), sql::quoted(f.to));
    where +=
        f.warehouse.isEmpty() ? u" AND W_Name IN (%1)"_s.arg(f.permittedWarehouses) : equalTo(u"W_Name"_s, f.warehouse);
    return where + equalTo(u"Personnel_Name"_s, f.handler);
}

// Each result starts with the bare column zt, because lossSurplusLinesSql puts "c." in front of
// it.
QString lossSurplusKinds(LossSurplusKind kind)
{
    switch (kind) {
    case LossSurplusKind::Loss:
        return u"zt = "_s + kindNumber(LedgerKind::Loss);
    case LossSurplusKind::Surplus:
        return u"zt = "_s + kindNumber(LedgerKind::Surplus);
    case LossSurplusKind::Both:
        break;
    }
    return u"zt IN ("_s + bills::kindsSql({LedgerKind::Loss, LedgerKind::Surplus}) + u')';
}

QString linesSql(const QString &billId, const QString &kindTest, const QString &quantity)
{
    // The quantity expression is used twice, so quantity and amount agree in sign: dj 10 and sl -3
    // under ABS give 3 and 30.
    return u"SELECT c.Auto_ID, c.id, c.zt AS Zt, c.ztsm AS Ztsm, c.P_ID, p.P_Name, c.T_P_Unit, c.T_P_Tm, "
           "c.Useful_Life, p.P_Address, c.dj AS Dj, c.dzl, %1 AS sl, c.dj * %1 AS zje, c.Date_Time, c.U_Name, "
           "c.W_Name, c.DW_Name, c.Personnel_Name, c.Compare_ZW, c.bz, p.P_Type, p.P_Brand "
           "FROM StockChange c LEFT JOIN PartBasic p ON p.P_ID = c.P_ID "
           "WHERE c.id = %2 AND %3 ORDER BY c.Auto_ID"_s.arg(quantity, sql::quoted(billId), kindTest);
}

} // namespace

QString lossSurplusBillsSql(const StockBillQueryFilter &f)
{
    return u"SELECT id, zt, ztsm, Date_Time, W_Name, Personnel_Name, InvoiceNO, SUM(ABS(sl)) AS zsl, "
           "SUM(ABS(sl) * dj) AS zje FROM StockChange WHERE %1 AND %2 "
           "GROUP BY id, zt, ztsm, Date_Time, W_Name, Personnel_Name, InvoiceNO"_s.arg(dateAndPeople(f),
                                                                                       lossSurplusKinds(f.kind));
}

QString lossSurplusLinesSql(const QString &billId)
{
    return linesSql(billId, u"c."_s + lossSurplusKinds(LossSurplusKind::Both), u"ABS(c.sl)"_s);
}

QString transferBillsSql(const StockBillQueryFilter &f)
{
    // Reading only the TransferOut rows keeps a transfer from being counted twice, once per side.
    return u"SELECT id, ztsm, Date_Time, W_Name, Personnel_Name, w_name_kcdb, InvoiceNO, SUM(ABS(sl)) AS zsl, "
           "SUM(ABS(sl) * dj) AS zje FROM StockChange WHERE zt = %1 AND %2%3 "
           "GROUP BY id, ztsm, Date_Time, W_Name, Personnel_Name, w_name_kcdb, InvoiceNO"_s.arg(
               kindNumber(LedgerKind::TransferOut), dateAndPeople(f), equalTo(u"w_name_kcdb"_s, f.receivingWarehouse));
}

QString transferLinesSql(const QString &billId)
{
    return linesSql(billId, u"c.zt = "_s + kindNumber(LedgerKind::TransferIn), u"c.sl"_s);
}

} // namespace inventory
