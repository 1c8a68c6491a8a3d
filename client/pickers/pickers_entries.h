// The pickers and bill dialogs other subsystems open, as typed entry points: a bill screen links
// this header's library, never the dialogs. Installed by pickers::registerScreens.
#pragma once

#include "customer_picker.h"
#include "line_import.h"
#include "part_candidates.h"
#include "picked_lines.h"
#include "supplier_picker.h"

#include <client_dataset.h>
#include <entry_point.h>
#include <optional>

namespace pickers {

// "选择客户" for a bill or voucher: the chosen customer, nothing when cancelled.
inline core::EntryPoint<std::optional<ChosenCustomer>(const CustomerPick &)> selectCustomer{u"选择客户"};
// "选择供货商": the chosen supplier, nothing when cancelled.
inline core::EntryPoint<std::optional<ChosenSupplier>()> selectSupplier{u"选择供货商"};
// "选择配件" of the purchase receipt, order and surplus bill: the picked lines, none when cancelled.
inline core::EntryPoint<QList<PickedLine>(const PurchasePick &)> selectPurchaseParts{u"选择配件"};
// "选择配件" of the purchase return, loss bill and transfer: the picked lines, none when cancelled.
inline core::EntryPoint<QList<PickedLine>(const StockPick &)> selectStockParts{u"选择配件"};
// "导入Excel文件": appends the spreadsheet's lines to the bill's line dataset `lines`, after its
// own; `warehouses` are offered for the sales bills' lines.
inline core::EntryPoint<void(ImportBill, const QStringList &warehouses, ClientDataSet &lines)> importLines{
    u"导入Excel文件"};

} // namespace pickers
