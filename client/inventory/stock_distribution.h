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
// The stock rows of the pivot: p_id, p_name, P_Unit, part_cb, part_sl, P_RetailPrice, w_name.
QString pivotStockSql(const QString &warehouse, const QString &permittedWarehouses, const QString &search);
// The index of `name` among the list's items (item 0 being "所有仓库"), compared without case and
// surrounding blanks; -1 when none matches.
int warehouseIndex(const QStringList &items, const QString &name);
// Folds the stock rows into `pivot` (created anew from pivotFields): one row per part, the
// warehouse group of each row set and the totals summed. Rows of a warehouse not in `items` are
// left out.
void foldPivot(ClientDataSet &stockRows, ClientDataSet &pivot, const QStringList &items);

// One part's stock in the given warehouses: w_name, Part_SL, Part_CB, zje.
QString partStockSql(const QString &partId, const QString &wareList);
// One part's sales and returns between two days: quantity, amount, cost and profit.
QString partSalesSql(const QString &partId, const QDate &from, const QDate &to);

} // namespace inventory
