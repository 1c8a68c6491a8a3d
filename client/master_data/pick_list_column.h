// A grid column edited through a drop-down of a pick list that the operator may also type past:
// the list is read when the cell opens, so edits of the list show at once.
#pragma once

#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>

namespace master_data {

class PickListColumn : public QStyledItemDelegate
{
public:
    PickListColumn(std::function<QStringList()> choices, QObject *parent);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    std::function<QStringList()> m_choices;
};

} // namespace master_data
