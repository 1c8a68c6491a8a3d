// Turning report values into printed text. Numbers go through an exact count of ten-thousandths
// (the resolution of Currency), so that 1.005 formatted with "0.00" gives "1.01" and sums of money
// columns carry no binary rounding.
#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace platform::report_engine {

// The value as ten-thousandths: integers, doubles (rounded to four decimals), Currency, and text
// that is a plain decimal number. nullopt for anything else (NULL, other text, bytes).
std::optional<qint64> exactUnits(const QVariant &value);

// Text of a value by a display format:
//   ""            general form: text as it is, numbers with the fewest decimals (12.5, 100, 0)
//   "0.00"        fixed decimals; "#,##0.00" with thousands separators; "0.##" up to two decimals
//   "yyyy-MM-dd"  dates and date-times (also date texts "yyyy-mm-dd hh:mm:ss"), by QDateTime's format
// A value the format does not fit (text under a number format) is printed in the general form.
QString formatValue(const QVariant &value, const QString &format);

// Ten-thousandths in the general form or by a number format.
QString formatUnits(qint64 units, const QString &format);

} // namespace platform::report_engine
