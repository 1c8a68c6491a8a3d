#include "purchasing/payables.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace purchasing {

namespace {

const QString debt = u"(r.YF_je - r.SF_je - r.YH_je - r.yfk_je)"_s;

QString positivePart()
{
    return u"CASE WHEN %1 > 0 THEN %1 ELSE 0 END"_s.arg(debt);
}
QString negativePart()
{
    return u"CASE WHEN %1 < 0 THEN -%1 ELSE 0 END"_s.arg(debt);
}

QString dateRange(const QString &column, const PayablesFilter &f)
{
    return u" AND substr(%1, 1, 10) BETWEEN %2 AND %3"_s.arg(column, sql::quoted(f.from), sql::quoted(f.to));
}

QString equalTo(const QString &column, const QString &value)
{
    return value.isEmpty() ? QString() : u" AND %1 = %2"_s.arg(column, sql::quoted(value));
}

QString ofKnownSuppliers()
{
    return u"EXISTS (SELECT 1 FROM ProvideBasic p WHERE p.Provide_id = r.Provide_id)"_s;
}

QString headerColumns()
{
    return u"r.id, r.Date_Time, r.Provide_id, r.Provide_Name, r.W_Name, r.InvoiceNO, r.sm, r.YF_je, r.SF_je, "
           "r.YH_je, r.yfk_je, %1 AS qk, %2 AS yf, r.Personnel_Name, r.Settlement, r.bz, r.Dj_zt"_s.arg(positivePart(),
                                                                                                        negativePart());
}

} // namespace

QString payablesSummarySql(const PayablesFilter &f)
{
    QString where = ofKnownSuppliers() + equalTo(u"r.Provide_Name"_s, f.supplier.trimmed());
    if (!f.allTime) {
        where += dateRange(u"r.Date_Time"_s, f) + equalTo(u"r.Personnel_Name"_s, f.handler);
    }
    return u"SELECT r.Provide_id, r.Provide_Name, SUM(r.YF_je) AS YF, SUM(r.SF_je) AS SF, SUM(r.YH_je) AS YH, "
           "SUM(r.yfk_je) AS yfk, SUM(%1) AS qk, SUM(%2) AS t_yf, SUM(%1 - (%2 - r.yfk_je)) AS je FROM PJ_RK r "
           "WHERE %3 GROUP BY r.Provide_id, r.Provide_Name"_s.arg(positivePart(), negativePart(), where);
}

QString payablesDetailSql(const QString &supplierId, const PayablesFilter &f)
{
    return u"SELECT %1 FROM PJ_RK r WHERE r.Provide_id = %2%3 ORDER BY r.Date_Time DESC"_s.arg(
        headerColumns(), sql::quoted(supplierId), f.allTime ? QString() : dateRange(u"r.Date_Time"_s, f));
}

QString payablesLedgerSql(const PayablesFilter &f)
{
    return u"SELECT %1, r.rk_jrrq FROM PJ_RK r WHERE %2%3%4%5 ORDER BY r.Date_Time DESC"_s.arg(
        headerColumns(), ofKnownSuppliers(), dateRange(u"r.Date_Time"_s, f),
        equalTo(u"r.Provide_Name"_s, f.supplier.trimmed()), equalTo(u"r.Personnel_Name"_s, f.handler));
}

QString payablesVouchersSql(const PayablesFilter &f)
{
    return u"SELECT r.* FROM PJ_RK r WHERE 1 = 1%1%2%3 ORDER BY r.Date_Time DESC"_s.arg(
        dateRange(u"r.Date_Time"_s, f), equalTo(u"r.Provide_Name"_s, f.supplier.trimmed()),
        equalTo(u"r.Personnel_Name"_s, f.handler));
}

QString payablesStatementSql(const PayablesFilter &f)
{
    return u"SELECT c.Auto_ID, c.id, c.Zt, c.Ztsm, c.P_ID, p.P_Name, c.T_P_Unit, c.Dj, c.dzl, c.sl, "
           "c.dj * c.sl * c.dzl AS zje, c.Date_Time, c.U_Name, c.W_Name, c.DW_Name, c.jrrq, c.Personnel_Name, "
           "c.Compare_ZW, c.DW_ID, p.P_Type, c.ys, c.pz FROM StockChange c JOIN PartBasic p ON p.P_ID = c.P_ID "
           "WHERE c.Zt IN (2, 3)%1%2%3 ORDER BY c.Date_Time DESC"_s.arg(dateRange(u"c.Date_Time"_s, f),
                                                                        equalTo(u"c.DW_Name"_s, f.supplier.trimmed()),
                                                                        equalTo(u"c.Personnel_Name"_s, f.handler));
}

QString paymentHistorySql(const QString &billId)
{
    return u"SELECT * FROM GhsFk WHERE FkTo_ID = %1 ORDER BY Date_Time"_s.arg(sql::quoted(billId));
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
    return supplierName + (f.allTime ? u"  查询时间：所有时间"_s : u"  查询时间："_s + f.from + u"至"_s + f.to);
}

} // namespace purchasing
