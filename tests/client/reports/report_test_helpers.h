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

// The field layouts of a member consumption's service lines, product lines and package uses
// (Update_Save_Consumption), typed by their sample values, for packetOf and emptyLike.
inline QList<std::pair<QString, QVariant>> consumptionServiceFields()
{
    return {
        {QStringLiteral("T_ID"), QString()}, {QStringLiteral("S_Name"), QString()}, {QStringLiteral("S_Price"), 0.5},
        {QStringLiteral("sl"), 0.5},         {QStringLiteral("dj"), 0.5},           {QStringLiteral("ZJE"), 0.5},
        {QStringLiteral("tcbz"), QString()}, {QStringLiteral("zjf"), 0.5},          {QStringLiteral("tje"), 0.5},
        {QStringLiteral("ID"), 1},           {QStringLiteral("S_Jfzt"), false},     {QStringLiteral("S_Jf"), 0.5}};
}

inline QList<std::pair<QString, QVariant>> consumptionProductFields()
{
    return {{QStringLiteral("ID"), 1},
            {QStringLiteral("T_ID"), QString()},
            {QStringLiteral("P_Name"), QString()},
            {QStringLiteral("P_S_Price"), 0.5},
            {QStringLiteral("sl"), 0.5},
            {QStringLiteral("dj"), 0.5},
            {QStringLiteral("ZJE"), 0.5},
            {QStringLiteral("tcbz"), QString()},
            {QStringLiteral("zjf"), 0.5},
            {QStringLiteral("tje"), 0.5},
            {QStringLiteral("P_Jfzt"), false},
            {QStringLiteral("p_Jf"), 0.5},
            {QStringLiteral("W_Name"), QString()},
            {QStringLiteral("dw"), QString()}};
}

inline QList<std::pair<QString, QVariant>> packageUseFields()
{
    return {
        {QStringLiteral("xzzt"), false},     {QStringLiteral("S_ID"), QString()}, {QStringLiteral("S_Name"), QString()},
        {QStringLiteral("S_Price"), 0.5},    {QStringLiteral("Package_SYCS"), 1}, {QStringLiteral("Package_XFCS"), 1},
        {QStringLiteral("Package_DJ"), 0.5}, {QStringLiteral("ygtc"), QString()}, {QStringLiteral("Package_LX"), 1},
        {QStringLiteral("Lx"), QString()},   {QStringLiteral("ID"), 1},           {QStringLiteral("W_Name"), QString()},
        {QStringLiteral("jzrq"), QString()}};
}

} // namespace report_test
