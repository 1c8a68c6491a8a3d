#include "pickers_screens.h"

#include "pickers_entries.h"

#include <screen_openers.h>

using namespace Qt::Literals::StringLiterals;

namespace pickers {

void registerScreens() {}

} // namespace pickers
