// The master-data screens other subsystems open, as typed entry points: a subsystem links this
// header's library, never the master-data screens. Installed by master_data::registerScreens.
#pragma once

#include "lookup_lists.h"

#include <entry_point.h>

namespace master_data {

// "编辑信息" on that page; the changes the operator made, for the opener to mirror in its lists.
inline core::EntryPoint<QList<LookupEdit>(LookupPage)> editLookupLists{u"编辑信息"};

} // namespace master_data
