// How a stored cell value reads as text: numbers in general form, day serials as dates.
#pragma once

#include <QString>

namespace spreadsheet {

// Up to 15 significant digits, no exponent below 1e15 and none of the trailing zeros:
// 12.5, 13800138000, 0.3.
QString numberText(double value);

// A day serial of the 1900 date system (or of the 1904 one) as "yyyy-mm-dd", followed by
// " hh:mm:ss" when it has a time of day; a serial below 1 is a time of day alone ("hh:mm:ss").
// Serials out of the calendar's range read as numbers.
QString serialDateText(double serial, bool dateSystem1904);

// True when a number format code shows a date or a time (it holds y, m, d, h or s outside quoted
// texts, escapes and bracketed colours or conditions).
bool isDateFormatCode(const QString &formatCode);
// True for the built-in number formats that show dates or times.
bool isBuiltInDateFormat(int numFmtId);

} // namespace spreadsheet
