// "采购汇总报表": the lines of purchase receipts and returns of a span of days, grouped by part,
// part category and supplier, each with the bill lines behind a summary row. Every tab prices a
// line at dj × dzl, so the three tabs agree; categories are left-joined.
#pragma once

#include "reports/sales_summary.h"

namespace reports {

enum class PurchaseGrouping { Part, Category, Supplier };

// The kinds of "所有单据", "进货单据", "退货单据" by the list's position.
QList<int> purchaseKindsAt(int item);

QString purchaseSummarySql(PurchaseGrouping g, const SummaryFilter &f);
DataPacket mergePurchaseSummary(PurchaseGrouping g, const DataPacket &groups);
// The lines of one summary row: spid, lxid or ghsid.
QString purchaseSummaryLinesSql(PurchaseGrouping g, const SummaryFilter &f, const QString &key);

} // namespace reports
