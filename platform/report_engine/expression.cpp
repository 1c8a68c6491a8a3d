/*
 * Turns a template text into a list of parts, literal stretches and bracketed expressions, and
 * later joins the values of those parts into the printed text. Parsing happens once, in the
 * CompiledText constructor: closingBracket finds where an expression ends, compileOne decides its
 * kind, and withLookupKeys adds the lower-case keys the layout searches by. Evaluation keeps no
 * state of its own; rows, pages and sums come from the ExpressionScope passed in. A body that is
 * no keyword, aggregate or field becomes a variable, so parsing has no failure result.
 */
#include "expression.h"

#include "value_format.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace platform::report_engine {

namespace {

// "RMDBDataSet1."zje"" or "RMDBDataSet1.zje"
bool splitField(QStringView body, QString *source, QString *field)
{
    // The quoted form takes a source name without dots, spaces or quotes; the bare form takes only
    // RMDBDataSet plus digits, so [Order.total] stays a variable name while [RMDBDataSet1.total]
    // is a field.
    static const QRegularExpression quoted(uR"re(^\s*([^.\s"]+)\s*\.\s*"([^"]+)"\s*$)re"_s);
    static const QRegularExpression bare(uR"re(^\s*(RMDBDataSet\d+)\s*\.\s*([A-Za-z_][A-Za-z0-9_]*)\s*$)re"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch m = quoted.match(body.toString());
    if (!m.hasMatch())
        m = bare.match(body.toString());
    // On failure both outputs stay untouched, so compileOne can go on with the same expression.
    if (!m.hasMatch())
        return false;
    *source = m.captured(1);
    *field = m.captured(2);
    return true;
}

// Keywords are compared in upper case, while names are cut from the trimmed original and keep
// their case. The order matters: the variable case at the end accepts whatever is left, so it has
// to come last.
Expression compileOne(QStringView body)
{
    Expression e;
    const QString trimmed = body.trimmed().toString();
    const QString upper = trimmed.toUpper();
    if (upper == u"PAGE#") {
        e.kind = Expression::Kind::Page;
        return e;
    }
    if (upper == u"TOTALPAGES" || upper == u"TOTALPAGES#") {
        e.kind = Expression::Kind::TotalPages;
        return e;
    }
    if (upper == u"LINE#") {
        e.kind = Expression::Kind::Line;
        return e;
    }
    if (upper == u"DATE") {
        e.kind = Expression::Kind::Date;
        return e;
    }
    if (upper == u"TIME") {
        e.kind = Expression::Kind::Time;
        return e;
    }
    const bool isSum = upper.startsWith(u"SUM(") && upper.endsWith(u')');
    const bool isCount = upper.startsWith(u"COUNT(") && upper.endsWith(u')');
    if (isSum || isCount) {
        const QStringView inner = QStringView(trimmed).mid(isSum ? 4 : 6).chopped(1).trimmed();
        // COUNT accepts a source name alone; with a dot it is split like a field. A SUM or COUNT
        // that cannot be split falls through and ends as a variable.
        if (isCount && !inner.contains(u'.')) {
            e.kind = Expression::Kind::Count;
            e.name = inner.toString();
            return e;
        }
        if (splitField(inner, &e.name, &e.field)) {
            e.kind = isSum ? Expression::Kind::Sum : Expression::Kind::Count;
            return e;
        }
    }
    if (splitField(trimmed, &e.name, &e.field)) {
        e.kind = Expression::Kind::Field;
        return e;
    }
    e.kind = Expression::Kind::Variable;
    e.name = trimmed;
    return e;
}

Expression literalPart(const QString &text)
{
    Expression e;
    e.name = text;
    return e;
}

// The separator keeps pairs apart: source "ab" with field "c" and source "a" with field "bc" would
// otherwise share one key.
Expression withLookupKeys(Expression e)
{
    if (e.kind == Expression::Kind::Field || e.kind == Expression::Kind::Sum || e.kind == Expression::Kind::Count) {
        e.sourceKey = e.name.toLower();
        e.fieldKey = e.sourceKey + u'\x1f' + e.field.toLower();
    }
    return e;
}

