/*
 * Looks characters up in a fixed-width table by code point, to give either the initials of one
 * character or a code for a whole text.
 */
#include "PYIndexUnit.h"

#include "PYIndexUnit_table.h"

namespace PYIndexUnit {
namespace {

bool inTable(char16_t c)
{
    return c >= table::firstCode && c <= table::lastCode;
}

const char *entryOf(char16_t c)
{
    // U+4E02 is 2 places past the first code, so its entry starts at offset 2 * 3 = 6; callers
    // must check inTable first.
    return table::initials + (c - table::firstCode) * table::entryWidth;
}

} // namespace

QString GetPYIndex(const QString &OneWord, bool OnlyOne)
{
    if (OneWord.isEmpty()) {
        return {};
    }
    const char16_t first = OneWord.front().unicode();
    if (!inTable(first)) {
        return OneWord;
    }
    const char *entry = entryOf(first);
    const int wanted = OnlyOne ? 1 : table::entryWidth;
    QString letters;
    // A blank is padding and ends a shorter entry.
    for (int i = 0; i < wanted && entry[i] != ' '; ++i) {
        letters += QLatin1Char(entry[i]);
    }
    return letters;
}

QString GetStrPYIndex(const QString &Str)
{
    QString code;
    code.reserve(Str.size());
    for (const QChar c : Str) {
        code += inTable(c.unicode()) ? QChar(QLatin1Char(*entryOf(c.unicode()))) : c;
    }
    return code;
}

} // namespace PYIndexUnit
