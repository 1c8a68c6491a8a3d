// "销售日报" and "销售月报": one row per calendar day or month of a span with the part sales, the
// repair and car-care service amounts and the money of the sales-side bill headers.
#pragma once

#include "reports/staff_sales.h"

#include <QStringList>
#include <data_packet.h>

namespace reports {

enum class Period { Day, Month };

inline const QString startAfterEnd = QStringLiteral("开始日期不能大于截止日期！");

struct PeriodFilter
{
    Period period = Period::Day;
    DayRange days;        // a monthly report covers the whole months of both dates
    QString operatorName; // empty: every operator
};

// The periods from the start to the end, ascending: "yyyy-mm-dd" or "yyyy-mm".
QStringList periodsOf(Period period, const DayRange &days);
// The monthly presets "本月", "上月", "本年", "所有" (0 to 3) as a span ending or lying around `today`.
DayRange monthlyPreset(int preset, const QDate &today);

// The four grouped reads, each giving rq and its sums.
QString periodPartSalesSql(const PeriodFilter &f); // xsje, xssl, xscb
// The sales-side bill headers and the member consumptions: ysje, ssje, yhje, yfk, qkje, xj, czk,
// xyk, djq, jf.
QString periodMoneySql(const PeriodFilter &f);
QString periodServiceSql(const PeriodFilter &f, int kind, const QString &as); // 6 → wxje, 46 → mrje

struct PeriodSources
{
    DataPacket parts, money, repair, carCare;
};
// One row per period with zeros where nothing happened.
DataPacket periodRows(Period period, const DayRange &days, const PeriodSources &sources);

// The part lines (catalogue and temporary) and the service lines of one period `rq`.
QString periodPartLinesSql(const QString &rq);
QString periodServiceLinesSql(const QString &rq);

} // namespace reports
