// The sales screens' registration with the screen table, called once by main.cpp.
#pragma once

namespace sales {

void registerScreens();

} // namespace sales
