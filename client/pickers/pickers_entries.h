// The pickers and bill dialogs other subsystems open, as typed entry points: a bill screen links
// this header's library, never the dialogs. Installed by pickers::registerScreens.
#pragma once

#include "pickers/bill_dialogs.h"
#include "pickers/customer_picker.h"
#include "pickers/line_import.h"
#include "pickers/member_picker.h"
#include "pickers/part_candidates.h"
#include "pickers/picked_lines.h"
#include "pickers/sales_line.h"
#include "pickers/sales_part_picker.h"
#include "pickers/supplier_picker.h"
#include "shell/entry_point.h"

#include <QPoint>
#include <client_dataset.h>
#include <optional>

namespace pickers {

// "选择配件" for a sales-side or repair bill: the lines the operator picked, in order; empty when
// cancelled.
inline core::EntryPoint<QList<PickedLine>(const SalesPickerRequest &)> selectSalesParts{u"选择配件"};
// "输入金额或配件数量" for one sales-side line; nothing when cancelled.
inline core::EntryPoint<std::optional<SalesLineEntry>(const SalesLineRequest &)> enterSalesLine{u"输入金额或配件数量"};
// "保存单据提示" before a two-way save; nothing when cancelled.
inline core::EntryPoint<std::optional<SaveMode>(const SaveModeRequest &)> chooseSaveMode{u"保存单据提示"};
// "设置本单折扣": the rate for every line; nothing when cancelled.
inline core::EntryPoint<std::optional<double>()> askBillDiscount{u"设置本单折扣"};
// "删除单据" for a settled bill: the reason the operator typed; nothing when cancelled.
inline core::EntryPoint<std::optional<QString>(const BillSummary &)> askDeleteReason{u"删除单据"};
// "反结账" for a settled bill, the counterparty captioned "客户名称：" or "供货商名称：": true when
// the operator confirmed.
inline core::EntryPoint<bool(const BillSummary &, const QString &counterpartyCaption)> confirmReverseSettlement{
    u"反结账"};
// "销售临时配件", empty or with an existing line; the part as entered, nothing when cancelled.
inline core::EntryPoint<std::optional<TemporaryPart>(const std::optional<TemporaryPart> &)> enterTemporaryPart{
    u"销售临时配件"};
// "选择客户" for a bill or voucher: the chosen customer, nothing when cancelled.
inline core::EntryPoint<std::optional<ChosenCustomer>(const CustomerPick &)> selectCustomer{u"选择客户"};
// "选择会员" for a bill made out to a member: the chosen usable member, nothing when cancelled.
inline core::EntryPoint<std::optional<ChosenMember>()> selectMember{u"选择会员"};
// The member counter's drop-down picker over its candidates, which typing in the picker may query
// again, placed with its top edge at `below` and centred on its x (screen coordinates): true when
// the operator took the candidates' current row.
inline core::EntryPoint<bool(ClientDataSet &candidates, QPoint below)> chooseAmongMembers{u"选择会员"};
// "选择供货商": the chosen supplier, nothing when cancelled.
inline core::EntryPoint<std::optional<ChosenSupplier>()> selectSupplier{u"选择供货商"};
// "选择配件" of the purchase receipt, order and surplus bill: the picked lines, none when cancelled.
inline core::EntryPoint<QList<PickedStockLine>(const PurchasePick &)> selectPurchaseParts{u"选择配件"};
// "选择配件" of the purchase return, loss bill and transfer: the picked lines, none when cancelled.
inline core::EntryPoint<QList<PickedStockLine>(const StockPick &)> selectStockParts{u"选择配件"};
// "导入Excel文件": appends the spreadsheet's lines to the bill's line dataset `lines`, after its
// own; `warehouses` are offered for the sales bills' lines.
inline core::EntryPoint<void(ImportBill, const QStringList &warehouses, ClientDataSet &lines)> importLines{
    u"导入Excel文件"};

} // namespace pickers
