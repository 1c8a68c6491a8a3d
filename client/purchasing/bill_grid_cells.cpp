/*
 * Item delegates that keep a grid column from being typed into: returning no editor stops the
 * view's editing, and the tick variant paints its value as a box over the cell's background.
 */
#include "purchasing/bill_grid_cells.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

using namespace Qt::Literals::StringLiterals;

namespace purchasing {

QWidget *ShownOnlyCell::createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const
{
    return nullptr;
}

void TickCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    const bool ticked = text.compare(u"true"_s, Qt::CaseInsensitive) == 0 || text == u"1"_s;
    QStyleOptionViewItem background = option;
    // The style draws the background and selection from this copy, with no text under the box.
    background.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &background, painter);
    QStyleOptionButton box;
    // A row 12 pixels high gives a box of 10, a row 30 high one of 14.
    const int side = std::min(option.rect.height() - 2, 14);
    box.rect = QRect(option.rect.center().x() - side / 2, option.rect.center().y() - side / 2, side, side);
    box.state = QStyle::State_Enabled | (ticked ? QStyle::State_On : QStyle::State_Off);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter);
}

} // namespace purchasing
