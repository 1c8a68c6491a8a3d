// The program's reversible scrambling of short texts into upper-case hexadecimal: a random start
// byte, then one byte per character chained through the previous byte and the key. It keeps a card
// password out of plain sight in the settings and gives no protection beyond that.
#pragma once

#include <QString>

namespace DES {

// Scrambles Src with Key (an empty Key means the default key) into 2 + 2n hexadecimal digits.
// Only characters with codes 1 to 254 survive the chaining; a text holding any other character
// throws core::ConversionError instead of scrambling to something that reads back differently.
QString EncrypStr(const QString &Src, const QString &Key);
// The inverse of EncrypStr. Empty Src gives the empty text. Throws core::ConversionError for text
// that is not an even number of hexadecimal digits.
QString UncrypStr(const QString &Src, const QString &Key);

// The key used for an empty Key argument. It is an installation setting (core::ScrambleKeys), loaded
// at start-up; until then it holds the installation default.
void setDefaultKey(const QString &key);
QString defaultKey();

} // namespace DES
