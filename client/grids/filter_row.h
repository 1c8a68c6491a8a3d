// FilterRow: the row of small entry fields under a DataGrid's titles, one per column, that narrows
// the rows to those whose cell text, as the grid shows it, contains every non-empty entry's text
// (case-insensitive). The entries follow the columns as they are sized, moved, hidden, frozen and
// scrolled.
//
// The narrowing is the dataset's grid filter (ClientDataSet::setGridFilter), not a filtering layer
// in the model: the cursor, the footers, export and printing all go by the dataset's visible rows,
// so they follow the shown rows without knowing about the filter row, and a filter the screen set
// with setFilter stays in force beside it. Only entries of shown columns take part. When the
// dataset is loaded anew (which drops the grid filter) the entries are emptied, so that what they
// show never differs from what is applied.
#pragma once

#include <QWidget>
#include <vector>

class QLineEdit;

namespace grids {

class DataGrid;

class FilterRow : public QWidget
{
    Q_OBJECT

public:
    explicit FilterRow(DataGrid *grid);

    // The entry of a column (logical index), nullptr when there is none.
    QLineEdit *entry(int column) const;
    void clearAll();

    // Makes one entry per column of the grid again; texts of columns kept by field name survive.
    void followColumns();
    // Lines the entries up with the columns as they are placed now.
    void place();
    // Applies the entries' texts to the dataset again.
    void apply();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onDataSetRelaid();

    DataGrid *m_grid;
    QWidget *m_frozenStrip;   // entries of frozen columns
    QWidget *m_scrolledStrip; // the others; clips those scrolled under the frozen part
    std::vector<QLineEdit *> m_entries;
    bool m_applying = false;
};

} // namespace grids
