/*
 * Gives a grid column an editable drop-down, filled by calling the choices function anew for each
 * editor that opens; the box belongs to the parent widget passed in.
 */
#include "master_data/pick_list_column.h"

#include <QComboBox>

namespace master_data {

PickListColumn::PickListColumn(std::function<QStringList()> choices, QObject *parent)
    : QStyledItemDelegate(parent), m_choices(std::move(choices))
{
}

QWidget *PickListColumn::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    box->addItems(m_choices());
    return box;
}

} // namespace master_data
