// The number columns of the stock reports: quantities, unit prices with four decimals and amounts
// with two, each right-aligned, quantities and amounts summed in the footer unless told not to.
#pragma once

#include "grids/dataset_model.h"

namespace inventory::columns {

grids::GridColumn quantity(const QString &field, const QString &title, bool summed = true);
grids::GridColumn price(const QString &field, const QString &title);
grids::GridColumn amount(const QString &field, const QString &title, bool summed = true);

} // namespace inventory::columns
