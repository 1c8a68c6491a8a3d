// Date-times as the system writes them: "yyyy-MM-dd HH:mm:ss", with ".zzz" only when there are
// milliseconds. A packet stores DateTime cells in this canonical form, so that text order is time
// order and the wire form needs no conversion. The character routines are internal to wx_common;
// format and text() are for every program that writes a date-time as text.
#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

namespace date_time_text {

// The one date-time format of the system's texts (the login time, the clock, printed times).
inline const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
inline QString text(const QDateTime &value)
{
    return value.toString(format);
}

constexpr int maxLength = 23;

// Accepts "yyyy-MM-dd", "yyyy-MM-dd HH:mm", "yyyy-MM-dd HH:mm:ss" and that with a fraction of one to
// three digits, 'T' in place of the blank, blanks around; writes the canonical form into `out`
// (maxLength chars) and returns its length, or -1 when the text is not a valid date-time.
int canonical(QByteArrayView text, char *out);
// The local date-time of a canonical text; invalid for anything else.
QDateTime toDateTime(QByteArrayView canonicalText);
// The canonical text of a valid date-time; -1 for an invalid one.
int fromDateTime(const QDateTime &value, char *out);

} // namespace date_time_text
