// The screens registered with the openers (screen_openers.h), for the tests that walk them all.
#pragma once

#include <QStringList>

namespace screens {

// The classes registered as tab screens, sorted.
QStringList registeredTabScreens();

} // namespace screens
