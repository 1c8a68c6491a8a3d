// Writes a worksheet as an .xlsx file (Office Open XML) through libxlsxwriter.
#pragma once

#include "sheet_contents.h"

namespace spreadsheet {

constexpr int xlsxMaxRows = 1048576;
constexpr int xlsxMaxColumns = 16384;

// Returns false and sets *error when the contents exceed the limits above or the file cannot be
// written.
bool writeXlsx(const SheetContents &sheet, const QString &path, QString *error);

} // namespace spreadsheet
