// The customer category tree as the customer list and the customer editor keep it: loading it,
// and adding, renaming and deleting categories in place, with the same messages in both.
#pragma once

#include <QObject>

class QTreeWidget;
class QTreeWidgetItem;

namespace master_data {

class CustomerCategoryTree : public QObject
{
    Q_OBJECT

public:
    // Loads the categories into `tree` and takes its in-place renames.
    explicit CustomerCategoryTree(QTreeWidget *tree);

    // The code of a node; empty for an item that is not a category.
    static QString codeOf(const QTreeWidgetItem *node);

    void addCategory();    // "增加子类型"
    void renameCategory(); // "修改类型"
    void deleteCategory(); // "删除类型"
    // Reloads the main window's copy of the tree, which later screens copy.
    static void refreshMainWindowTree();

private:
    void nameChanged(QTreeWidgetItem *node);

    QTreeWidget *m_tree;
    QString m_oldName;
};

} // namespace master_data
