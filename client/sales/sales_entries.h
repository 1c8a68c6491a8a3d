// The sales screens other subsystems open, as typed entry points: a subsystem links this header's
// library, never the sales screens. Installed by sales::registerScreens.
#pragma once

#include "sales/sale_handover.h"
#include "shell/entry_point.h"

#include <QString>
#include <currency.h>
#include <optional>

namespace sales {

// The parts sale opened modally to complete a temporary bill or deliver an order, preloaded with
// `preload`: true after a successful save, false when the operator left it.
inline core::EntryPoint<bool(const SalePreload &preload)> completeSale{u"配件销售"};

// "修改本单快递" of the sales query: true when the server changed the bill.
inline core::EntryPoint<bool(const SaleCourier &bill)> changeSaleCourier{u"修改本单快递信息"};

// "打开临时保存单": the temporary sale the operator chose in the temporary-bill list (kind 4).
inline core::EntryPoint<std::optional<ChosenBill>()> chooseTemporarySale{u"查询临时保存单"};
// "打开临时保存单" of the sales return: the temporary return chosen in the list (kind 5).
inline core::EntryPoint<std::optional<ChosenBill>()> chooseTemporarySalesReturn{u"查询临时保存单"};
// "过账" of the docked temporary-bill list: the sale (kind 4) or the sales return (kind 5) loaded
// with the temporary bill and shown modally; true when it was saved.
inline core::EntryPoint<bool(const ChosenBill &bill)> completeTemporarySale{u"配件销售"};
inline core::EntryPoint<bool(const ChosenBill &bill)> completeTemporarySalesReturn{u"销售退货"};
// "打开销售订单": the order the operator chose in the sales order screen, opened without its entry page.
inline core::EntryPoint<std::optional<ChosenBill>()> chooseSalesOrder{u"销售订单"};

// A stored sales order as the sale screen takes it over ("订单出库" and "打开销售订单").
struct OrderForSale
{
    QString orderId;    // id: the sale sends it back as old_id or DD_ID
    QString customerId; // Provide_id
    QString warehouse;  // W_Name of the order's current line
    QString handler;    // Personnel_Name
    QString account;    // Settlement
    QString remark;     // dj_bz
    Currency deposit;   // yfje
};

// "配件销售" filled from an order and shown modally; the sale screen loads the order's lines
// (those of quantity 0 left out) itself.
inline core::EntryPoint<void(const OrderForSale &)> sellOrder{u"配件销售"};

// "打开销售订单": the sales order list as a picker; the order chosen for "订单出库", nothing when
// cancelled.
inline core::EntryPoint<std::optional<OrderForSale>()> pickSalesOrder{u"销售订单"};

// A settled sale as the sales return screen takes it ("打开销售单").
struct SaleToReturn
{
    QString id;
    QString counterpartyId; // c_id
    QString date;           // Date_Time
    QString warehouse;      // W_Name
    QString handler;        // Personnel_Name
    QString account;        // Settlement
    QString remark;         // BZ
};

// "销售及退货查询" as the picker of the sale being returned; nothing when cancelled.
inline core::EntryPoint<std::optional<SaleToReturn>()> pickSaleToReturn{u"销售及退货查询"};

// "收款" of the receivables screen: the receipt voucher for the customer (KhOrHy 0) or member
// (1) `id`, empty for none; true when a receipt was saved.
inline core::EntryPoint<bool(const QString &id, int KhOrHy)> receiveMoney{u"收款单"};

} // namespace sales
