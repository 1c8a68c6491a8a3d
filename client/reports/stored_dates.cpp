/*
 * Parses date text by pattern, then checks that the day and time exist.
 */
#include "reports/stored_dates.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace reports {

std::optional<QDateTime> readStoredMoment(const QString &text)
{
    static const QRegularExpression form(
        u"^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.\\d+)?)?)?\\s*$"_s);
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Groups that did not match read as 0, so a bare day becomes midnight.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // The pattern admits month 13 or hour 25; they are refused here.
    if (!day.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    return QDateTime(day, time);
}

} // namespace reports
