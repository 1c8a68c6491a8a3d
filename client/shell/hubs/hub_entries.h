// What the hub pages ask of screens in subsystems the shell does not link, as typed entry points:
// each is declared here and installed by the subsystem that owns the screen when it registers its
// screens. The hubs call them on a screen they opened by class name.
#pragma once

#include "shell/entry_point.h"

class QWidget;

namespace hubs {

// The members hub's "会员积分查询": the opened points screen shows its changes page alone.
inline core::EntryPoint<void(QWidget &)> showPointsQueryOnly{u"会员积分查询"};

} // namespace hubs
