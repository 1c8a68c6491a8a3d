// Makes the settings lists real: suppliers, operators and rights, warehouses, branches, the log,
// the other-settings panel, company data and the database upgrade. Called once by main.cpp.
#pragma once

namespace settings {

void registerScreens();

} // namespace settings
