// "销售汇总报表": the part lines of sales, returns, repair and car-care sales of a span of days,
// grouped by part, part category, customer or member, and handler, each with the bill lines behind a
// summary row. Categories are left-joined, so a part whose category row is missing still counts.
#pragma once

#include "reports/summary_filter.h"

#include <data_packet.h>

namespace reports {

enum class SalesGrouping { Part, Category, Customer, Handler };

inline const QString temporaryParts = QStringLiteral("临时配件");
inline const QString walkInCustomer = QStringLiteral("无卡会员");
// The category key of the temporary parts.
inline const QString temporaryCategory = QStringLiteral("0");

// The kinds of "所有单据", "销售单据", "退货单据", "维修出库", "美容销售" by the list's position.
QList<int> salesKindsAt(int item);

// Groups per key and line kind, in a fixed order so that the first group of a key (whose unit and
// average price the part row keeps) is the same on every run and backend.
QString salesSummarySql(SalesGrouping g, const SummaryFilter &f);
// The summary rows of a grouping, merged from those groups in arrival order.
DataPacket mergeSalesSummary(SalesGrouping g, const DataPacket &groups);

// The summary row whose lines are listed: spid and spmc, lxid, khid, or ygmc.
struct SummaryRowKey
{
    QString key;
    QString name; // spmc on the part tab
};
// The lines of one summary row under the kind, counterparty, warehouse and handler filters.
QString salesSummaryLinesSql(SalesGrouping g, const SummaryFilter &f, const SummaryRowKey &row);

} // namespace reports
