// The warehouse pivot panel: a warehouse list, a part search and "查询" above a grid of one row per
// part with a group of columns per warehouse and the totals. The stock overview and the
// distribution screen both hold one.
#pragma once

#include <QStringList>
#include <QWidget>

class ClientDataSet;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace grids {
class DataGrid;
}

namespace inventory {

class StockPivot : public QWidget
{
    Q_OBJECT

public:
    // `gridName` and `dataSetName` name the grid and its dataset for the layouts and the tests.
    StockPivot(QWidget *parent, const QString &gridName, const QString &dataSetName);

    QComboBox *AdvComboBox = nullptr; // 仓库名称：
    QLineEdit *AdvEdit = nullptr;     // 商品编码或名称：
    QPushButton *BitBtn = nullptr;    // 查询
    ClientDataSet *CDS = nullptr;
    grids::DataGrid *DBGrid = nullptr;

    // The inventory right a query needs on this screen; 0 when the screen checked it on opening.
    int queryRight = 0;

    void Query();

private:
    QStringList m_items; // the warehouse list, "所有仓库" first
};

} // namespace inventory
