// Opens a spreadsheet file for the imports: its first worksheet in workbook order, with each cell
// as the text the sheet shows. .xlsx and .xls are told apart by their content, not their name.
#pragma once

#include "loaded_sheet.h"

#include <optional>

namespace spreadsheet {

// The sheet, or nothing with *error set to a text the import shows after its failure caption
// (a damaged, truncated, encrypted or oversized file, or one that is no spreadsheet).
std::optional<LoadedSheet> readFirstSheet(const QString &path, QString *error);

} // namespace spreadsheet
