// Column layouts of DataGrids (width, order, visibility) kept in Grid.ini: one section per screen,
// one key per grid (its object name). Screens restore them on creation and save them on closing.
//
// A layout is written as "FIELD:width:visible|..." in the order the columns are shown. Restoring
// applies what still matches a column of the grid by field name and ignores the rest, so a layout
// saved before a column was added or removed does no harm.
#pragma once

#include <QString>

class QWidget;

namespace grids {

class DataGrid;

QString layoutText(const DataGrid &grid);
void applyLayoutText(DataGrid &grid, QStringView text);

void restoreGridLayout(DataGrid &grid, const QString &section);
// Returns false when Grid.ini could not be written.
bool saveGridLayout(const DataGrid &grid, const QString &section);

// Every DataGrid of the screen, under the screen's section (its object name unless given).
void restoreGridLayouts(QWidget &screen, const QString &section = {});
bool saveGridLayouts(QWidget &screen, const QString &section = {});

} // namespace grids
