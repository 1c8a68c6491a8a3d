// What the report screens' tests with bills share: a report output that records how each bill went
// out instead of showing it, and packets made from a row of sample values.
#pragma once

#include "printing/U_Print.h"

#include <QStringList>
#include <QVariant>
#include <data_packet.h>
#include <report_engine/report.h>

namespace report_test {

class RecordedOutput : public U_Print::ReportOutput
{
public:
    explicit RecordedOutput(QStringList *log) : m_log(log) {}
    bool preview(const platform::report_engine::Report &, QString *) override
    {
        *m_log << QStringLiteral("preview");
        return true;
    }
    bool print(const platform::report_engine::Report &, QString *) override
    {
        *m_log << QStringLiteral("print");
        return true;
    }

private:
    QStringList *m_log;
};

// A packet whose fields are named by `prototype` and typed by its sample values (whole number,
// float, boolean, else text of 100), holding `rows`.
inline DataPacket packetOf(const QList<std::pair<QString, QVariant>> &prototype, const QList<QVariantList> &rows)
{
    QList<FieldDef> fields;
    for (const auto &[name, sample] : prototype) {
        switch (sample.typeId()) {
        case QMetaType::Bool:
            fields << FieldDef{name, FieldType::Boolean};
            break;
        case QMetaType::Int:
            fields << FieldDef{name, FieldType::Integer};
            break;
        case QMetaType::Double:
            fields << FieldDef{name, FieldType::Float};
            break;
        default:
            fields << FieldDef{name, FieldType::String, 100};
        }
    }
    DataPacket p(fields);
    for (const QVariantList &row : rows) {
        const int r = p.appendRow();
        for (int c = 0; c < row.size(); ++c) {
            p.setValue(r, c, row[c]);
        }
    }
    return p;
}

// The same with the prototype's values as its one row.
inline DataPacket packetOf(const QList<std::pair<QString, QVariant>> &row)
{
    QVariantList values;
    for (const auto &cell : row) {
        values << cell.second;
    }
    return packetOf(row, {values});
}

// The prototype's fields and no rows.
inline DataPacket emptyLike(const QList<std::pair<QString, QVariant>> &prototype)
{
    return packetOf(prototype, {});
}

} // namespace report_test
