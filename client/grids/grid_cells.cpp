/*
 * Draws and edits special grid cells through Qt item delegates. Flags share one painting routine
 * that lays a check box over an emptied cell background, whether the state comes from the model's
 * check role or from the cell's text. The price cell wraps the standard editor in a holder with a
 * button, and the button cell has no editor at all: it reacts to mouse releases and runs its
 * action after moving the grid and the dataset to the row.
 */
#include "grids/grid_cells.h"

#include "grids/data_grid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace grids {

namespace {

void paintTick(QPainter *painter, const QStyleOptionViewItem &option, bool ticked)
{
    // The style draws selection and background from a copy without text or check mark, so neither
    // shows beside the box drawn next.
    QStyleOptionViewItem background = option;
    background.text.clear();
    background.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &background, painter);
    QStyleOptionButton box;
    // The box leaves a pixel above and below in low rows and stops growing at 14: a row of 12
    // gives 10, a row of 20 gives 14.
    const int side = std::min(option.rect.height() - 2, 14);
    box.rect = QRect(option.rect.center().x() - side / 2, option.rect.center().y() - side / 2, side, side);
    box.state = QStyle::State_Enabled | (ticked ? QStyle::State_On : QStyle::State_Off);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter);
}

} // namespace

void PlainCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant state = index.data(Qt::CheckStateRole);
    if (!state.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem styled = option;
    initStyleOption(&styled, index);
    paintTick(painter, styled, state.value<Qt::CheckState>() == Qt::Checked);
}

QWidget *ShownOnlyCell::createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const
{
    // Without an editor widget the view does not start editing.
    return nullptr;
}

void TickCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant state = index.data(Qt::CheckStateRole);
    // The check state decides when the model gives one; the displayed text is read only without
    // it.
    const bool ticked = state.isValid() ? state.value<Qt::CheckState>() == Qt::Checked
                                        : isTickedValue(index.data(Qt::DisplayRole).toString());
    paintTick(painter, option, ticked);
}

PriceCell::PriceCell(QObject *parent, std::function<bool()> locked, std::function<void()> choose)
    : QStyledItemDelegate(parent), m_locked(std::move(locked)), m_choose(std::move(choose))
{
}

QWidget *PriceCell::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Asked at each attempt to edit, so a change of the lock counts from the next one.
    if (m_locked()) {
        return nullptr;
    }
    auto *holder = new QWidget(parent);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QWidget *edit = QStyledItemDelegate::createEditor(holder, option, index);
    // setEditorData and setModelData find the inner editor by this name, since the view knows only
    // the holder.
    edit->setObjectName(u"priceEdit"_s);
    auto *button = new QToolButton(holder);
    button->setObjectName(u"priceChoice"_s);
    button->setText(u"..."_s);
    row->addWidget(edit, 1);
    row->addWidget(button);
    // The view gives the focus to the holder; the proxy passes it to the field, so typing can
    // start at once.
    holder->setFocusProxy(edit);
    connect(button, &QToolButton::clicked, holder, [this, holder] {
        // The editor is closed before the choice runs, so the choice does not work beneath an open
        // editor. The cast is needed because createEditor is const and the signal is not.
        emit const_cast<PriceCell *>(this)->closeEditor(holder, QAbstractItemDelegate::NoHint);
        m_choose();
    });
    return holder;
}

void PriceCell::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    QStyledItemDelegate::setEditorData(editor->findChild<QWidget *>(u"priceEdit"_s), index);
}

void PriceCell::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    QStyledItemDelegate::setModelData(editor->findChild<QWidget *>(u"priceEdit"_s), model, index);
}

ButtonCell::ButtonCell(DataGrid *grid, QString caption, std::function<void()> action)
    : QStyledItemDelegate(grid), m_grid(grid), m_caption(std::move(caption)), m_action(std::move(action))
{
}

void ButtonCell::press(const QModelIndex &index)
{
    if (!index.isValid()) {
        return;
    }
    m_grid->setCurrentIndex(index);
    // Record numbers start at 1 and rows at 0, so row 4 is record 5. The dataset is moved before
    // the action, which may then rely on the current record.
    if (ClientDataSet *lines = m_grid->dataSet(); lines && lines->RecNo() != index.row() + 1) {
        lines->setRecNo(index.row() + 1);
    }
    m_action();
}

void ButtonCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    QStyleOptionButton button;
    button.rect = option.rect.adjusted(1, 1, -1, -1);
    button.text = m_caption;
    button.fontMetrics = option.fontMetrics;
    button.palette = option.palette;
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    if (option.state & QStyle::State_HasFocus) {
        button.state |= QStyle::State_HasFocus;
    }
    QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
}

QWidget *ButtonCell::createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const
{
    return nullptr;
}

bool ButtonCell::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                             const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonRelease) {
        return false;
    }
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton) {
        return false;
    }
    // A double click brings two releases: the first runs the action, the second is swallowed here.
    // Reading the flag also resets it, so the next click counts again.
    if (std::exchange(m_releaseEndsDoubleClick, false)) {
        return true;
    }
    // A release outside the cell runs nothing, but still counts as handled.
    if (option.rect.contains(mouse->position().toPoint())) {
        press(index);
    }
    return true;
}

void useButtonColumn(DataGrid *grid, const QString &caption, std::function<void()> action)
{
    for (int column = 0; column < grid->columns().size(); ++column) {
        if (grid->columns()[column].title == caption) {
            // Each matching column gets its own delegate, and so its own double-click flag;
            // without a match nothing changes.
            grid->setItemDelegateForColumn(column, new ButtonCell(grid, caption, action));
        }
    }
}

} // namespace grids
