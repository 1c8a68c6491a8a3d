// GridFooter: the footer row under a DataGrid's cells: per column a sum or count over the dataset's
// visible rows, or a fixed text, lined up with the columns as they are sized, moved and scrolled.
#pragma once

#include <QVariant>
#include <QWidget>

namespace grids {

class DataGrid;

class GridFooter : public QWidget
{
    Q_OBJECT

public:
    explicit GridFooter(DataGrid *grid);

    // The footer's value for a column: Currency, double or int for sums and counts, QString for a
    // text footer, invalid for none. Recomputed after the dataset changed.
    QVariant value(int column) const;
    // The value as shown, in the column's display format.
    QString text(int column) const;
    // Marks the values stale (the dataset's rows or values changed).
    void invalidate();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void recompute() const;

    DataGrid *m_grid;
    mutable std::vector<QVariant> m_values;
    mutable bool m_stale = true;
};

} // namespace grids
