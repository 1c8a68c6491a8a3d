// Reads the first worksheet of an .xls file (BIFF inside a compound document) through freexl.
#pragma once

#include "loaded_sheet.h"

namespace spreadsheet {

// Returns false and sets *error when the file cannot be read as an .xls workbook.
bool readXlsFirstSheet(const QString &path, LoadedSheet *sheet, QString *error);

} // namespace spreadsheet