// The index of the "]" closing the expression opened at `open`, skipping quoted field names.
qsizetype closingBracket(const QString &text, qsizetype open)
{
    // A second "[" outside quotes gives up, so in "[a [b]" the first bracket stays text and [b] is
    // still found.
    bool inQuotes = false;
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"')
            inQuotes = !inQuotes;
        else if (!inQuotes && c == u']')
            return i;
        else if (!inQuotes && c == u'[')
            return -1;
    }
    return -1;
}

} // namespace

CompiledText::CompiledText(const QString &text)
{
    QString literal;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'[') {
            const qsizetype close = closingBracket(text, i);
            // Both the -1 of a missing bracket and the i + 1 of an empty "[]" fail this test, and
            // the "[" is kept as a literal character.
            if (close > i + 1) {
                if (!literal.isEmpty()) {
                    m_parts.push_back(literalPart(literal));
                    literal.clear();
                }
                m_parts.push_back(withLookupKeys(compileOne(QStringView(text).mid(i + 1, close - i - 1))));
                i = close + 1;
                continue;
            }
        }
        literal += c;
        ++i;
    }
    if (!literal.isEmpty())
        m_parts.push_back(literalPart(literal));
}

QVariant CompiledText::valueOf(const Expression &e, const ExpressionScope &scope) const
{
    switch (e.kind) {
    case Expression::Kind::Literal:
        return e.name;
    case Expression::Kind::Variable:
        return scope.variable(e.name);
    case Expression::Kind::Field:
        return scope.field(e);
    case Expression::Kind::Sum: {
        const std::optional<qint64> units = scope.sum(e);
        if (!units)
            return {};
        // Units are ten-thousandths: 120000 gives the integer 12, 125000 the double 12.5.
        return (*units % 10000 == 0) ? QVariant(*units / 10000) : QVariant(double(*units) / 10000.0);
    }
    case Expression::Kind::Count:
        return scope.count(e);
    case Expression::Kind::Page:
        return scope.pageNumber();
    case Expression::Kind::TotalPages:
        return scope.totalPages();
    case Expression::Kind::Line:
        return scope.lineNumber();
    case Expression::Kind::Date:
        return scope.now().toDateTime().toString(u"yyyy-MM-dd"_s);
    case Expression::Kind::Time:
        return scope.now().toDateTime().toString(u"HH:mm:ss"_s);
    }
    return {};
}

QString CompiledText::evaluate(const ExpressionScope &scope, const QString &format) const
{
    QString out;
    for (const Expression &e : m_parts) {
        if (e.kind == Expression::Kind::Literal)
            out += e.name;
        else if (e.kind == Expression::Kind::Sum) {
            // Sums are formatted from the exact units, never through double.
            if (const std::optional<qint64> units = scope.sum(e))
                out += formatUnits(*units, format);
        } else
            out += formatValue(valueOf(e, scope), format);
    }
    return out;
}

QVariant CompiledText::evaluateValue(const ExpressionScope &scope, const QString &format) const
{
    if (m_parts.size() == 1 && m_parts.front().kind != Expression::Kind::Literal) {
        const Expression &e = m_parts.front();
        // A lone sum is handed out as text written from its units, so an amount read back from it
        // has not passed through double.
        if (e.kind == Expression::Kind::Sum) {
            const std::optional<qint64> units = scope.sum(e);
            return units ? QVariant(formatUnits(*units, QString())) : QVariant();
        }
        return valueOf(e, scope);
    }
    return evaluate(scope, format);
}

bool CompiledText::usesTotalPages() const
{
    for (const Expression &e : m_parts) {
        if (e.kind == Expression::Kind::TotalPages)
            return true;
    }
    return false;
}

// Lists each name once, in the order of first use.
QStringList variablesUsed(const QString &text)
{
    QStringList names;
    const CompiledText compiled(text);
    for (const Expression &e : compiled.parts()) {
        if (e.kind == Expression::Kind::Variable && !names.contains(e.name))
            names << e.name;
    }
    return names;
}

} // namespace platform::report_engine
