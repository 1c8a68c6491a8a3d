// Writes a worksheet as an .xls file: a BIFF8 workbook stream inside a compound document. Texts are
// stored as UTF-16 (Chinese texts stay intact), numbers as numbers.
#pragma once

#include "sheet_contents.h"

namespace spreadsheet {

// The format's own limits.
constexpr int xlsMaxRows = 65536;
constexpr int xlsMaxColumns = 256;

// Returns false and sets *error when the contents exceed the limits above or the file cannot be
// written; an existing file is then left as it was.
bool writeXls(const SheetContents &sheet, const QString &path, QString *error);

} // namespace spreadsheet
