// A list screen's grid for the benches: a dataset shown in a DataGrid under the offscreen platform,
// every field a column, painted, then sorted by a title click and painted again, as a user opening
// the list and clicking a column title sees it.
#pragma once

#include "grids/data_grid.h"

#include <QWidget>
#include <client_dataset.h>

namespace bench {

class ShownList
{
public:
    ShownList();

    // Shows `packet`'s rows in the grid, its columns made from the packet's fields, and paints it.
    void show(DataPacket packet);
    // Clicks the title of the column of `field` and paints the sorted grid; false when the dataset
    // was not sorted by it.
    bool sortBy(const QString &field);
    const ClientDataSet &dataSet() const { return m_dataSet; }

private:
    QWidget m_form;
    grids::DataGrid *m_grid;
    ClientDataSet m_dataSet;
};

} // namespace bench
