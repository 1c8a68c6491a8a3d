// What the sales return reads and sends besides the shared bill-entry packets: its line layout,
// the lines of the sale it takes back, and the amount refunded onto a member's card. No widgets.
#pragma once

#include <QList>
#include <QString>
#include <client_dataset.h>

namespace sales {

// CDS_XSTH: the stock bill line with the category, the warehouse each line goes back into and the
// cost of a temporary part.
QList<FieldDef> returnLineFields();

// The counterparty kind (KhHyZt) and id of a settled sale.
QString saleCounterpartySql(const QString &saleId);
// The lines of settled sale `saleId` with a quantity, as sold: the part lines first (cost 0), then
// the temporary parts with their stored cost, each with its warehouse.
QString saleLinesToReturnSql(const QString &saleId);

// FK_czk: the paid amount goes onto the member's card only for a member's return with the box
// ticked; four decimals.
double cardRefund(bool memberMode, bool refundToCard, double paid);

inline constexpr char16_t returnNegativeDebt[] = u"欠款金额不能为负数，请调整后再保存！";

} // namespace sales
