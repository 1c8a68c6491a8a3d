// The bands of a staff member's commission tiers (Personnel_Tc: Tc_SX to Tc_XX), one rule for the
// save that checks them and the report that applies them. Both bounds belong to a band, so two
// bands may touch: where one ends at the amount the next starts with, that amount earns the
// higher band's commission.
#pragma once

#include "currency.h"

#include <QList>

namespace commission {

struct Band
{
    Currency low;  // Tc_SX
    Currency high; // Tc_XX
};

// Whether `later` (the band with the higher or equal lower bound) covers an amount of `earlier`
// other than the bound where `earlier` ends.
bool overlaps(const Band &earlier, const Band &later);

// The index of the band that pays for `sales`: of the bands holding it, the one with the highest
// lower bound; -1 when none holds it.
qsizetype bandFor(const QList<Band> &bands, Currency sales);

} // namespace commission
