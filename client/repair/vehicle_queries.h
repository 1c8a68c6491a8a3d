// The registered vehicles of customers and of members as the vehicle information query lists
// them: the SQL text of both lists. No widgets.
#pragma once

#include <QString>

namespace repair {

// The customers' vehicles, of those whose customer number, name, phone, short code or VIN contains
// the condition when it is not blank. Stopped customers' vehicles are listed too.
QString customerVehiclesSql(const QString &condition);
// The members' vehicles, the condition matched in the member number, name, phone, short code or VIN.
QString memberVehiclesSql(const QString &condition);

} // namespace repair
