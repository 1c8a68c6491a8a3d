// The candidate lists of the purchase-side and stock-side part pickers and what picking one puts
// into the quantity dialog. No widgets.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <client_dataset.h>
#include <master_data/line_entry.h>

namespace pickers {

// The columns a candidate matches the search text in.
QStringList partSearchColumns();

// Parts that are not stopped, each with `sl`, its stock summed over `warehouses` (0 without a stock
// row there), matching the search and of the category codes when given.
QString purchaseCandidatesSql(const QStringList &warehouses, const QString &search, const QString &categoryCodes);
// The stock-managed parts with a stock row in `warehouse`, with its quantity Part_SL and cost
// Part_CB there; those at 0 left out when `hideEmpty`.
QString stockCandidatesSql(const QString &warehouse, bool hideEmpty, const QString &search,
                           const QString &categoryCodes);
// Parts the supplier delivered (purchase receipts), with `rq`, the date of the last delivery.
QString supplierPartsSql(const QString &supplierId, const QString &search, const QString &categoryCodes);

// What the purchase-side picker puts into the quantity dialog for the current candidate: the
// latest purchase price as "进货价：" and the four prices of its menu.
master_data::LineRequest purchaseLineRequest(ClientDataSet &candidate);

// The bill a stock-side picker works for; the value is the dialog's Tag.
enum class StockBill { PurchaseReturn = 0, Loss = 1, Transfer = 3 };
// What the stock-side picker puts into the quantity dialog: the starting price by bill kind (the
// latest purchase price, the retail price as "报损单价：", or "调拨单价：" at the stock cost when
// `transferAtCost`, else retail), and the planned purchase prices in the menu of a purchase return.
master_data::LineRequest stockLineRequest(ClientDataSet &candidate, StockBill bill, bool transferAtCost);

// What the opener of the purchase-side picker sets.
struct PurchasePick
{
    QString supplierId, supplierName;
    // Whose history the quantity dialog shows: purchases for a receipt or surplus bill, sales for
    // a purchase order.
    master_data::LineHistory history = master_data::LineHistory::Purchases;
    bool priceLocked = false; // the operator may not change purchase prices
    bool supplierPage = true; // the page of the supplier's parts; a surplus bill has no supplier
};

// What the opener of the stock-side picker sets.
struct StockPick
{
    QString warehouse;
    StockBill bill = StockBill::PurchaseReturn;
    QString supplierId, supplierName; // a purchase return's supplier
    bool priceLocked = false;
    bool supplierPage = false; // shown by the purchase return
    bool queryFirst = true;    // the purchase return opens with empty lists
};

// The picker's caption for its warehouse and, when one is known, its supplier.
QString stockPickerCaption(const QString &warehouse, const QString &supplierName);
QString withSupplier(const QString &caption, const QString &supplierName);

} // namespace pickers
