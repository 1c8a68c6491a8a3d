// The spreadsheet export of a DataGrid: every row of the dataset in the grid's order, the shown
// columns with their titles, and the footer row when the grid shows one.
#pragma once

#include <sheet_contents.h>

namespace grids {

class DataGrid;

spreadsheet::SheetContents gridSheet(const DataGrid &grid);
// The name to write: the chosen name as typed when it already ends in .xls or .xlsx (any case),
// otherwise with ".xls" appended.
QString exportFileName(const QString &chosen);
// Writes .xlsx for a name ending in .xlsx, .xls otherwise. False with *error set on failure.
bool exportGrid(const DataGrid &grid, const QString &path, QString *error);

} // namespace grids
