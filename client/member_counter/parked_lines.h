// A member's parked lines brought back for the checkout: services and products as new lines and
// package uses as marks on the member's package lines.
#pragma once

#include <QString>

class ClientDataSet;

namespace member_counter {

// Appends the parked service and product lines (ids 1, 2, … in order) and ticks the package line of
// each parked use with its amount and warehouse; a use whose line is gone is dropped. False when a
// query failed (already shown).
bool restoreParked(const QString &card, ClientDataSet &services, ClientDataSet &products, ClientDataSet &packages);

} // namespace member_counter
