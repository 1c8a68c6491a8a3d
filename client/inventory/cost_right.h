// Costs in the stock screens are shown only with the inventory group's cost right (5/12): unit
// costs, cost totals and whatever is valued at cost.
#pragma once

#include <QStringView>
#include <initializer_list>

namespace grids {
class DataGrid;
}

namespace inventory {

bool costsShown();
// Hides the columns of `fields` that `grid` has, when the operator may not see costs.
void hideCostColumns(grids::DataGrid *grid, std::initializer_list<QStringView> fields);

} // namespace inventory
