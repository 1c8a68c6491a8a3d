/*
 * Builds the parts of a picker dialog in steps, for a caller that supplies the tool row, the list
 * and the query. Search field and tree are made first, and layOutPicker() then places them and
 * must come last, as it installs the dialog's layout.
 */
#include "pickers/category_picker.h"

#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "pickers/picker_keys.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace pickers {

QLineEdit *addSearchField(QDialog &dialog, const kit::ToolRow &tools, const QString &label, const QString &tip,
                          const QStringList &keys)
{
    auto *field = new QLineEdit(&dialog);
    field->setObjectName(u"AdvEdit1"_s);
    field->setMinimumWidth(200);
    field->setToolTip(tip);
    // Stops at the shorter of the two lists, so extra buttons simply get no key hint.
    for (int i = 0; i < keys.size() && i < tools.buttons.size(); ++i) {
        tools.buttons[i]->setToolTip(keyHint(keys[i]));
    }
    tools.layout->insertWidget(0, new QLabel(label, &dialog));
    tools.layout->insertWidget(1, field);
    QObject::connect(new QShortcut(Qt::Key_F2, &dialog), &QShortcut::activated, field, [field] { field->setFocus(); });
    return field;
}

QTreeWidget *addCategoryTree(QDialog &dialog, void (*load)(QTreeWidget *), QString &filter,
                             const std::function<void()> &query)
{
    auto *tree = new QTreeWidget(&dialog);
    tree->setObjectName(u"RzTreeView1"_s);
    tree->setHeaderHidden(true);
    load(tree);
    expandFirst(tree);
    // `filter` is captured by reference and must outlive the tree, while `query` is copied.
    // Connecting after the tree is loaded keeps the filling from starting queries. A node without
    // category codes changes nothing, so the previous filter stays in force.
    QObject::connect(tree, &QTreeWidget::currentItemChanged, &dialog, [&filter, query](QTreeWidgetItem *node) {
        if (const std::optional<QString> codes = categoryCodes(node)) {
            filter = *codes;
            query();
        }
    });
    return tree;
}

void addCountFooters(grids::GridColumn &code, grids::GridColumn &name)
{
    code = kit::labelled(code);
    name = kit::counted(name);
}

QLabel *layOutPicker(QDialog &dialog, const kit::ToolRow &tools, QTreeWidget *tree, grids::DataGrid *list,
                     const QString &keyLine)
{
    auto *split = new QSplitter(&dialog);
    split->addWidget(tree);
    split->addWidget(list);
    // Only the list grows with the window; the tree keeps roughly its starting width.
    split->setStretchFactor(1, 1);
    split->setSizes({200, 1000});
    auto *status = new QLabel(keyLine, &dialog);
    status->setObjectName(u"StatusBar1"_s);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(tools.layout);
    layout->addWidget(split, 1);
    layout->addWidget(status);
    U_Public::SetDBGrid(&dialog);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The dialog opens maximised; this is the size it returns to when restored.
    dialog.resize(1000, 600);
    dialog.setWindowState(Qt::WindowMaximized);
    return status;
}

} // namespace pickers
