// Reads the first worksheet of an .xlsx file (Office Open XML in a zip archive, parsed with QXmlStreamReader): the
// workbook's sheet order, shared and inline strings, number formats that show dates, cached formula values.
#pragma once

#include "loaded_sheet.h"

namespace spreadsheet {

// What one part of the archive may inflate to; a larger part makes the file unreadable, so that a
// small crafted archive cannot take the memory.
constexpr qint64 xlsxMaxSheetBytes = 256LL * 1024 * 1024;
constexpr qint64 xlsxMaxSharedStringsBytes = 128LL * 1024 * 1024;
constexpr qint64 xlsxMaxOtherPartBytes = 16LL * 1024 * 1024;

// Returns false and sets *error when the file cannot be read as an .xlsx workbook.
bool readXlsxFirstSheet(const QString &path, LoadedSheet *sheet, QString *error);

} // namespace spreadsheet
