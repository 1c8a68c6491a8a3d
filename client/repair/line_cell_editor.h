// The cell editor of the repair line grids: the fields the screen names are typed in place (or
// chosen from a pick list), every other cell is only shown; what was typed goes to the screen's
// routine, which decides what is stored.
#pragma once

#include <QHash>
#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>

namespace grids {
class DataGrid;
}

namespace repair {

class LineCellEditor : public QStyledItemDelegate
{
public:
    using Editable = std::function<bool(const QString &field)>;
    using Apply = std::function<void(int row, const QString &field, const QString &text)>;
    // `pickLists` gives a field its fixed choices.
    LineCellEditor(grids::DataGrid *grid, Editable editable, Apply apply, QHash<QString, QStringList> pickLists = {});

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override;

private:
    QString field(const QModelIndex &index) const;
    grids::DataGrid *m_grid;
    Editable m_editable;
    Apply m_apply;
    QHash<QString, QStringList> m_pickLists;
};

} // namespace repair
