// Makes the sales screens openable by class name and installs the sales entry points. Called once
// by main.cpp.
#pragma once

namespace sales {

void registerScreens();

} // namespace sales
