/*
 * Hides cost figures from operators who lack one particular right.
 */
#include "inventory/cost_right.h"

#include "base/U_Public.h"
#include "grids/data_grid.h"

namespace inventory {

namespace {

constexpr int inventoryGroup = 5;
constexpr int seeCostsRight = 12;

} // namespace

bool costsShown()
{
    return core::hasRight(inventoryGroup, seeCostsRight);
}

void hideCostColumns(grids::DataGrid *grid, std::initializer_list<QStringView> fields)
{
    if (costsShown()) {
        return;
    }
    for (QStringView field : fields) {
        // A negative index means the grid lacks the field, so callers may name columns that are
        // not in every grid.
        if (const int column = grid->columnIndex(field); column >= 0) {
            grid->setColumnVisible(column, false);
        }
    }
}

} // namespace inventory
