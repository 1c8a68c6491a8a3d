// "客户消费能力排行": customers and customer categories ranked by what they bought and returned in
// a span of days, and the lines behind them. Members are left out: only customer lines count.
#pragma once

#include "reports/staff_sales.h"

#include <data_packet.h>

namespace reports {

struct CustomerRankingFilter
{
    DayRange days;
    QString customer;      // whole DW_Name; empty: every customer
    QString categoryCodes; // customer category codes; empty: every category
};

enum class CustomerRanking { ByCustomer, ByCategory };

QString customerRankingSql(CustomerRanking r, const CustomerRankingFilter &f);
// khmc/khid, or khlx alone, with xssl, xsje, thsl, thje, zsl, zje, cb, lr.
DataPacket mergeCustomerRanking(CustomerRanking r, const DataPacket &groups);
QString customerRankingLinesSql(const CustomerRankingFilter &f);

} // namespace reports
