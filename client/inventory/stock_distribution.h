// The stock spread over the warehouses without widgets: the pivot of one row per part with a group
// of fields per warehouse, the rows it is folded from, and one part's stock and sales.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <client_dataset.h>

namespace inventory {

// P_ID, P_Name, P_Unit, sl, cbzj, xszj, then F_i_sl, F_i_cb, F_i_cbzj, F_i_xsj, F_i_xszj for
// i = 1 .. warehouseCount.
QList<FieldDef> pivotFields(int warehouseCount);
// The warehouse names of the stock rows the pivot reads (w_name), spelled as the stock rows spell
// them, in the database's order of them.
QString pivotWarehousesSql(const QString &warehouse, const QString &permittedWarehouses);
// The stock of the pivot summed by part, one row per part in the order of the part numbers: p_id,
// p_name, P_Unit, P_RetailPrice, then for each of `spellings` (from pivotWarehousesSql) i = 1 ..
// n_i (the part's stock rows in it, 0 or 1), sl_i and cb_i (their quantity and cost). Only the
// rows of `spellings` count: a part with none has no row.
QString pivotStockSql(const QStringList &spellings, const QString &warehouse, const QString &permittedWarehouses,
                      const QString &search);
// The index of `name` among the list's items (item 0 being "所有仓库"), compared without case and
// surrounding blanks; -1 when none matches.
int warehouseIndex(const QStringList &items, const QString &name);
// The spellings whose warehouse is among the list's items, in their order: pivotStockSql's columns.
QStringList listedSpellings(const QStringList &spellings, const QStringList &items);
// Folds the part rows of pivotStockSql(spellings, …) into `pivot` (created anew from
// pivotFields): one row per part, the warehouse group of each of its stock rows set in the order
// of `spellings` and the totals summed.
void foldPivot(ClientDataSet &partRows, const QStringList &spellings, ClientDataSet &pivot, const QStringList &items);

// One part's stock in the given warehouses: w_name, Part_SL, Part_CB, zje.
QString partStockSql(const QString &partId, const QString &wareList);
// One part's sales and returns between two days: quantity, amount, cost and profit.
QString partSalesSql(const QString &partId, const QDate &from, const QDate &to);

} // namespace inventory
