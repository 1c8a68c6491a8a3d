// The edited print copy of a settled repair bill gets its own repair right (position 26) and a log
// of every print of it, so that a printed copy can be traced to its operator and compared with the
// settled bill it was made from.
#pragma once

#include "db/database.h"

namespace db::schema {

// One row per print, preview or PDF of an edited copy: who, when, which bill, the total printed
// and the bill's settled total at that moment.
Table editedCopyPrintLogTable();

// Migration 13: creates Wxd_Temp_PrintLog and grants admin's stored repair rights position 26.
void addEditedCopyRightAndLog(Migrator &migrator);

} // namespace db::schema
