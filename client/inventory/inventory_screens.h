// Makes the inventory's screens real in the screen table; called once by main.cpp.
#pragma once

namespace inventory {

void registerScreens();

} // namespace inventory
