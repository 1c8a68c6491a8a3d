// FrozenColumns: the first columns of a DataGrid kept in view while the others scroll sideways.
// A second table view over the grid's model and selection model lies over the left edge of the
// grid's viewport and shows only those columns. It follows the grid's rows, widths, order, hidden
// columns, sort marker and cell set-up; keys and focus stay with the grid, and the grid hands
// editing of a frozen cell to it.
#pragma once

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QList>
#include <QObject>

class QTableView;

namespace grids {

class DataGrid;
class FrozenView;

class FrozenColumns : public QObject
{
    Q_OBJECT

public:
    // Freezes the first `count` shown columns of `grid` (count > 0).
    FrozenColumns(DataGrid *grid, int count);
    ~FrozenColumns() override;

    int count() const { return m_count; }
    // The frozen columns (logical indices) in the order they are shown; fewer than count() when
    // the grid shows fewer columns.
    const QList<int> &columns() const { return m_columns; }
    bool contains(int column) const { return m_columns.contains(column); }
    // The width the frozen part takes at the left of the grid's viewport.
    int width() const;
    // Where a frozen column starts, in the grid's viewport coordinates.
    int columnPosition(int column) const;
    QTableView *view() const;

    // Takes the columns, order, widths and hidden state from the grid again.
    void followColumns();
    // Takes the grid's cell set-up (delegates, edit triggers, selection, row height) again.
    void followSetUp();
    void followSortIndicator();
    // Lays the frozen part over the grid's title row and viewport.
    void place();
    // Edits a frozen cell in place; the grid's edit triggers decide.
    bool edit(const QModelIndex &index, QAbstractItemView::EditTrigger trigger, QEvent *event);

private:
    void onGridSectionResized(int column, int oldSize, int newSize);
    void onFrozenSectionResized(int column, int oldSize, int newSize);

    DataGrid *m_grid;
    FrozenView *m_view;
    int m_count;
    QList<int> m_columns;
    bool m_following = false;
    int m_titleHeight = 0;
};

} // namespace grids
