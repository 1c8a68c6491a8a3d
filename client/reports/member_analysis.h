// "会员消费分析": members not seen for a number of days, and the rankings of members, services,
// products, package balances and top-ups over the car-care counter's records.
#pragma once

#include "reports/staff_sales.h"

#include <data_packet.h>

namespace reports {

struct MemberAnalysisFilter
{
    DayRange days;
    QString chainId; // empty: every branch
    QString text;    // the page's search text
};

// Members whose last consumption of all is at least `days` days before `today` (0: today or
// earlier); the last consumption is taken over every line, so a member seen since is not listed.
QString absentMembersSql(int days, const QDate &today, const QString &member);
// Per member and consumption branch: zje, zcs (lines).
QString memberRankingSql(const MemberAnalysisFilter &f);

enum class ServiceKinds {
    Both,    // single services and package uses
    Package, // "显示套餐消费"
    Single,  // "显示单次消费"
};
// Per item and branch: zsl, zje, largest amount first.
QString serviceRankingSql(const MemberAnalysisFilter &f, ServiceKinds kinds);
QString productRankingSql(const MemberAnalysisFilter &f);
// The packages with something left, service packages and product packages; the expiry comes from
// withPackageExpiry.
QString packageBalancesSql(const QString &member, const QString &item);
// Adds jzrq: "无" for a product package or a service package without validity, otherwise the
// purchase moment plus the validity days as "yyyy-mm-dd hh:mm:ss".
DataPacket withPackageExpiry(DataPacket rows);
// Per member: zje top-ups paid, qkje owed on them. Every payment record carries Consumption_ZT 1,
// so the top-ups are told apart by their payment kind Fk_zt 0 (储值卡交费).
QString topUpRankingSql(const MemberAnalysisFilter &f);

} // namespace reports
