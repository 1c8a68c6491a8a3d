/*
 * Turns stored cell values into the text a sheet shows, and tells from a number format whether a
 * value is a date. The format checks decide whether a value belongs in serialDateText or
 * numberText. The functions share no state, and serialDateText falls back to numberText for values
 * it can't show as a date or time.
 */
#include "cell_text.h"

#include <QDate>
#include <QTime>
#include <cmath>

namespace spreadsheet {

QString numberText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // Negative zero also compares equal to 0, so it reads "0" and not "-0".
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'g', 15);
}

QString serialDateText(double serial, bool dateSystem1904)
{
    // The last day the sheets can show is 9999-12-31.
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return numberText(serial);
    // Rounding to whole seconds before splitting lets a time just short of midnight carry into the
    // next day: 1.999999 gives 172800 seconds, so day 2 at 00:00:00.
    qint64 seconds = std::llround(serial * 86400.0);
    qint64 days = seconds / 86400;
    int secondOfDay = int(seconds % 86400);
    const QTime time = QTime(0, 0).addSecs(secondOfDay);
    if (days == 0 && !dateSystem1904)
        return secondOfDay ? time.toString(QStringLiteral("hh:mm:ss")) : numberText(serial);
    QDate date;
    // Serial 59 is 1900-02-28 and 61 is 1900-03-01; the base date moves back a day at 61 to skip
    // the counted 29 February.
    if (dateSystem1904)
        date = QDate(1904, 1, 1).addDays(days);
    else if (days >= 61)
        date = QDate(1899, 12, 30).addDays(days);
    else
        // Before March 1900 the 1900 system counts a 29 February that never was.
        date = QDate(1899, 12, 31).addDays(days);
    QString text = date.toString(QStringLiteral("yyyy-MM-dd"));
    if (secondOfDay)
        text += u' ' + time.toString(QStringLiteral("hh:mm:ss"));
    return text;
}

bool isDateFormatCode(const QString &formatCode)
{
    bool quoted = false;
    for (qsizetype i = 0; i < formatCode.size(); ++i) {
        const QChar c = formatCode[i];
        if (quoted) {
            quoted = c != u'"';
            continue;
        }
        switch (c.toLower().unicode()) {
        case u'"':
            quoted = true;
            break;
        case u'\\':
        case u'_':
        case u'*':
            ++i; // the next character is shown or padded literally
            break;
        case u'[': {
            // Letters in brackets must not count as date letters: [Red] holds a d, but its letters
            // differ, so the scan jumps to the closing bracket.
            const qsizetype end = formatCode.indexOf(u']', i);
            const QString inside = formatCode.mid(i + 1, end < 0 ? -1 : end - i - 1).toLower();
            // Elapsed times ([h], [mm], [ss]) are times; colours, conditions and locales are not.
            if (!inside.isEmpty() && inside.count(inside[0]) == inside.size() &&
                QStringLiteral("hms").contains(inside[0]))
                return true;
            if (end < 0)
                return false;
            i = end;
            break;
        }
        case u'y':
        case u'm':
        case u'd':
        case u'h':
        case u's':
            return true;
        default:
            break;
        }
    }
    return false;
}

bool isBuiltInDateFormat(int numFmtId)
{
    return (numFmtId >= 14 && numFmtId <= 22) || (numFmtId >= 27 && numFmtId <= 36) ||
           (numFmtId >= 45 && numFmtId <= 47) || (numFmtId >= 50 && numFmtId <= 58);
}

} // namespace spreadsheet
