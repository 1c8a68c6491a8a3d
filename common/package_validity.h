// How long a member's package balance may be used. One rule for the checkout, the counter and the
// server: a balance is usable from its start through the start plus its validity days, the last
// day included; a validity of 0 days never ends.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace packages {

// The last day the balance may be used; nullopt when it never ends (0 days, or a start that is no
// date, which the server never writes).
std::optional<QDate> lastUsableDay(const QDate &start, qint64 validDays);

// Whether a balance that started on `start` may still be used on `day`.
bool usableOn(const QDate &start, qint64 validDays, const QDate &day);

// The stored start "yyyy-mm-dd hh:mm:ss" (or only its day) as a date.
QDate startDayOf(const QString &startText);

// The end as Member_Package.Member_Package_Jzrq keeps it: the start plus the validity days,
// "yyyy-mm-dd hh:mm:ss" with the start's time; empty when the balance never ends.
QString endText(const QString &startText, qint64 validDays);

// What the balance lists show as "jzrq": "无" for a balance that never ends, else endText.
QString shownEnd(const QString &startText, qint64 validDays);

} // namespace packages
