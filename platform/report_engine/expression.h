// The [expressions] inside a template's texts, compiled once per object and evaluated per row.
//
//   [单位名称]                      a report variable
//   [RMDBDataSet1."P_Name"]         a field of the current row of a data source
//   [SUM(RMDBDataSet1."zje")]       the sum of a field over the rows in scope (group, page or all)
//   [COUNT(RMDBDataSet1)]           the number of rows in scope
//   [PAGE#] [TOTALPAGES] [LINE#]    page number, page count, row number within its data band
//   [DATE] [TIME]                   the moment the report was prepared
//
// A "[" without a matching "]" is printed as it is.
#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace platform::report_engine {

struct Expression
{
    enum class Kind { Literal, Variable, Field, Sum, Count, Page, TotalPages, Line, Date, Time };
    Kind kind = Kind::Literal;
    QString name;  // literal text, variable name, or the data source
    QString field; // for Field and Sum
    // Field, Sum and Count: the source name in lower case, and that with the field name in lower
    // case, as the layout looks them up on every row.
    QString sourceKey;
    QString fieldKey;
};

// What an expression can read while the report is being laid out.
class ExpressionScope
{
public:
    virtual ~ExpressionScope() = default;
    virtual QVariant variable(const QString &name) const = 0;
    virtual QVariant field(const Expression &e) const = 0;
    virtual std::optional<qint64> sum(const Expression &e) const = 0;
    virtual int count(const Expression &e) const = 0;
    virtual int pageNumber() const = 0;
    virtual int totalPages() const = 0;
    virtual int lineNumber() const = 0;
    virtual QVariant now() const = 0;
};

class CompiledText
{
public:
    CompiledText() = default;
    explicit CompiledText(const QString &text);

    // The text with every expression replaced by its value, values formatted by `format`.
    QString evaluate(const ExpressionScope &scope, const QString &format) const;
    // The raw value when the text is exactly one expression (pictures, barcodes, amounts);
    // otherwise the evaluated text.
    QVariant evaluateValue(const ExpressionScope &scope, const QString &format) const;
    bool usesTotalPages() const;
    const std::vector<Expression> &parts() const { return m_parts; }

private:
    QVariant valueOf(const Expression &e, const ExpressionScope &scope) const;
    std::vector<Expression> m_parts;
};

// Names a text refers to, for the designer's check of unknown variables.
QStringList variablesUsed(const QString &text);

} // namespace platform::report_engine
