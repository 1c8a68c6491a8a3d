// "会员消费统计" of the car-care counter: the member bills with their lines, the lines alone and the
// bills left owing. Walk-in customers are booked under the member id "无".
#pragma once

#include "reports/staff_sales.h"

namespace reports {

inline const QString walkInMember = QStringLiteral("无");

enum class MemberKind {
    Any,    // "所有类型"
    WalkIn, // "散客": walk-in bills only
    OfType, // the members of one member type; walk-in bills drop out
};

struct MemberBillFilter
{
    DayRange days;
    QString chainId; // empty: every branch
    MemberKind kind = MemberKind::Any;
    QString memberType;     // the type name for MemberKind::OfType
    QString search;         // contains-match on card, names, plate and phone
    bool owingOnly = false; // "只显示挂账记录" (the lines page only)
};

// "消费汇总表": the consumption bills, newest first; a walk-in bill shows the walk-in name and phone.
QString memberBillsSql(const MemberBillFilter &f);
// The lines of bill `billNumber` with their kind text lx (kind 4 shows none here).
QString billLinesSql(const QString &billNumber);
// "消费明细": every consumption line, with the filters on the line's own columns.
QString consumptionLinesSql(const MemberBillFilter &f);
// "会员挂账统计": the bills still owing, with the member's own name and phone.
QString owingBillsSql(const MemberBillFilter &f);

} // namespace reports
