/*
 * Draws the cell in two passes: first the ordinary item without its text, which keeps background
 * and selection like the other columns, then a check box in the middle.
 */
#include "member_consumption/tick_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace member_consumption {

void TickDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QString text = cell.text.toLower();
    // The text is lower-cased before, so "True" and "1" both count as ticked and an empty cell as
    // not ticked.
    const bool ticked = text == QLatin1String("true") || text == QLatin1String("1");
    cell.text.clear();
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);
    QStyleOptionButton box;
    box.state = QStyle::State_Enabled | (ticked ? QStyle::State_On : QStyle::State_Off);
    const QSize size = style->sizeFromContents(QStyle::CT_CheckBox, &box, {}, option.widget);
    // The row height caps the box, so it does not spill into neighbouring rows.
    const int side = std::min(size.height(), option.rect.height());
    box.rect = QRect(option.rect.center() - QPoint(side / 2, side / 2), QSize(side, side));
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
}

} // namespace member_consumption
