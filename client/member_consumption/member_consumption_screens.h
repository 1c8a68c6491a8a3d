// Registers the checkout and installs its entry point; called once by main.cpp.
#pragma once

namespace member_consumption {

void registerScreens();

} // namespace member_consumption
