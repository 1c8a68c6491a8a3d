// Installs the member counter's entries (member_counter/checkout_link.h) with this subsystem's
// checkout and package-use dialogs; called once by registerScreens.
#pragma once

namespace member_consumption {

void installCounterLinks();

} // namespace member_consumption
