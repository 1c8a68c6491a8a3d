// Every screen of the program, registered with the screen openers: the program's start and the
// tests that walk all screens use the one list.
#pragma once

namespace screens {

void registerAllScreens();

} // namespace screens
