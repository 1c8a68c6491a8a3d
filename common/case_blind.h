// Text as the databases' case-blind columns compare it: ASCII letters without regard to case, every
// other character as it stands (SQLite's NOCASE, PostgreSQL's citext under character type "C").
// QString::toLower and Qt::CaseInsensitive also fold letters beyond ASCII, such as full-width
// Latin, and would merge codes that the database holds apart.
#pragma once

#include <QString>
#include <algorithm>

namespace case_blind {

inline char16_t lowerAscii(char16_t u)
{
    return u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u;
}

// The text with its ASCII letters in lower case: equal keys for values the database finds equal.
inline QString key(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    std::transform(text.begin(), text.end(), out.begin(), [](QChar c) { return QChar(lowerAscii(c.unicode())); });
    return out;
}

// Negative, zero or positive as `a` comes before, with or after `b` in the order of their keys,
// which keeps the values the database finds equal together.
inline int compare(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = lowerAscii(a[i].unicode()), y = lowerAscii(b[i].unicode());
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// Whether the database finds `a` and `b` equal.
inline bool same(QStringView a, QStringView b)
{
    return a.size() == b.size() && compare(a, b) == 0;
}

} // namespace case_blind
