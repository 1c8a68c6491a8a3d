// The member screens' registration with the screen table, called once by main.cpp.
#pragma once

namespace members {

void registerScreens();

} // namespace members
