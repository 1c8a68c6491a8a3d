// Rows of a grid dragged onto a node of a category tree: the tree takes drops from that grid alone
// and hands the node dropped on to the screen; a drop beside the nodes does nothing.
#pragma once

#include <QObject>
#include <functional>

class QAbstractItemView;
class QTreeWidget;
class QTreeWidgetItem;

namespace kit {

class RowsToTreeDrop : public QObject
{
public:
    // Lets `grid` drag its rows and `tree` take them; lives as long as the tree.
    RowsToTreeDrop(QAbstractItemView *grid, QTreeWidget *tree, std::function<void(QTreeWidgetItem *node)> dropped);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractItemView *m_grid;
    QTreeWidget *m_tree;
    std::function<void(QTreeWidgetItem *)> m_dropped;
};

} // namespace kit
