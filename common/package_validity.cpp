/*
 * Works out by whole calendar days when a balance ends: usableOn and endText both rest on
 * lastUsableDay, whose nullopt means no end, and shownEnd words endText's result for display.
 */
#include "package_validity.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace packages {

namespace {

const QString dayFormat = u"yyyy-MM-dd"_s;
const QString timeFormat = u"yyyy-MM-dd hh:mm:ss"_s;
constexpr int dayLength = 10;

} // namespace

std::optional<QDate> lastUsableDay(const QDate &start, qint64 validDays)
{
    if (validDays <= 0 || !start.isValid()) {
        return std::nullopt;
    }
    // One validity day from the 5th gives the 6th, so two calendar days are usable.
    return start.addDays(validDays);
}

bool usableOn(const QDate &start, qint64 validDays, const QDate &day)
{
    const std::optional<QDate> last = lastUsableDay(start, validDays);
    return !last || day <= *last;
}

QDate startDayOf(const QString &startText)
{
    return QDate::fromString(startText.left(dayLength), dayFormat);
}

QString endText(const QString &startText, qint64 validDays)
{
    const std::optional<QDate> last = lastUsableDay(startDayOf(startText), validDays);
    if (!last) {
        return {};
    }
    // Index 10, the separator, is skipped whatever it is; anything after the eight time characters
    // is dropped.
    const QTime time =
        startText.size() > dayLength ? QTime::fromString(startText.mid(dayLength + 1, 8), u"hh:mm:ss"_s) : QTime(0, 0);
    return QDateTime(*last, time.isValid() ? time : QTime(0, 0)).toString(timeFormat);
}

QString shownEnd(const QString &startText, qint64 validDays)
{
    const QString end = endText(startText, validDays);
    // A start whose day cannot be parsed also ends up here.
    return end.isEmpty() ? u"无"_s : end;
}

} // namespace packages
