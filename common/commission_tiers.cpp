#include "commission_tiers.h"

namespace commission {

bool overlaps(const Band &earlier, const Band &later)
{
    // Bands that start at the same amount would leave that amount to neither.
    return later.low < earlier.high || later.low == earlier.low;
}

qsizetype bandFor(const QList<Band> &bands, Currency sales)
{
    qsizetype found = -1;
    for (qsizetype i = 0; i < bands.size(); ++i) {
        const Band &b = bands[i];
        if (b.low <= sales && sales <= b.high && (found < 0 || b.low > bands[found].low)) {
            found = i;
        }
    }
    return found;
}

} // namespace commission
