// The pickers and bill dialogs other subsystems open, as typed entry points: a bill screen links
// this header's library, never the dialogs. Installed by pickers::registerScreens.
#pragma once

#include <entry_point.h>

namespace pickers {

} // namespace pickers
