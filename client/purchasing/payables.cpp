/*
 * Turns the filter bar into SELECT texts and runs none of them. Summary, supplier detail and
 * payment history go through the shared ledger builders, which get the purchase side's tables and
 * columns from one descriptor; the other queries are spelled out here over PJ_RK and StockChange.
 * Filters are fragments appended after a first condition, and they expect the table aliases r for
 * headers and c for movement lines.
 */
#include "purchasing/payables.h"

#include "ledger/ledger_sql.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace purchasing {

namespace {

const ledger::LedgerSide payableSide{u"PJ_RK"_s, u"Provide_id"_s, u"Provide_Name"_s, u"YF"_s,
                                     u"SF"_s,    u"GhsFk"_s,      u"ProvideBasic"_s};

QString dateRange(const QString &column, const PayablesFilter &f)
{
    return ledger::inDates(column, f.from, f.to);
}

using ledger::equalTo;

// The party column has the same name on both sides of the comparison, so the header table, aliased
// r in the outer query, must carry it too.
QString ofKnownSuppliers()
{
    return u"EXISTS (SELECT 1 FROM %1 p WHERE p.%2 = r.%2)"_s.arg(payableSide.parties, payableSide.partyId);
}

} // namespace

QString payablesSummarySql(const PayablesFilter &f)
{
    // The constant condition gives the appended filters something to follow, so WHERE stays valid
    // with no supplier and allTime set.
    QString where = u"1 = 1"_s + equalTo(u"r.Provide_Name"_s, f.supplier.trimmed());
    if (!f.allTime) {
        where += dateRange(u"r.Date_Time"_s, f) + equalTo(u"r.Personnel_Name"_s, f.handler);
    }
    return ledger::summarySql(payableSide, {}, u"PJ_RK r WHERE "_s + where);
}

QString payablesDetailSql(const QString &supplierId, const PayablesFilter &f)
{
    return ledger::partyHeadersSql(payableSide, ledger::headerColumns(payableSide), supplierId,
                                   f.allTime ? QString() : dateRange(u"r.Date_Time"_s, f));
}

QString payablesLedgerSql(const PayablesFilter &f)
{
    return u"SELECT %1, r.rk_jrrq FROM PJ_RK r WHERE %2%3%4%5 ORDER BY r.Date_Time DESC"_s.arg(
        ledger::headerColumns(payableSide), ofKnownSuppliers(), dateRange(u"r.Date_Time"_s, f),
        equalTo(u"r.Provide_Name"_s, f.supplier.trimmed()), equalTo(u"r.Personnel_Name"_s, f.handler));
}

QString payablesVouchersSql(const PayablesFilter &f)
{
    // Unlike payablesLedgerSql, this does not ask for a row in ProvideBasic, so headers of a
    // supplier deleted there are still listed.
    return u"SELECT r.* FROM PJ_RK r WHERE 1 = 1%1%2%3 ORDER BY r.Date_Time DESC"_s.arg(
        dateRange(u"r.Date_Time"_s, f), equalTo(u"r.Provide_Name"_s, f.supplier.trimmed()),
        equalTo(u"r.Personnel_Name"_s, f.handler));
}

QString payablesStatementSql(const PayablesFilter &f)
{
    // The amount keeps the sign of sl: a line with sl -2, dj 10 and dzl 1 gives -20, where
    // purchaseBillLinesSql gives 20 for the same line.
    return u"SELECT c.Auto_ID, c.id, c.Zt, c.Ztsm, c.P_ID, p.P_Name, c.T_P_Unit, c.Dj, c.dzl, c.sl, "
           "c.dj * c.sl * c.dzl AS zje, c.Date_Time, c.U_Name, c.W_Name, c.DW_Name, c.jrrq, c.Personnel_Name, "
           "c.Compare_ZW, c.DW_ID, p.P_Type, c.ys, c.pz FROM StockChange c JOIN PartBasic p ON p.P_ID = c.P_ID "
           "WHERE c.Zt IN (2, 3)%1%2%3 ORDER BY c.Date_Time DESC"_s.arg(dateRange(u"c.Date_Time"_s, f),
                                                                        equalTo(u"c.DW_Name"_s, f.supplier.trimmed()),
                                                                        equalTo(u"c.Personnel_Name"_s, f.handler));
}

QString paymentHistorySql(const QString &billId)
{
    return ledger::paymentsOfBillSql(payableSide, billId);
}

QString purchaseBillLinesSql(const QString &billId)
{
    return u"SELECT c.Auto_ID, c.id, c.Zt, c.Ztsm, c.P_ID, p.P_Name, c.T_P_Unit, c.T_P_Tm, c.Useful_Life, "
           "p.P_Address, c.Dj, c.dzl, ABS(c.sl) AS sl, c.dj * ABS(c.sl) * c.dzl AS zje, c.Date_Time, c.U_Name, "
           "c.W_Name, c.DW_Name, c.Personnel_Name, c.Compare_ZW, c.bz, p.P_Type, p.P_Brand FROM StockChange c "
           "JOIN PartBasic p ON p.P_ID = c.P_ID WHERE c.id = %1"_s.arg(sql::quoted(billId));
}

QString payablesDetailHeading(const QString &supplierName, const PayablesFilter &f)
{
    return ledger::detailHeading(supplierName, f.allTime, f.from, f.to);
}

} // namespace purchasing
