// Mouse clicks on a grid cell as the operator makes them, for the screen tests.
#pragma once

#include "grids/data_grid.h"

#include <QTest>
#include <gtest/gtest.h>

namespace test_support {

// Clicks the cell of `row` under the column titled `title` of a shown grid, scrolling it into view.
inline void clickCell(grids::DataGrid &grid, int row, const QString &title)
{
    int column = 0;
    while (column < grid.columns().size() && grid.columns()[column].title != title) {
        ++column;
    }
    ASSERT_LT(column, grid.columns().size()) << "no column " << title.toStdString();
    const QModelIndex cell = grid.dataSetModel()->index(row, column);
    grid.scrollTo(cell);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.visualRect(cell).center());
}

} // namespace test_support
