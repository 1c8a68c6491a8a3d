// "员工销售能力分析": what each staff member sold in a span of days, the sold lines, and each one's
// commission: the sales commission computed from the commission mode and tiers, plus the repair
// and car-care commissions the bills stored.
#pragma once

#include <QDate>
#include <QString>
#include <currency.h>
#include <data_packet.h>

namespace reports {

// A span of days, both ends included.
struct DayRange
{
    QDate from, to;
};

// `column` >= the first day and < the day after the last, so that an index on the column serves it.
QString dayCondition(const QString &column, const DayRange &days);

struct StaffSalesFilter
{
    DayRange days;
    QString staff;         // empty: every line, whoever handled it
    QString categoryCodes; // quoted codes joined by ","; empty: every category
};

inline const QString noHandler = QStringLiteral("无经办人");

// Part lines of sales, returns, repair and car-care sales grouped by handler and kind: Personnel_Name
// ("无经办人" for none), zt, sl, je, cb, lr.
QString staffSalesGroupsSql(const StaffSalesFilter &f);
// One row per handler in the order the groups arrive: ygmc, xssl, xsje (kinds 4, 6, 46), thsl, thje
// (returns, as positive figures), zsl, zje, cb, lr (all kinds, net).
DataPacket foldStaffSales(const DataPacket &groups);
// The sold part lines, stocked and temporary, newest first.
QString staffSalesLinesSql(const StaffSalesFilter &f);

// The commission page's queries. With no staff chosen they read every staff member, so that stopped
// staff with sales or commission are listed too.
QString commissionStaffSql(const QString &staff);
QString commissionSalesSql(const StaffSalesFilter &f);
QString partCommissionSql(const StaffSalesFilter &f);
QString commissionTiersSql();
QString repairCommissionSql(const StaffSalesFilter &f);
QString carCareCommissionSql(const StaffSalesFilter &f);
// The mode-1 detail of one staff member: the part lines of every sales kind with their commission.
QString commissionLinesSql(const StaffSalesFilter &f, const QString &staff);

inline const QString notInTiers = QStringLiteral("销售金额不在提成等级中");

struct CommissionSources
{
    DataPacket staff;           // Personnel_id, Personnel_Name, Personnel_Tc, Personnel_Tc_Je, Personnel_Stop
    DataPacket sales;           // Personnel_Name, ze, lr
    DataPacket partCommissions; // Personnel_Name, tc
    DataPacket tiers;           // Personnel_id, Tc_SX, Tc_XX, Tc_JE, Tc_bz
    DataPacket repair;          // ygmc, tcje
    DataPacket carCare;         // ygmc, tcje
};

// One row per staff member in the order of `staff`: ygmc, xsje, xslr, tczt, tcms, tcje, wxtc, mrtc,
// tczje, bz. A stopped staff member is listed only with sales or some commission. The tier of modes 2
// and 4 is the one with the highest lower bound whose band holds the sales; no sales earn nothing.
DataPacket staffCommissions(const CommissionSources &sources);

// amount × percent / 100 to four decimals, halves to even.
Currency percentOf(Currency amount, Currency percent);

} // namespace reports
