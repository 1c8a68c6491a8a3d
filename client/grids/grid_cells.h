// Cell behaviours of the editable line grids: cells only shown, ticks shown as check boxes, a price typed in place with
// "..." for a price choice, and a button drawn in each row of a column.
#pragma once

#include <QStyledItemDelegate>
#include <functional>

namespace grids {

// Cells that are shown, never typed into.
class ShownOnlyCell : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override;
};

// Shows a Boolean field ("True"/"1" ticked) as a check box whose click the screen handles.
class TickCell : public ShownOnlyCell
{
public:
    using ShownOnlyCell::ShownOnlyCell;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The price cell: typed in place, with "..." for the price choice; not editable while `locked`.
class PriceCell : public QStyledItemDelegate
{
public:
    PriceCell(QObject *parent, std::function<bool()> locked, std::function<void()> choose);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    std::function<bool()> m_locked;
    std::function<void()> m_choose;
};

// A button captioned `caption` in every row; a click runs `click` with the row.
class ButtonCell : public QStyledItemDelegate
{
public:
    ButtonCell(QObject *parent, QString caption, std::function<void(int row)> click);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &) const override;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &,
                     const QModelIndex &index) override;

private:
    QString m_caption;
    std::function<void(int row)> m_click;
};

} // namespace grids
