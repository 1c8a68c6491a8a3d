// Text as the databases' case-blind columns compare it: ASCII letters without regard to case, every
// other character as it stands (SQLite's NOCASE, PostgreSQL's citext under character type "C").
// QString::toLower and Qt::CaseInsensitive also fold letters beyond ASCII, such as full-width
// Latin, and would merge codes that the database holds apart.
#pragma once

#include <QString>

namespace case_blind {

// The text with its ASCII letters in lower case: equal keys for values the database finds equal.
inline QString key(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    QChar *to = out.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        *to++ = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u);
    }
    return out;
}

// Whether the database finds `a` and `b` equal.
inline bool same(QStringView a, QStringView b)
{
    if (a.size() != b.size()) {
        return false;
    }
    const auto lower = [](char16_t u) { return u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u; };
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (lower(a[i].unicode()) != lower(b[i].unicode())) {
            return false;
        }
    }
    return true;
}

// Whether `a` comes before `b` in an order that keeps the database's equal values together.
inline bool before(QStringView a, QStringView b)
{
    return key(a) < key(b);
}

} // namespace case_blind
