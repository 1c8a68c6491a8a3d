// The messaging screens other subsystems open, as typed entry points: a subsystem links this
// header's library, never the messaging screens. Installed by messaging::registerScreens.
#pragma once

#include <QStringList>
#include <currency.h>
#include <entry_point.h>

namespace messaging {

// The SMS centre on "自定义短信群发" with these numbers in its list (reminders, member and customer
// reports, prospective members).
inline core::EntryPoint<void(const QStringList &numbers)> sendToNumbers{u"短信群发"};

// The top-up message to the member of `card` (its balance read after the top-up), when the
// top-up messages are switched on.
inline core::EntryPoint<void(const QString &card, Currency received, Currency bonus)> sendTopUpMessage{u"会员交费短信"};

} // namespace messaging
