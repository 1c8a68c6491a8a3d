// Numbers as text, the same everywhere in common/: no locale, ASCII digits only, blanks around the
// number ignored, and no inf or nan. Internal to wx_common.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace number_text {

// An optional sign and digits; nullopt when that is not the whole text or the value leaves int64.
std::optional<qint64> parseInteger(QByteArrayView text);
std::optional<qint64> parseInteger(QStringView text);
// Sign, digits with an optional point, optional exponent (".5", "5.", "1e-3"); nullopt for anything
// else and for values beyond the range of double.
std::optional<double> parseDouble(QByteArrayView text);
std::optional<double> parseDouble(QStringView text);

// The shortest text that reads back as the same double ("0.1", "1e+20"); for finite values only.
constexpr int shortestMaxLength = 32;
int writeShortest(double value, char *buffer);
QString shortestText(double value);
// What a Float field shows: at most 15 significant digits, so 0.1 + 0.2 shows as "0.3".
QString displayText(double value);

} // namespace number_text
