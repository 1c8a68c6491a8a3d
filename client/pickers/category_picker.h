// The frame the customer and supplier pickers share: the search field with its label before the
// tool buttons, the category tree beside the list, the key line below, the dialog maximised.
#pragma once

#include "grids/dataset_model.h"

#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace grids {
class DataGrid;
}
namespace kit {
struct ToolRow;
}

namespace pickers {

// The search field, named AdvEdit1, before the buttons with "<label>" in front of it; F2 puts the
// focus in it and each button's hint names its key from `keys`, in the buttons' order.
QLineEdit *addSearchField(QDialog &dialog, const kit::ToolRow &tools, const QString &label, const QString &tip,
                          const QStringList &keys);

// The category tree RzTreeView1, filled by `load` with its first level open. Choosing a
// category sets `filter` to its codes and runs `query`.
QTreeWidget *addCategoryTree(QDialog &dialog, void (*load)(QTreeWidget *), QString &filter,
                             const std::function<void()> &query);

// The code column's footer names the count, the name column's shows it.
void addCountFooters(grids::GridColumn &code, grids::GridColumn &name);

// Tools on top, tree and list side by side, the key line StatusBar1 below.
QLabel *layOutPicker(QDialog &dialog, const kit::ToolRow &tools, QTreeWidget *tree, grids::DataGrid *list,
                     const QString &keyLine);

} // namespace pickers
