// Registers the purchasing screens with the screen openers; called once by main.cpp.
#pragma once

namespace purchasing {

void registerScreens();

} // namespace purchasing
