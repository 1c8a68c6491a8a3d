// The money rules of bills, in one place for client and server: a line's total, the unit cost of a
// receipt, the moving-average cost of stock and the tolerance for totals sent by a client.
//
// Quantities and rates arrive as doubles (Float fields). Each counts as its shortest decimal form
// rounded to four decimals (Currency::fromDouble), so 0.1 is exactly one tenth; every product is
// then worked out exactly and rounded once, to four decimals, halves away from zero.
#pragma once

#include "currency.h"

namespace money {

// dj × dzl × sl: the line total of a bill line.
Currency lineTotal(Currency unitPrice, double discountRate, double quantity);
// dj × dzl: what one piece costs after the discount (the cost of a receipt line).
Currency discountedPrice(Currency unitPrice, double discountRate);
// quantity × unit cost: the value of stock.
Currency stockValue(double quantity, Currency unitCost);
// The unit cost after `quantity` pieces at `unitCost` join `stockQuantity` pieces at `stockCost`:
// (SL × CB + q × c) / (SL + q). With no stock before (SL ≤ 0) or nothing after, the cost is c.
Currency movingAverage(double stockQuantity, Currency stockCost, double quantity, Currency unitCost);
// The inverse: the unit cost before those pieces joined, as a reversal needs it. With nothing left
// (SL − q ≤ 0) the cost stays stockCost.
Currency averageWithout(double stockQuantity, Currency stockCost, double quantity, Currency unitCost);
// An amount divided into `parts` equal shares (a price per box into a price per piece).
Currency share(Currency amount, qint64 parts);

// A total sent by a client agrees with the one worked out here when they differ by at most one cent:
// the client rounds on its own way to the displayed decimals.
inline constexpr Currency totalTolerance = Currency::fromUnits(100);
bool agrees(Currency sent, Currency computed);

// A quantity in ten-thousandths (the precision quantities are compared and summed at).
qint64 quantityUnits(double quantity);

} // namespace money
