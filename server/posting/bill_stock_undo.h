// Undoing the stock of a bill that goes away as a whole (a voided consumption bill).
#pragma once

#include "db/database.h"

#include <QString>

namespace posting {

// Takes the stock effects of every ledger row of bill `billId` back, newest first, corrects the
// stock after each newer row of its parts and deletes the bill's ledger rows. Refuses, before
// anything is kept, stock that would fall below zero unless Sys_Setup.Fkc allows it.
void undoBillStock(db::SqlRunner &tx, const QString &billId);

} // namespace posting
