// "滞销商品查询": purchases, sales and stock per part in the chosen warehouses, with the ratio of
// sales to purchases.
#pragma once

#include "reports/report_tab.h"

#include <client_dataset.h>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace grids {
class DataGrid;
}

class TF_s_zxsptj : public reports::ReportTab
{
    Q_OBJECT

public:
    explicit TF_s_zxsptj(QWidget *parent = nullptr);

    QComboBox *AdvComboBox1 = nullptr; // 仓库名称：
    QLineEdit *AdvEdit1 = nullptr;     // 商品编码：
    QPushButton *BitBtn1 = nullptr;    // 查询
    ClientDataSet CDS;
    grids::DataGrid *DBGridEh1 = nullptr;

    void BitBtn1Click();
};
