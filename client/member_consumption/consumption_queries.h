// The SQL texts of the checkout and its line dialogs. Every text typed by the operator enters as a
// quoted literal or an escaped LIKE pattern.
#pragma once

#include <QString>

namespace member_consumption {

// The active car-care service items (kinds 0 and 2) whose code, name or short code contains the
// text; all of them for a blank text. Columns s_id, S_Name, S_Price.
QString serviceSearchSql(const QString &search);
// The stock rows of active parts in the listed warehouses (an SQL in-list) whose code, name, short
// code or barcode contains the text.
QString productSearchSql(const QString &search, const QString &warehouseList);
// The active staff of `branch` whose number, name or short code begins with the text.
QString staffSearchSql(const QString &search, const QString &branch);
// Staff of any branch, stopped or not, named exactly `name`.
QString staffNamedSql(const QString &name);
// The stock of a part in one warehouse.
QString stockSql(const QString &part, const QString &warehouse);

} // namespace member_consumption
