// Editing a category tree in place, as the supplier list and editor do on Provide_Type and the part
// editor on Part_Class: add a child "新类型" under the chosen node, rename a node (not the top one), and
// delete a node without sub-categories and without records in it.
#pragma once

#include <QObject>
#include <functional>

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace kit {

class CategoryTreeEditing : public QObject
{

public:
    // `recordsIn` gives the SQL text counting the records of a category code; `inUse` is the notice
    // for a category that holds records.
    CategoryTreeEditing(QTreeWidget *tree, QString table, std::function<QString(const QString &)> recordsIn,
                        QString inUse);

    void addChild();
    void rename();
    void remove();
    // "增加子类型", "修改类型", "删除类型", also the tree's context menu.
    QMenu *menu() const { return m_menu; }

private:
    void nameEdited(QTreeWidgetItem *node);

    QTreeWidget *m_tree;
    QString m_table;
    std::function<QString(const QString &)> m_recordsIn;
    QString m_inUse;
    QMenu *m_menu;
    QTreeWidgetItem *m_renaming = nullptr;
    QString m_oldName;
};

} // namespace kit
