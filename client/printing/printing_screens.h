// Makes the printing screens reachable from the main window, its menu and the hub pages.
#pragma once

namespace printing {

void registerScreens();

} // namespace printing
