// "员工提成统计" and "员工业绩查询": the commissions member consumption stored per staff member, and
// the car-care lines that credit a staff member. A line's staff list tcyg holds names each followed
// by ";"; a name matches only a whole entry, so a short name is not credited with a longer one's lines.
#pragma once

#include "reports/staff_sales.h"

#include <QStringList>

namespace reports {

// ygmc as Staff_name and the sum of tcje as zje per staff member; `staff` empty for every name.
QString carCareCommissionTotalsSql(const DayRange &days, const QString &staff);
// The commission entries with the member's name, newest first; `staff` empty for every name.
QString carCareCommissionListSql(const DayRange &days, const QString &staff);
// The entries of exactly one staff member (an empty name finds none).
QString carCareCommissionEntriesSql(const DayRange &days, const QString &staff);

enum class CreditedLines { Products, Services };
// Member consumption lines of products (kind 2) or services (kinds 1 and 3) that credit `staff`;
// with `staff` empty every line that credits anybody.
QString creditedLinesSql(const DayRange &days, const QString &staff, CreditedLines kind);

// The staff argument of Select_Ygyj: every name followed by CR LF.
QString staffListArgument(const QStringList &names);

} // namespace reports
