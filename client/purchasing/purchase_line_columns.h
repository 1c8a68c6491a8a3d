// The columns of a purchase-side bill's lines as purchasing::purchaseBillLinesSql reads them, shown
// below a bill by the payables ledger and the receipts and returns query.
#pragma once

#include "grids/dataset_model.h"

#include <QList>

namespace purchasing {

QList<grids::GridColumn> purchaseBillLineColumns();

} // namespace purchasing
