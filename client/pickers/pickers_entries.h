// The pickers and bill dialogs other subsystems open, as typed entry points: a bill screen links
// this header's library, never the dialogs. Installed by pickers::registerScreens.
#pragma once

#include "bill_dialogs.h"
#include "sales_line.h"
#include "sales_part_picker.h"

#include <entry_point.h>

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

} // namespace pickers
