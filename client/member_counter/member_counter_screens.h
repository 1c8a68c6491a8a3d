// Registers the member counter with the screen openers; called once by main.cpp.
#pragma once

namespace member_counter {
void registerScreens();
} // namespace member_counter
