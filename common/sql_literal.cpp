// Quoted literals, LIKE patterns and numbers for SQL text that runs on SQLite and PostgreSQL. Both
// take a quote inside a literal as two quotes and treat a backslash in a literal as an ordinary
// character (PostgreSQL with standard_conforming_strings, its default).
#include "sql_literal.h"

#include "number_text.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace sql {

namespace {

void appendQuoted(QString &out, QStringView text)
{
    for (QChar c : text) {
        if (c == u'\'') {
            out += u'\'';
        }
        out += c;
    }
}

// % and _ are wildcards of LIKE; the escape character itself must be escaped too.
QString likeEscaped(QStringView text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_') {
            out += u'\\';
        }
        out += c;
    }
    return out;
}

QString quotedPattern(QStringView prefix, const QString &escaped, QStringView suffix)
{
    QString out;
    out.reserve(escaped.size() + 6);
    out += u'\'';
    appendQuoted(out, prefix);
    appendQuoted(out, escaped);
    appendQuoted(out, suffix);
    out += u'\'';
    return out;
}

} // namespace

QString quoted(QStringView text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'\'';
    appendQuoted(out, text);
    out += u'\'';
    return out;
}

QString likeContains(QStringView text)
{
    return quotedPattern(u"%", likeEscaped(text), u"%");
}

QString likeStartsWith(QStringView text)
{
    return quotedPattern(u"", likeEscaped(text), u"%");
}

QString number(qint64 value)
{
    return QString::number(value);
}

QString number(double value)
{
    // NaN and infinities have no literal in SQL text; NULL is what such a value means there.
    if (!std::isfinite(value)) {
        return u"NULL"_s;
    }
    return number_text::shortestText(value);
}

QString number(Currency value)
{
    return value.toWire();
}

std::optional<qint64> integerFromInput(QStringView text)
{
    return number_text::parseInteger(text.trimmed());
}

std::optional<double> numberFromInput(QStringView text)
{
    return number_text::parseDouble(text.trimmed());
}

} // namespace sql
