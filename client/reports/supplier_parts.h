// "供货商商品销售查询": for one supplier, what was bought of each part from it in a span of days,
// what was sold of the same parts, and their whole stock now. "商品进价分析": the purchase receipt
// lines of a span and the price trend of one part.
#pragma once

#include "reports/summary_filter.h"

#include <QStringList>
#include <client_dataset.h>
#include <data_packet.h>

namespace reports {

inline const QString chooseSupplier = QStringLiteral("请选择要查询的供货商");

// The supplier code of the name as typed.
QString supplierIdSql(const QString &name);

// Purchases from the supplier grouped by part; one row per part whatever names its bills carry.
QString supplierPurchasesSql(const DayRange &days, const QString &supplierId, const QString &partText);
// Sales of every part ever bought from the supplier.
QString supplierSalesSql(const DayRange &days, const QString &supplierId, const QString &partText);
// Today's stock of those parts over every warehouse.
QString supplierStockSql(const QString &supplierId);

struct SupplierPartSources
{
    DataPacket purchases, sales, stock;
    QString supplierId, supplierName; // the looked-up supplier, for parts sold but not bought in the span
};
DataPacket supplierPartRows(const SupplierPartSources &s);

enum class LineChoice { All, Purchases, Sales };
// A part's lines of every supplier and customer in the span.
QString supplierPartLinesSql(const DayRange &days, const QString &partId, LineChoice choice);

// The purchase receipt lines of the span under the part text and category.
QString purchasePriceLinesSql(const DayRange &days, const QString &partText, const QString &categoryCodes);

struct TrendPoint
{
    QString label; // the day of the line
    double value = 0;
};
// One point per line of the part, in the list's order, valued at the net unit price dj × dzl.
QList<TrendPoint> priceTrend(ClientDataSet &lines, const QString &partId);

} // namespace reports
