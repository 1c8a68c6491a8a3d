/*
 * Lets chosen grid cells be edited in place and passes the typed text to a callback. The grid's
 * column gives the field name, m_editable decides whether an editor opens, and m_apply receives
 * the result with the row number.
 */
#include "repair/line_cell_editor.h"

#include "grids/data_grid.h"

#include <QComboBox>
#include <QLineEdit>

namespace repair {

LineCellEditor::LineCellEditor(grids::DataGrid *grid, Editable editable, Apply apply,
                               QHash<QString, QStringList> pickLists)
    : QStyledItemDelegate(grid), m_grid(grid), m_editable(std::move(editable)), m_apply(std::move(apply)),
      m_pickLists(std::move(pickLists))
{
}

QString LineCellEditor::field(const QModelIndex &index) const
{
    // A column number outside the list yields a default column, so the name comes back empty.
    return m_grid->columns().value(index.column()).fieldName;
}

QWidget *LineCellEditor::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const QString f = field(index);
    if (!m_editable(f)) {
        // Without an editor widget the view does not start editing, and the cell stays read-only.
        return nullptr;
    }
    if (m_pickLists.contains(f)) {
        auto *box = new QComboBox(parent);
        box->addItems(m_pickLists.value(f));
        return box;
    }
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    return editor;
}

void LineCellEditor::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString value = index.data(Qt::EditRole).toString();
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        // A value missing from the pick list gives index -1, which leaves the box blank.
        box->setCurrentIndex(box->findText(value));
    } else {
        static_cast<QLineEdit *>(editor)->setText(value);
    }
}

// The model is not written here; storing the text is up to m_apply.
void LineCellEditor::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    auto *box = qobject_cast<QComboBox *>(editor);
    m_apply(index.row(), field(index), box ? box->currentText() : static_cast<QLineEdit *>(editor)->text());
}

} // namespace repair
