// The points a member earns on a consumption bill under the points scheme (Member_JF, the member
// types, the part categories and the parts). Per line, the first rule that applies: a part that
// earns per unit (P_jf_zt, P_jf points each), else by the scheme's mode — 0 every jf_je yuan
// earns jf_jf points, 1 the member type's yuan per point (M_T_Jf), 2 the yuan per point of the
// part's category (Part_Class.jf) or of the service item (RepairBasic.R_Jf). The bill's sum is
// then multiplied on the scheme's dates or weekdays and on the member's solar birthday, and
// rounded down to whole points. Package uses earn nothing: their money was paid when bought.
#pragma once

#include "db/database.h"
#include "member_consumption.h"

#include <QDate>

namespace posting {

qint64 consumptionPoints(db::SqlRunner &tx, const QString &card, const QList<ConsumptionLine> &services,
                         const QList<ConsumptionLine> &products, const QDate &day);

} // namespace posting
