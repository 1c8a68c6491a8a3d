/*
 * Turns dragging from one grid onto a tree into a callback with the node under the mouse. The
 * object filters the events of the tree's viewport, since that is where an item view receives its
 * drags, and it is owned by the tree.
 */
#include "kit/rows_to_tree_drop.h"

#include <QDropEvent>
#include <QTreeWidget>

namespace kit {

RowsToTreeDrop::RowsToTreeDrop(QAbstractItemView *grid, QTreeWidget *tree,
                               std::function<void(QTreeWidgetItem *node)> dropped)
    : QObject(tree), m_grid(grid), m_tree(tree), m_dropped(std::move(dropped))
{
    grid->setDragEnabled(true);
    grid->setDragDropMode(QAbstractItemView::DragOnly);
    tree->setAcceptDrops(true);
    tree->viewport()->setAcceptDrops(true);
    tree->viewport()->installEventFilter(this);
}

bool RowsToTreeDrop::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
        return QObject::eventFilter(watched, event);
    }
    auto *drop = static_cast<QDropEvent *>(event);
    // A drag from another program has a null source, so it too is left to the tree's usual
    // handling.
    if (drop->source() != m_grid) {
        return QObject::eventFilter(watched, event);
    }
    if (type == QEvent::Drop) {
        // itemAt expects viewport coordinates, which the event carries because it was sent to the
        // viewport.
        if (QTreeWidgetItem *node = m_tree->itemAt(drop->position().toPoint())) {
            m_dropped(node);
        }
    }
    // Enter and move must be accepted as well, or Qt would deliver no drop. Returning true keeps
    // the tree's own drop handling out.
    drop->acceptProposedAction();
    return true;
}

} // namespace kit
