// DataGrid: the grid of every list, bill and editor screen. A QTableView over a ClientDataSet through
// DataSetModel, with column definitions per screen, a footer row of sums, a row indicator with
// record numbers, sort markers on the titles, leading columns that can be frozen and the cursor kept in step with
// the dataset's.
// U_Public::SetDBGrid gives every grid of a screen the uniform look and the behaviour its Tag asks.
#pragma once

#include "grids/dataset_model.h"

#include <QTableView>
#include <memory>

class ClientDataSet;

namespace grids {

class FilterRow;
class FrozenColumns;
class FrozenView;
class GridFooter;

// The marker a column title shows. Sorting by a title gives ascending order when the column shows
// Down and descending otherwise; the marker then shows the order given (Up ascending, Down
// descending), so successive clicks alternate.
enum class SortMarker { None, Up, Down };

class DataGrid : public QTableView
{
    Q_OBJECT

public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // Chooses what U_Public::SetDBGrid does with the grid: 0 read-only list with title sorting,
    // 1 editable, 2 title sorting with the options as designed, other values only the look.
    int Tag = 0;

    void setDataSet(ClientDataSet *dataSet);
    ClientDataSet *dataSet() const;
    void setColumns(QList<GridColumn> columns);
    const QList<GridColumn> &columns() const;
    int columnIndex(QStringView fieldName) const; // -1 when there is none
    DataSetModel *dataSetModel() const { return m_model; }

    bool columnVisible(int column) const { return !isColumnHidden(column); }
    // The width a column has when shown; a hidden column keeps the width it had.
    int layoutWidth(int column) const;
    void setColumnVisible(int column, bool visible);
    // The columns in the order they are shown, hidden ones included or not.
    QList<int> columnsInOrder(bool visibleOnly) const;

    // --- footer row
    GridFooter *footer() const { return m_footer; }
    void setFooterVisible(bool visible);
    bool footerVisible() const;

    // --- column filter row (off by default; see filter_row.h)
    void setFilterRowVisible(bool visible);
    bool filterRowVisible() const { return m_filterRow != nullptr; }
    // The filter row, nullptr while it is off.
    FilterRow *filterRow() const { return m_filterRow; }
    // The height of the strip between the titles and the rows, 0 while the filter row is off.
    int filterRowHeight() const;

    // --- title sorting
    void setTitleSorting(bool on);
    bool titleSorting() const { return m_titleSorting; }
    SortMarker sortMarker(int column) const;
    void setSortMarker(int column, SortMarker marker);
    // What a title click does when sorting is on: replaces the dataset's index by one named "px" on
    // the column's field. Memo fields, closed datasets and a grid without a dataset are not sorted.
    void sortByTitle(int column);

    // --- frozen columns
    // Keeps the first n shown columns at the left while the others scroll sideways; 0 freezes none.
    // A hidden column is not counted, so hiding a frozen column freezes the next shown one.
    void setFrozenColumns(int n);
    int frozenColumns() const;
    // The frozen part, nullptr when no column is frozen.
    FrozenColumns *frozenPart() const { return m_frozen.get(); }
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    using QTableView::edit;

    // --- look
    // Background, title and row heights (18 and 15 pixels, more when the font needs it), indicator.
    void applyUniformLook();
    int titleHeight() const { return m_titleHeight; }
    int rowHeight() const { return m_rowHeight; }

protected:
    void updateGeometries() override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    friend class FrozenView;
    // After an editor in the frozen part closed with Tab or Shift+Tab: the next cell, as the grid's own
    // editors do.
    void moveOnFromEditor(QAbstractItemDelegate::EndEditHint hint);
    void onTitleClicked(int column);
    void followDataSetCursor();
    void showSortIndicator();

    DataSetModel *m_model = nullptr;
    GridFooter *m_footer = nullptr;
    FilterRow *m_filterRow = nullptr;
    bool m_titleSorting = false;
    bool m_syncingCursor = false;
    int m_titleHeight = 18;
    int m_rowHeight = 15;
    std::vector<SortMarker> m_markers;
    std::vector<int> m_hiddenWidths;
    std::unique_ptr<FrozenColumns> m_frozen;
    ScrollMode m_scrollModeUnfrozen = ScrollPerItem;
};

} // namespace grids
