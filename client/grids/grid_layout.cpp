/*
 * Converts a grid's column layout to one line of text and back, and keeps that line in an ini
 * file. Saving walks the columns in visual order, so the order of the entries is itself the saved
 * order; restoring moves the matching sections into place from left to right. The screen-wide
 * functions do this for each DataGrid found below a widget. Save and restore must be given the
 * same section, and the object names must be set before either runs.
 */
#include "grids/grid_layout.h"

#include "base/client_settings.h"
#include "grids/data_grid.h"

#include <QHeaderView>

using namespace Qt::Literals::StringLiterals;

namespace grids {

namespace {

// A saved width outside this range is taken as damage, not as a choice.
constexpr int maxColumnWidth = 4000;

QString gridFile()
{
    return u"Grid.ini"_s;
}

// Unnamed grids share the key "Grid", so several grids on one screen need names of their own to
// keep separate layouts.
QString keyOf(const DataGrid &grid)
{
    return grid.objectName().isEmpty() ? u"Grid"_s : grid.objectName();
}

} // namespace

// Hidden columns are written too, which keeps their place and width for when they are shown again.
// An example is "P_ID:100:1|P_Name:160:0". A field name containing ":" or "|" would not survive
// the split on restoring.
QString layoutText(const DataGrid &grid)
{
    QStringList entries;
    for (int column : grid.columnsInOrder(false)) {
        entries << u"%1:%2:%3"_s.arg(grid.columns().at(column).fieldName)
                       .arg(grid.layoutWidth(column))
                       .arg(grid.columnVisible(column) ? 1 : 0);
    }
    return entries.join(u'|');
}

void applyLayoutText(DataGrid &grid, QStringView text)
{
    QHeaderView *header = grid.horizontalHeader();
    int nextVisual = 0;
    for (QStringView entry : text.split(u'|', Qt::SkipEmptyParts)) {
        const QList<QStringView> parts = entry.split(u':');
        if (parts.size() != 3)
            continue;
        const int column = grid.columnIndex(parts[0]);
        bool widthOk = false;
        bool visibleOk = false;
        const int width = parts[1].toInt(&widthOk);
        const int visible = parts[2].toInt(&visibleOk);
        // One bad part drops the whole entry, so its column keeps its present width, visibility
        // and relative order.
        if (column < 0 || !widthOk || !visibleOk || width < 0 || width > maxColumnWidth)
            continue;
        // A width of 0 leaves the present width alone. Otherwise the column is shown while it is
        // sized, and the saved visibility is applied afterwards so that it has the last word.
        if (width > 0) {
            grid.setColumnVisible(column, true);
            grid.setColumnWidth(column, width);
        }
        grid.setColumnVisible(column, visible != 0);
        // nextVisual is the first position not yet settled. For columns A, B, C and the saved
        // order C, A, B, C moves from 2 to 0, A is then already at 1 and B at 2. A repeated entry
        // lies left of nextVisual and neither moves nor uses up a position. Columns without an
        // entry end up after the settled ones.
        const int from = header->visualIndex(column);
        if (from > nextVisual)
            header->moveSection(from, nextVisual);
        if (from >= nextVisual)
            ++nextVisual;
    }
}

void restoreGridLayout(DataGrid &grid, const QString &section)
{
    const QString text = core::IniFile(gridFile()).readString(section, keyOf(grid));
    if (!text.isEmpty())
        applyLayoutText(grid, text);
}

bool saveGridLayout(const DataGrid &grid, const QString &section)
{
    return core::IniFile(gridFile()).writeString(section, keyOf(grid), layoutText(grid));
}

void restoreGridLayouts(QWidget &screen, const QString &section)
{
    const QString name = section.isEmpty() ? screen.objectName() : section;
    for (DataGrid *grid : screen.findChildren<DataGrid *>())
        restoreGridLayout(*grid, name);
}

bool saveGridLayouts(QWidget &screen, const QString &section)
{
    const QString name = section.isEmpty() ? screen.objectName() : section;
    bool ok = true;
    // The save stands before "&& ok" so that one failed grid does not keep the others from being
    // saved.
    for (const DataGrid *grid : screen.findChildren<DataGrid *>())
        ok = saveGridLayout(*grid, name) && ok;
    return ok;
}

} // namespace grids
