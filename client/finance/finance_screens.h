// The registration of the finance windows, called once by main.cpp.
#pragma once

namespace finance {

void registerScreens();

} // namespace finance
