// The columns of the repair query's grids and of the purchase records of a part, in the order and
// with the titles and footers the operator sees.
#pragma once

#include "grids/dataset_model.h"

#include <QList>

namespace repair {

QList<grids::GridColumn> billColumns();
QList<grids::GridColumn> serviceDetailColumns();
QList<grids::GridColumn> partDetailColumns();
QList<grids::GridColumn> serviceLineColumns();
QList<grids::GridColumn> partLineColumns();
QList<grids::GridColumn> purchaseRecordColumns();

// The fields shown only under the repair right "维修查询显示成本和利润".
inline constexpr const char16_t *billCostFields[] = {u"XS_CB", u"lr"};
inline constexpr const char16_t *partCostFields[] = {u"cb", u"lr"};

} // namespace repair
