// Cell delegates of the purchasing grids that are editable only in some columns: cells that are
// shown and never typed into, and a tick cell drawn as a check box whose click the screen handles.
#pragma once

#include <QStyledItemDelegate>

namespace purchasing {

class ShownOnlyCell : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override;
};

// Shows a Boolean field ("True"/"1" ticked) as a check box.
class TickCell : public ShownOnlyCell
{
public:
    using ShownOnlyCell::ShownOnlyCell;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace purchasing
