// The workshop's category and fault lists and the temporary repair bill list: the entries of
// repair_entries.h are defined beside them, and registerSettingsScreens() makes the lists
// reachable from the main menu; called once at start-up.
#pragma once

#include "repair/repair_entries.h"

namespace repair {

void registerSettingsScreens();

} // namespace repair
