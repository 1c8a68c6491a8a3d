// Makes the messaging subsystem reachable: the main window's SMS hooks (state, reminder pop-ups,
// birthday job) and, once they exist, its screens. Called once at start-up.
#pragma once

namespace messaging {

void registerScreens();

} // namespace messaging
