// The start-up reminder pop-ups: six reminder queries, each kind that finds something shown as one
// slide-in notice of its lines.
#pragma once

#include <QDate>

namespace U_Public {

void Show_TxPopUp();

} // namespace U_Public

namespace messaging {

// Show_TxPopUp for a given day; the number of notices shown.
int showReminders(const QDate &today);

} // namespace messaging
