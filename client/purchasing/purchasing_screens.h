// The purchasing screens' registration with the screen table, called once by main.cpp.
#pragma once

namespace purchasing {

void registerScreens();

} // namespace purchasing
