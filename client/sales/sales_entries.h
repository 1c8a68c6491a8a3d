// The sales screens other subsystems open, as typed entry points: a subsystem links this header's
// library, never the sales screens. Installed by sales::registerScreens.
#pragma once

#include "sales/sale_handover.h"
#include "shell/entry_point.h"

namespace sales {

// The parts sale opened modally to complete a temporary bill or deliver an order, preloaded with
// `preload`: true after a successful save, false when the operator left it.
inline core::EntryPoint<bool(const SalePreload &preload)> completeSale{u"配件销售"};

// "修改本单快递" of the sales query: true when the server changed the bill.
inline core::EntryPoint<bool(const SaleCourier &bill)> changeSaleCourier{u"修改本单快递信息"};

// "打开临时保存单": the temporary sale the operator chose in the temporary-bill list (kind 4).
inline core::EntryPoint<std::optional<ChosenBill>()> chooseTemporarySale{u"查询临时保存单"};
// "打开销售订单": the order the operator chose in the sales order screen, opened without its entry page.
inline core::EntryPoint<std::optional<ChosenBill>()> chooseSalesOrder{u"销售订单"};

} // namespace sales
