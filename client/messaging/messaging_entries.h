// The messaging screens other subsystems open, as typed entry points: a subsystem links this
// header's library, never the messaging screens. Installed by messaging::registerScreens.
#pragma once

#include "shell/entry_point.h"

#include <QStringList>

namespace messaging {

// The SMS centre on "自定义短信群发" with these numbers in its list (reminders, member and customer
// reports, prospective members).
inline core::EntryPoint<void(const QStringList &numbers)> sendToNumbers{u"短信群发"};

} // namespace messaging
