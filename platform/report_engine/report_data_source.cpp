/*
 * Turns JSON into a table of field names and rows and answers lookups in it by index. loadJson()
 * takes two shapes, an object with "fields" and "rows" or a bare array of objects, and replaces
 * the earlier table only once the text has parsed. Callers get a column number from fieldIndex()
 * and pass it to value(), where a miss gives an invalid QVariant instead of a failure.
 */
#include "report_data_source.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace platform::report_engine {

namespace {

QVariant fromJson(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return {};
    case QJsonValue::Bool:
        return v.toBool();
    case QJsonValue::Double: {
        // JSON has a single number type, so whole values below 1e15 in size become qint64 and
        // fractions stay double: 2.0 gives 2, 2.5 stays 2.5.
        const double d = v.toDouble();
        if (d == double(qint64(d)) && std::abs(d) < 1e15)
            return qint64(d);
        return d;
    }
    default:
        return v.toVariant();
    }
}

} // namespace

bool TableDataSource::loadJson(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (doc.isNull()) {
        if (error)
            *error = parseError.errorString();
        return false;
    }
    m_fields.clear();
    m_rows.clear();
    if (doc.isObject()) {
        const QJsonObject o = doc.object();
        for (const QJsonValue &f : o.value(u"fields").toArray())
            m_fields << (f.isObject() ? f.toObject().value(u"name").toString() : f.toString());
        for (const QJsonValue &r : o.value(u"rows").toArray()) {
            QVariantList row;
            for (const QJsonValue &cell : r.toArray())
                row << fromJson(cell);
            // Short rows are filled with NULLs up to the field count; longer rows keep their extra
            // cells.
            while (row.size() < m_fields.size())
                row << QVariant();
            m_rows << row;
        }
        return true;
    }
    const QJsonArray rows = doc.array();
    // Fields are gathered over all rows, not just the first, and a QJsonObject gives its keys
    // sorted: [{"b":1,"a":2},{"c":3}] gives the fields a, b, c and the rows (2, 1, NULL) and
    // (NULL, NULL, 3).
    for (const QJsonValue &r : rows) {
        const QJsonObject o = r.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!m_fields.contains(it.key()))
                m_fields << it.key();
        }
    }
    for (const QJsonValue &r : rows) {
        const QJsonObject o = r.toObject();
        QVariantList row;
        row.reserve(m_fields.size());
        for (const QString &f : std::as_const(m_fields))
            row << fromJson(o.value(f));
        m_rows << row;
    }
    return true;
}

int TableDataSource::fieldIndex(QStringView name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (name.compare(m_fields[i], Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant TableDataSource::value(int row, int field) const
{
    // The row's own length is checked, as addRow() takes rows of any length; a field of -1 from
    // fieldIndex() ends here too.
    if (row < 0 || row >= m_rows.size() || field < 0 || field >= m_rows[row].size())
        return {};
    return m_rows[row][field];
}

} // namespace platform::report_engine
