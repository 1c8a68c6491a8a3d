// The finance windows open by class name from the finance hub, the main window and its menu
// (shell/screen_openers.h); no other subsystem calls into them, so this header offers the logic
// units' types alone.
#pragma once

#include "finance/cash_book.h"
#include "finance/cash_entries.h"
#include "finance/expense_entries.h"
