// The temporary-part sales query "临时配件销售查询" without its widgets: the SQL text of its one
// list of the sale, sales-return and repair lines of temporary parts with their cost and profit.
#pragma once

#include <QString>

namespace sales {

struct TemporaryPartFilter
{
    QString from, to;         // "yyyy-mm-dd", both included
    QString search;           // in the code, the part's name or the bill number; blank: none
    QString warehouse;        // empty: every warehouse of `listedWarehouses`
    QString listedWarehouses; // the operator's warehouses as an SQL in-list (U_Public::Get_Selectck)
};

// The movement lines of kinds 4, 5 and 6 with TempSpxx_Kc_SP 1, quantities as stored: cb the unit
// cost × sl, zje dj × sl × dzl, lr (dj × dzl − unit cost) × sl.
QString temporaryPartSalesSql(const TemporaryPartFilter &filter);

inline constexpr char16_t temporaryPartNote[] = u"该查询可以显示临时配件的销售情况，包含销售的配件和维修中使用的配件。";

} // namespace sales
