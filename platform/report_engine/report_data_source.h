// What a report reads its rows from. A data band walks the rows of the source named in its
// template (RMDBDataSet1..3); fields are found by name without regard to case.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class ClientDataSet;

namespace platform::report_engine {

class ReportDataSource
{
public:
    virtual ~ReportDataSource() = default;
    virtual int rowCount() const = 0;
    // -1 when the source has no such field.
    virtual int fieldIndex(QStringView name) const = 0;
    virtual QStringList fieldNames() const = 0;
    // Text, a number (int, qint64, double, Currency) or bytes; an invalid QVariant for NULL.
    virtual QVariant value(int row, int field) const = 0;
};

// Rows held in memory: for tests, the designer's sample data and callers without a dataset.
class TableDataSource : public ReportDataSource
{
public:
    TableDataSource() = default;
    explicit TableDataSource(QStringList fields) : m_fields(std::move(fields)) {}

    void addRow(QVariantList row) { m_rows.append(std::move(row)); }
    // Fields from the first row's keys of a JSON array of objects ([{"P_ID": "A1", "sl": 2}, ...]),
    // or from {"fields": [...], "rows": [[...], ...]}. Returns false and sets *error on bad JSON.
    bool loadJson(const QByteArray &json, QString *error);

    int rowCount() const override { return int(m_rows.size()); }
    int fieldIndex(QStringView name) const override;
    QStringList fieldNames() const override { return m_fields; }
    QVariant value(int row, int field) const override;

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
};

// The visible rows of a client dataset in cursor order (filter and sort index applied), as the
// grid shows them. The dataset must outlive the report's use of it.
class ClientDataSetSource : public ReportDataSource
{
public:
    explicit ClientDataSetSource(const ClientDataSet &dataSet) : m_dataSet(dataSet) {}

    int rowCount() const override;
    int fieldIndex(QStringView name) const override;
    QStringList fieldNames() const override;
    QVariant value(int row, int field) const override;

private:
    const ClientDataSet &m_dataSet;
};

} // namespace platform::report_engine
