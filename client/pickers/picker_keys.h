// What the pickers' search fields, lists and category trees share: the keys of the search field,
// where Enter leaves the operator after a search, Enter in a list, and the category filter of a
// tree node.
#pragma once

#include <QString>
#include <functional>

class ClientDataSet;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace pickers {

// In the search field: Enter runs `search`, Space runs `take`, Up and Down move the cursor of the
// list `rows()` gives while the focus stays in the field.
void watchSearchField(QLineEdit *field, const std::function<ClientDataSet *()> &rows,
                      const std::function<void()> &search, const std::function<void()> &take);
// After Enter's search: no row selects the search text again, one row is taken at once, several
// put the focus in the list.
void afterSearch(int rows, QLineEdit *field, QWidget *list, const std::function<void()> &takeOnly);
// Enter in a list (outside editing) and a double click run `take`.
void takeOnEnter(QWidget *list, const std::function<void()> &take);

// The filter of a chosen node: its code and those of all its descendants, quoted and comma
// separated; empty for the root, which lifts the filter. nullopt for an item that is no category.
std::optional<QString> categoryCodes(const QTreeWidgetItem *node);
void expandFirst(QTreeWidget *tree);

// The hint of a button or field with its key: "快捷键是：F3".
QString keyHint(const QString &key);

} // namespace pickers
