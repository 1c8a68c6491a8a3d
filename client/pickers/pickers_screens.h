// Makes the pickers and bill dialogs real and installs their entry points. Called once by main.cpp.
#pragma once

namespace pickers {

void registerScreens();

} // namespace pickers
