// "商品销售分析": each part's last purchase per supplier against its last sale, listing the parts
// that did not sell after they were bought.
#pragma once

#include "reports/report_tab.h"

#include <client_dataset.h>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace grids {
class DataGrid;
}

class TF_spxsfx : public reports::ReportTab
{
    Q_OBJECT

public:
    explicit TF_spxsfx(QWidget *parent = nullptr);

    QRadioButton *RadioButton1 = nullptr; // 显示最后一次进货后 N 天内未销售的商品
    QLineEdit *AdvEdit1 = nullptr;        // N
    QRadioButton *RadioButton2 = nullptr; // 进货后一直未销售的商品
    QPushButton *BitBtn1 = nullptr;       // 查询
    ClientDataSet ClientDataSet1;
    grids::DataGrid *DBGridEh1 = nullptr;

    void BitBtn1Click();
};
