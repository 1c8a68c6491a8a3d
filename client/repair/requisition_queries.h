// The saved material requisitions (lld rows, one per line with the header repeated) as their
// query shows them: SQL text of the list and of a requisition's lines, the query's texts, and the
// check of a new line price. No widgets.
#pragma once

#include <QString>

namespace repair {

inline constexpr int changePriceRight = 3;        // repair right "修改配件价格"
inline constexpr int deleteRequisitionRight = 18; // repair right "删除领料单"
inline constexpr auto unsettledRequisitions = u"未结算的领料单";
inline constexpr auto settledRequisitions = u"已结算的领料单";
inline constexpr auto settledNotDeleted = u"已结算的领料单不能删除！";
inline constexpr auto settledLineNotDeleted = u"已结算的领料不能删除！";
inline constexpr auto settledNotRepriced = u"已结算的领料单不能修改价格！";
inline constexpr auto deleteRequisitionQuestion = u"是否要删除当前选中的领料单?";
inline constexpr auto deleteRequisitionLineQuestion = u"是否要删除当前选中的配件?";

struct RequisitionFilter
{
    QString from, to;     // "yyyy-mm-dd", both included
    QString handler;      // Personnel_Name; empty: all staff
    int settled = -1;     // Jszt; -1: both
    QString counterparty; // contained in DW_ID, DW_Name or Car_NO; empty: no condition
};

// One row per requisition with its header columns and the status text zt, newest first.
QString requisitionsSql(const RequisitionFilter &filter);
// The catalogue-part lines of one requisition (temporary parts left out), quantities and totals
// as positive numbers, in entry order.
QString requisitionLinesSql(const QString &id);
// The refusal of a new price and rate for a line, empty when acceptable: a price below 0 or a
// rate outside 0..1 would store a line the settlement cannot bill.
QString linePriceRefusal(double price, double rate);

} // namespace repair
