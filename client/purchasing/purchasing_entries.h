// The purchasing screens other subsystems open, as typed entry points: a subsystem links this
// header's library, never the purchasing screens. Installed by purchasing::registerScreens.
#pragma once

#include "shell/entry_point.h"

#include <QString>
#include <optional>

namespace purchasing {

// The receipt a return or an issue refers to, chosen in "进退货查询".
struct PickedReceipt
{
    QString id;
    QString supplierId; // Provide_id
    QString date;       // Date_Time
};
// "进退货查询" as a picker: a receipt not yet returned against; nothing when cancelled.
inline core::EntryPoint<std::optional<PickedReceipt>()> pickPurchaseReceipt{u"进退货查询"};

} // namespace purchasing
