// The one way user input enters SQL text: as a quoted literal, an escaped LIKE pattern or a
// validated number. Nothing else may splice outside text into SQL.
#pragma once

#include "currency.h"

#include <QString>
#include <QStringView>

namespace sql {

// 'text' with every quote doubled: quoted(u"O'Brien") is 'O''Brien'.
QString quoted(QStringView text);
// A LIKE pattern matching the text anywhere, with % _ and the escape character escaped, for use as
//   column LIKE <likeContains(x)> ESCAPE '\'
// e.g. likeContains(u"50%") is '%50\%%'. likeEscape is the literal ESCAPE clause to append.
QString likeContains(QStringView text);
QString likeStartsWith(QStringView text);
constexpr auto likeEscape = " ESCAPE '\\'";
// Decimal forms for SQL text; a number is never written with a locale's separators.
QString number(qint64 value);
QString number(double value);
QString number(Currency value);
// Parses operator input as a number for SQL; nullopt when it is not one.
std::optional<qint64> integerFromInput(QStringView text);
std::optional<double> numberFromInput(QStringView text);

} // namespace sql
