/*
 * Converts between database values and the money, quantities and date texts that posting works
 * with.
 */
#include "stored_values.h"

#include <QDateTime>
#include <money_rules.h>

using namespace Qt::Literals::StringLiterals;

namespace posting {

Currency storedMoney(const QVariant &value)
{
    if (value.typeId() == QMetaType::Double) {
        return Currency::fromDouble(value.toDouble()).value_or(Currency());
    }
    // Parsing the text comes before the detour through double, which could lose digits; a value
    // neither can convert becomes zero.
    if (const std::optional<Currency> parsed = Currency::parse(value.toString())) {
        return *parsed;
    }
    return Currency::fromDouble(value.toDouble()).value_or(Currency());
}

double storedQuantity(double quantity)
{
    return double(money::quantityUnits(quantity)) / Currency::unitsPerOne;
}

QString storedDateTime(const QDateTime &time)
{
    return time.toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

} // namespace posting
