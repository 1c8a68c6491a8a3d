// Cell behaviours of the editable line grids: cells only shown, ticks shown as check boxes, a price typed in place with
// "..." for a price choice, and a button drawn in each row of a column.
#pragma once

#include <QStyledItemDelegate>
#include <functional>

namespace grids {

class DataGrid;

// Every cell of a grid without a behaviour of its own: a flag column's value (its check state)
// is drawn as a check box in the middle of the cell.
class PlainCell : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// Cells that are shown, never typed into.
class ShownOnlyCell : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override;
};

// Shows a flag ("True" or a number other than 0 ticked) as a check box whose click the screen handles.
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

// A button captioned `caption` in every row of a column. A left click on it, or Space or Enter while
// it is the grid's current cell, makes its row the current line (the dataset's cursor follows) and
// runs `action`, the routine of the screen's menu entry of the same name. A double click runs it
// once, never the grid's double-click routine.
class ButtonCell : public QStyledItemDelegate
{
public:
    ButtonCell(DataGrid *grid, QString caption, std::function<void()> action);
    // Makes the row of `index` the current line and runs the action.
    void press(const QModelIndex &index);
    // The grid had a double click on the cell: the release that ends it runs nothing more.
    void takeDoubleClick() { m_releaseEndsDoubleClick = true; }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &) const override;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    DataGrid *m_grid;
    QString m_caption;
    std::function<void()> m_action;
    bool m_releaseEndsDoubleClick = false;
};

// Draws every column of `grid` titled `caption` as a ButtonCell running `action`.
void useButtonColumn(DataGrid *grid, const QString &caption, std::function<void()> action);

} // namespace grids
