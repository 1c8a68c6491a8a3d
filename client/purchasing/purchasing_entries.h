// The purchasing screens other subsystems open, as typed entry points: a subsystem links this
// header's library, never the purchasing screens. Installed by purchasing::registerScreens.
#pragma once

#include <QString>
#include <entry_point.h>
#include <optional>

namespace purchasing {

// "进退货查询" as a picker of the purchase return ("打开入库单"): the number of a goods receipt
// not yet returned, nothing when cancelled.
inline core::EntryPoint<std::optional<QString>()> pickReturnableReceipt{u"进退货查询"};

} // namespace purchasing
