// The grid services every screen shares: the uniform set-up of a screen's grids, the column
// chooser, the spreadsheet export and printing with preview.
#pragma once

#include <QString>

class QWidget;

namespace grids {
class DataGrid;
}

namespace U_Public {

// Gives every DataGrid the screen holds the uniform look and the behaviour its Tag asks for.
void SetDBGrid(QWidget *Sender);
// The column chooser for one grid; needs right 9 of group 7.
void SeTtitle(grids::DataGrid *T_DBGridEh);
// Exports the grid to an .xls or .xlsx file the operator chooses; nothing for an empty dataset.
void SaveExcel(grids::DataGrid *sDBGridEh);
// Prints the grid under Title through a print preview; nothing for an empty dataset.
void PrintGrid(grids::DataGrid *pDBGridEh, const QString &Title);

} // namespace U_Public
