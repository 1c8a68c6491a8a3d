// "会员消费统计" of the sales side: the bill lines that carry a member as counterparty, and a total
// per member.
#pragma once

#include "reports/staff_sales.h"

namespace reports {

struct MemberConsumptionFilter
{
    DayRange days;
    QString member; // contains-match on card number, name, plate or phone; empty for all
    QString goods;  // contains-match on the part or service and the bill number; empty for all
};

// Part and service lines of members, newest first.
QString memberLinesSql(const MemberConsumptionFilter &f);
// Per member (DW_ID, DW_Name) every line of the days: xssl, xsje, xscb, lr; the goods filter does
// not apply.
QString memberTotalsSql(const MemberConsumptionFilter &f);

} // namespace reports
