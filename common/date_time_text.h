// Date-times as the system writes them: "yyyy-MM-dd HH:mm:ss", with ".zzz" only when there are
// milliseconds. A packet stores DateTime cells in this canonical form, so that text order is time
// order and the wire form needs no conversion. Internal to wx_common.
#pragma once

#include <QByteArrayView>
#include <QDateTime>

namespace date_time_text {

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
