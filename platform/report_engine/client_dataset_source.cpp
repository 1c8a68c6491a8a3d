// Kept apart from report_data_source.cpp so that programs that never print a client dataset do
// not pull the dataset code in.
#include "client_dataset.h"
#include "report.h"
#include "report_data_source.h"

namespace platform::report_engine {

int ClientDataSetSource::rowCount() const
{
    return int(m_dataSet.visibleRows().size());
}

int ClientDataSetSource::fieldIndex(QStringView name) const
{
    return m_dataSet.packet().fieldIndex(name);
}

QStringList ClientDataSetSource::fieldNames() const
{
    QStringList names;
    for (const FieldDef &f : m_dataSet.fieldDefs())
        names << f.name;
    return names;
}

QVariant ClientDataSetSource::value(int row, int field) const
{
    const std::vector<int> &rows = m_dataSet.visibleRows();
    if (row < 0 || row >= int(rows.size()))
        return {};
    return m_dataSet.packet().value(rows[size_t(row)], field);
}

void Report::setDataSet(const QString &name, const ClientDataSet &dataSet)
{
    auto source = std::make_shared<ClientDataSetSource>(dataSet);
    setDataSource(name, source.get());
    m_ownedSources.insert(name.toLower(), std::move(source));
}

} // namespace platform::report_engine
