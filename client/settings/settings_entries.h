// The settings screens other subsystems open, as typed entry points: a subsystem links this
// header's library, never the settings screens. Installed by settings::registerScreens.
#pragma once

#include "shell/entry_point.h"

#include <client_dataset.h>
#include <optional>

namespace settings {

// "添加供货商" from a picker: the number of the supplier saved last, nothing when none was saved.
inline core::EntryPoint<std::optional<QString>()> addSupplier{u"添加供货商"};
// "修改供货商" for the current row of a supplier list (the columns of the supplier lists), the
// opening debt open to change when `openingEditable`: the supplier's number after a save, nothing
// when cancelled.
inline core::EntryPoint<std::optional<QString>(ClientDataSet &row, bool openingEditable)> modifySupplier{u"修改供货商"};

} // namespace settings
