// The report screens' registration with the screen table, called once by main.cpp.
#pragma once

namespace reports {

void registerScreens();

} // namespace reports
