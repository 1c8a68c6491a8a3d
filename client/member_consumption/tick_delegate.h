// A grid column of a Boolean field drawn as a check box ("True" ticked).
#pragma once

#include <QStyledItemDelegate>

namespace member_consumption {

class TickDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace member_consumption
