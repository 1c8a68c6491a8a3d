// "商品进货月分析" and "商品销售月分析": one row per part with its quantity and amount in each month
// of a year and the year's totals.
#pragma once

#include "reports/summary_filter.h"

#include <data_packet.h>

namespace reports {

enum class MonthlySide { Purchases, Sales };

// The year's lines under the category, warehouse, counterparty and part-text filters of `f`
// (`f.days` is ignored), grouped per part and month.
QString monthlyPartsSql(MonthlySide side, int year, const SummaryFilter &f);
// spid, spmc, dw, gg, zsl, zje, sl1…sl12, je1…je12; sales rows are keyed by code and name.
DataPacket monthlyPartRows(MonthlySide side, const DataPacket &groups);

// The month captions "一月份" … "十二月份" and the chart's labels "一月" … "十二月".
QString monthCaption(int month);
QString monthLabel(int month);

} // namespace reports
