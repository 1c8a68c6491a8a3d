// The repair workshop's screens made real for the screen openers; called once by main.cpp.
#pragma once

namespace repair {

void registerScreens();

} // namespace repair
