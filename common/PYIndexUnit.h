// Pinyin short codes: the first letter of the pinyin reading of each Chinese character of a name,
// so that an operator finds 汽车 by typing qc.
#pragma once

#include <QString>

namespace PYIndexUnit {

// The short code of Str, one character per UTF-16 unit: ASCII passes unchanged, each ideograph of
// U+4E00 to U+9FA5 becomes the initial of its main reading, anything else passes unchanged.
// "ABC-汽车 2号" gives "ABC-qc 2h".
QString GetStrPYIndex(const QString &Str);
// The initials of OneWord's first character: only the main one when OnlyOne is true, else all of
// them ("zc" for 重). Empty for empty OneWord; OneWord unchanged when its first character is not an
// ideograph of U+4E00 to U+9FA5.
QString GetPYIndex(const QString &OneWord, bool OnlyOne);

} // namespace PYIndexUnit
