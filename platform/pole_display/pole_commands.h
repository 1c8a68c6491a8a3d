// The commands of the customer pole display, as the bytes it expects.
#pragma once

#include <QByteArray>

namespace pole_display {

// Form feed: clears the display.
QByteArray clearCommand();
// ESC "s" and the indicator's number in decimal digits.
QByteArray indicatorCommand(int indicator);
// ESC "Q" "A", the amount as its shortest decimal text (at most 15 significant digits, "." as the
// separator, no trailing zeros: 12.5, 100, 0) and CR.
QByteArray amountCommand(double amount);

} // namespace pole_display
