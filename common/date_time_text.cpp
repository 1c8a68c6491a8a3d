// Parsing and printing of the canonical date-time text, by hand: QDateTime::fromString costs about a
// microsecond per call, which a packet of 100 000 rows cannot afford.
#include "date_time_text.h"

namespace date_time_text {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads exactly `count` digits at p; -1 when they are not all digits.
int digitsAt(const char *p, const char *end, int count)
{
    // The length check comes before any read, so callers may pass a p close to end. No valid
    // result is negative, which leaves -1 free to mean failure.
    if (end - p < count) {
        return -1;
    }
    int value = 0;
    for (int i = 0; i < count; ++i) {
        if (!isDigit(p[i])) {
            return -1;
        }
        value = value * 10 + (p[i] - '0');
    }
    return value;
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Month indexes the table, so it must already be 1 to 12; canonical checks that first in the same
// condition.
int daysInMonth(int year, int month)
{
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Fills from the right, so short values get leading zeros: 7 with count 2 gives "07".
void writeDigits(char *out, int value, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
}

int write(char *out, int year, int month, int day, int hour, int minute, int second, int msec)
{
    writeDigits(out, year, 4);
    out[4] = '-';
    writeDigits(out + 5, month, 2);
    out[7] = '-';
    writeDigits(out + 8, day, 2);
    out[10] = ' ';
    writeDigits(out + 11, hour, 2);
    out[13] = ':';
    writeDigits(out + 14, minute, 2);
    out[16] = ':';
    writeDigits(out + 17, second, 2);
    // Whole seconds drop the fraction, so one moment has a single spelling. No terminating zero is
    // written; callers rely on the returned length.
    if (msec == 0) {
        return 19;
    }
    out[19] = '.';
    writeDigits(out + 20, msec, 3);
    return 23;
}

} // namespace

int canonical(QByteArrayView text, char *out)
{
    const char *p = text.data();
    const char *end = p + text.size();
    while (p < end && *p == ' ') {
        ++p;
    }
    while (end > p && end[-1] == ' ') {
        --end;
    }
    const int year = digitsAt(p, end, 4);
    // A year below 1 covers both "0000" and the -1 of digitsAt. The length test must precede the
    // reads of p[4] and p[7].
    if (year < 1 || end - p < 10 || p[4] != '-' || p[7] != '-') {
        return -1;
    }
    const int month = digitsAt(p + 5, end, 2);
    const int day = digitsAt(p + 8, end, 2);
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) {
        return -1;
    }
    p += 10;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
    if (p < end) {
        // p stands on the separator: hour at p + 1, colon at p[3], minute at p + 4, six characters
        // in all.
        if ((*p != ' ' && *p != 'T') || end - p < 6 || p[3] != ':') {
            return -1;
        }
        hour = digitsAt(p + 1, end, 2);
        minute = digitsAt(p + 4, end, 2);
        p += 6;
        if (p < end) {
            if (*p != ':') {
                return -1;
            }
            second = digitsAt(p + 1, end, 2);
            p += 3;
            if (p < end) {
                if (*p != '.') {
                    return -1;
                }
                ++p;
                int fractionDigits = 0;
                // Stops after three digits, so a fourth leaves p short of end and the text is
                // rejected, not rounded.
                for (; p < end && isDigit(*p) && fractionDigits < 3; ++p, ++fractionDigits) {
                    msec = msec * 10 + (*p - '0');
                }
                if (fractionDigits == 0 || p != end) {
                    return -1;
                }
                // Scales a short fraction to milliseconds: ".5" reads as 5, then becomes 50 and
                // 500.
                for (; fractionDigits < 3; ++fractionDigits) {
                    msec *= 10;
                }
            }
        }
        // Also catches the -1 digitsAt gave for a malformed hour, minute or second, which was not
        // tested above.
        if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
            return -1;
        }
    }
    return write(out, year, month, day, hour, minute, second, msec);
}

QDateTime toDateTime(QByteArrayView canonicalText)
{
    // Normalizing first guarantees the fixed offsets used below, whichever accepted form came in.
    char buffer[maxLength];
    const int length = canonical(canonicalText, buffer);
    if (length < 0) {
        return QDateTime();
    }
    const auto at = [&](int offset, int count) { return digitsAt(buffer + offset, buffer + length, count); };
    const int msec = length > 19 ? at(20, 3) : 0;
    return QDateTime(QDate(at(0, 4), at(5, 2), at(8, 2)), QTime(at(11, 2), at(14, 2), at(17, 2), msec));
}

int fromDateTime(const QDateTime &value, char *out)
{
    if (!value.isValid()) {
        return -1;
    }
    const QDate date = value.date();
    const QTime time = value.time();
    // The year field has exactly four digits, and canonical refuses years below 1.
    if (date.year() < 1 || date.year() > 9999) {
        return -1;
    }
    // Writes the value's own clock reading; no time zone conversion takes place.
    return write(out, date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(), time.msec());
}

} // namespace date_time_text
