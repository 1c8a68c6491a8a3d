/*
 * Computes prices, stock values and average costs in whole Currency units. Quantities and rates
 * arrive as doubles and are first fixed to the same scale, so the arithmetic after that is exact
 * in 128 bits and each result is rounded once, at its final division.
 */
#include "money_rules.h"

#include <cstdlib>

namespace money {

namespace {

using Wide = __int128;

// n / d rounded to the nearest integer, halves away from zero; d > 0.
Wide roundedDivision(Wide n, Wide d)
{
    // 7 / 2 becomes (7 + 1) / 2 = 4, and -7 / 2 becomes -4.
    const Wide half = d / 2;
    return n >= 0 ? (n + half) / d : -((-n + half) / d);
}

Currency fromWide(Wide units)
{
    return Currency::fromUnits(static_cast<std::int64_t>(units));
}

} // namespace

qint64 quantityUnits(double quantity)
{
    // A quantity that Currency cannot hold counts as 0.
    const std::optional<Currency> fixed = Currency::fromDouble(quantity);
    return fixed ? fixed->units() : 0;
}

Currency lineTotal(Currency unitPrice, double discountRate, double quantity)
{
    // The rate is the factor paid, not the part taken off: 1 leaves the price whole. Three scaled
    // factors carry the scale twice too often, hence the divisor.
    const Wide product = Wide(unitPrice.units()) * quantityUnits(discountRate) * quantityUnits(quantity);
    return fromWide(roundedDivision(product, Wide(Currency::unitsPerOne) * Currency::unitsPerOne));
}

Currency discountedPrice(Currency unitPrice, double discountRate)
{
    return lineTotal(unitPrice, discountRate, 1);
}

Currency stockValue(double quantity, Currency unitCost)
{
    return lineTotal(unitCost, 1, quantity);
}

Currency movingAverage(double stockQuantity, Currency stockCost, double quantity, Currency unitCost)
{
    const Wide before = quantityUnits(stockQuantity);
    const Wide added = quantityUnits(quantity);
    // Without positive stock there is no old cost to weigh in.
    if (before <= 0 || before + added <= 0) {
        return unitCost;
    }
    // 10 at 2.00 plus 30 at 4.00 is 140 / 40 = 3.50.
    const Wide value = before * stockCost.units() + added * unitCost.units();
    return fromWide(roundedDivision(value, before + added));
}

Currency averageWithout(double stockQuantity, Currency stockCost, double quantity, Currency unitCost)
{
    const Wide now = quantityUnits(stockQuantity);
    const Wide removed = quantityUnits(quantity);
    // Nothing would remain to average over, so the cost stands; this also keeps the divisor
    // positive.
    if (now - removed <= 0) {
        return stockCost;
    }
    const Wide value = now * stockCost.units() - removed * unitCost.units();
    return fromWide(roundedDivision(value, now - removed));
}

Currency share(Currency amount, qint64 parts)
{
    if (parts <= 1) {
        return amount;
    }
    // Rounded shares need not add up: 10 units in 3 parts give 3 each.
    return fromWide(roundedDivision(amount.units(), parts));
}

bool agrees(Currency sent, Currency computed)
{
    const Currency difference = sent - computed;
    return difference <= totalTolerance && -difference <= totalTolerance;
}

} // namespace money
