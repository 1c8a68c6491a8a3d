/*
 * Turns QVariant values into printed text by way of an integer count of ten-thousandths.
 * formatValue deals with nulls, bytes, booleans and dates first, then asks exactUnits for the
 * count and numberFormat for the pattern, and formatNumber rounds and writes the digits in integer
 * arithmetic. Callers can also use exactUnits and formatUnits directly, to compute with counts and
 * print the result.
 */
#include "value_format.h"

#include "currency.h"

#include <QByteArray>
#include <QDateTime>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace platform::report_engine {

namespace {

// These two constants belong together: unitsPerOne is ten to the power maxDecimals, and both
// parsing and formatting rely on that.
constexpr qint64 unitsPerOne = 10000;
constexpr int maxDecimals = 4;

std::optional<qint64> parseDecimal(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty() || text.size() > 24)
        return std::nullopt;
    bool negative = false;
    int i = 0;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ++i;
    }
    qint64 whole = 0;
    qint64 fraction = 0;
    int digits = 0;
    int decimals = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        // isDigit also accepts digits of other scripts, which the subtraction below cannot turn
        // into 0 to 9.
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
        const int d = c.unicode() - '0';
        ++digits;
        if (!point) {
            if (whole > (std::numeric_limits<qint64>::max() / unitsPerOne - d) / 10)
                return std::nullopt;
            whole = whole * 10 + d;
        } else if (decimals < maxDecimals) {
            fraction = fraction * 10 + d;
            ++decimals;
        } else if (decimals == maxDecimals) {
            if (d >= 5)
                fraction += 1; // round half away from zero at the fifth decimal
            ++decimals;
        }
    }
    if (digits == 0)
        return std::nullopt;
    // Pads to four places: "12.5" has the fraction 5, which becomes 5000, for 125000 units in all.
    // A carry from rounding needs no special step: "0.99995" has the fraction 10000, which adds up
    // to one whole.
    for (int k = std::min(decimals, maxDecimals); k < maxDecimals; ++k)
        fraction *= 10;
    const qint64 units = whole * unitsPerOne + fraction;
    return negative ? -units : units;
}

struct NumberFormat
{
    int minDecimals = 0;
    int maxDecimals = 0;
    bool thousands = false;
};

// Reads a pattern: "#,##0.00" gives two fixed decimals with separators, "0.##" none to two.
// Another character gives nullopt, which sends the callers to the general form. Decimals past four
// are cut, since the units hold no more.
std::optional<NumberFormat> numberFormat(const QString &format)
{
    if (format.isEmpty())
        return NumberFormat{0, maxDecimals, false};
    for (QChar c : format) {
        if (c != u'0' && c != u'#' && c != u',' && c != u'.')
            return std::nullopt;
    }
    NumberFormat f;
    const qsizetype point = format.indexOf(u'.');
    f.thousands = format.left(point < 0 ? format.size() : point).contains(u',');
    if (point >= 0) {
        const QString decimals = format.mid(point + 1);
        f.minDecimals = int(decimals.count(u'0'));
        f.maxDecimals = std::min(int(decimals.size()), maxDecimals);
        f.minDecimals = std::min(f.minDecimals, f.maxDecimals);
    }
    return f;
}

QString groupThousands(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

QString formatNumber(qint64 units, const NumberFormat &f)
{
    const bool negative = units < 0;
    // Adding one before negating keeps the lowest qint64 in range, as its magnitude does not fit
    // the signed type.
    quint64 magnitude = negative ? quint64(-(units + 1)) + 1 : quint64(units);
    // 1.005 is 10050 units; with two decimals the scale is 100, and (10050 + 50) / 100 gives 101,
    // printed as 1.01.
    quint64 scale = 1;
    for (int k = f.maxDecimals; k < maxDecimals; ++k)
        scale *= 10;
    magnitude = (magnitude + scale / 2) / scale; // halves away from zero
    quint64 divisor = 1;
    for (int k = 0; k < f.maxDecimals; ++k)
        divisor *= 10;
    const quint64 whole = magnitude / divisor;
    QString fraction =
        f.maxDecimals > 0 ? QString::number(magnitude % divisor).rightJustified(f.maxDecimals, u'0') : QString();
    while (fraction.size() > f.minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    QString text = QString::number(whole);
    if (f.thousands)
        text = groupThousands(text);
    if (!fraction.isEmpty())
        text += u'.' + fraction;
    // -0.001 under "0.00" rounds to zero and prints without a minus sign.
    if (negative && magnitude != 0)
        text.prepend(u'-');
    return text;
}

bool isDateFormat(const QString &format)
{
    return format.contains(u"yy") || format.contains(u"MM") || format.contains(u"dd") || format.contains(u"HH") ||
           format.contains(u"hh") || format.contains(u"mm");
}

// A plain date counts from the start of its day, so a format with hours still works. Text must
// match one of the four layouts in full.
std::optional<QDateTime> dateOf(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().startOfDay();
    if (value.metaType().id() != QMetaType::QString)
        return std::nullopt;
    const QString text = value.toString().trimmed();
    for (const QString &f :
         {u"yyyy-MM-dd HH:mm:ss"_s, u"yyyy-MM-dd HH:mm"_s, u"yyyy-MM-dd"_s, u"yyyy-MM-ddTHH:mm:ss"_s}) {
        const QDateTime dt = QDateTime::fromString(text, f);
        if (dt.isValid())
            return dt;
    }
    return std::nullopt;
}

} // namespace

std::optional<qint64> exactUnits(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    const int type = value.metaType().id();
    if (type == qMetaTypeId<Currency>())
        return value.value<Currency>().units();
    switch (type) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
        return value.toLongLong() * unitsPerOne;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // The limit keeps the product with 10000 within qint64, whose top is about 9.22e18. NaN
        // and infinity have no count.
        if (!std::isfinite(d) || std::abs(d) > 9e14)
            return std::nullopt;
        return std::llround(d * double(unitsPerOne));
    }
    case QMetaType::QString:
        return parseDecimal(value.toString());
    default:
        return std::nullopt;
    }
}

QString formatUnits(qint64 units, const QString &format)
{
    const std::optional<NumberFormat> f = numberFormat(format);
    return formatNumber(units, f ? *f : NumberFormat{0, maxDecimals, false});
}

QString formatValue(const QVariant &value, const QString &format)
{
    if (!value.isValid() || value.isNull())
        return {};
    const int type = value.metaType().id();
    if (type == QMetaType::QByteArray)
        return {};
    if (type == QMetaType::Bool)
        return value.toBool() ? u"是"_s : u"否"_s;
    // Date patterns are handled before numbers. A value that gives no date prints as its plain
    // text.
    if (!format.isEmpty() && isDateFormat(format)) {
        if (const std::optional<QDateTime> dt = dateOf(value))
            return dt->toString(format);
        return value.toString();
    }
    const bool isText = type == QMetaType::QString;
    // Text is printed as it is unless a number format asks for a number: part codes like "00012"
    // keep their zeros in the general form.
    if (isText && format.isEmpty())
        return value.toString();
    // Text gets here only with a format: "00012" under "0" prints 12. A value without a count, or
    // a pattern numberFormat refuses, falls through to the lines below.
    if (const std::optional<qint64> units = exactUnits(value); units && numberFormat(format))
        return formatUnits(*units, format);
    if (type == qMetaTypeId<Currency>())
        return formatUnits(value.value<Currency>().units(), QString());
    return value.toString();
}

} // namespace platform::report_engine
