/*
 * Drives a real grid on a shown form: the constructor prepares the window once, show() loads and
 * paints a packet, and sortBy() then re-sorts what was loaded.
 */
#include "shown_list.h"

#include "grids/U_Public_grid.h"

#include <QCoreApplication>

namespace bench {

ShownList::ShownList() : m_grid(new grids::DataGrid(&m_form))
{
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_form.resize(1366, 768);
    m_grid->resize(1366, 768);
    m_grid->setDataSet(&m_dataSet);
    m_form.show();
    QCoreApplication::processEvents();
}

void ShownList::show(DataPacket packet)
{
    QList<grids::GridColumn> columns;
    for (const FieldDef &f : packet.fields()) {
        columns << grids::GridColumn{f.name, f.name, 80, true, {}, {}, grids::FooterKind::None, {}};
    }
    // The columns are built first because the move gives the packet's contents away.
    m_dataSet.loadPacket(std::move(packet));
    m_grid->setColumns(columns);
    U_Public::SetDBGrid(&m_form);
    m_grid->grab(); // paints cells, titles and indicator
}

bool ShownList::sortBy(const QString &field)
{
    const int column = m_dataSet.packet().fieldIndex(field);
    if (column < 0) {
        return false;
    }
    m_grid->sortByTitle(column);
    m_grid->grab();
    const QList<SortKey> &keys = m_dataSet.indexKeys();
    // Success needs exactly one sort key, matched without regard to case.
    return keys.size() == 1 && keys.front().field.compare(field, Qt::CaseInsensitive) == 0;
}

} // namespace bench
