// The spreadsheet export of the preview: the texts of each page as cells of a worksheet, rows by
// their vertical position and columns by the left edges that the report's texts share.
#pragma once

#include "page_list.h"

namespace platform::report_engine {

bool exportXlsx(const PageList &pages, const QString &path, QString *error);

// The cell grid of one page, as the export writes it; for tests.
struct SheetCell
{
    int row;
    int column;
    QString text;
};
std::vector<SheetCell> sheetCells(const PageList &pages, size_t pageIndex);

} // namespace platform::report_engine
