// Makes the master-data screens reachable: their factories in the screen registry and the typed
// entry points of master_data_entries.h. Called once at start-up.
#pragma once

namespace master_data {

void registerScreens();

} // namespace master_data
