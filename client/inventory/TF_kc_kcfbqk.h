// "库存分布情况": the stock sums per warehouse as a list or a pie chart, and the warehouse pivot.
#pragma once

#include "shell/U_Public_tabs.h"

class ClientDataSet;
class QChartView;
class QComboBox;
class QPieSeries;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;

namespace grids {
class DataGrid;
}
namespace inventory {
class StockPivot;
}

class TF_kc_kcfbqk : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_kc_kcfbqk(QWidget *parent = nullptr);

    void FormKeyDown(QKeyEvent *event) override;

    QTabWidget *PageControl1 = nullptr;
    QComboBox *AdvComboBox1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QRadioButton *RadioButton1 = nullptr; // 表格显示
    QRadioButton *RadioButton2 = nullptr; // 图表显示
    QRadioButton *RadioButton3 = nullptr; // 按库存数量显示
    QRadioButton *RadioButton4 = nullptr; // 按成本总值显示
    QRadioButton *RadioButton5 = nullptr; // 按销售总值显示
    QStackedWidget *Pages = nullptr;
    ClientDataSet *CDS_hz = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr;
    QChartView *DBChart1 = nullptr;
    QPieSeries *Series1 = nullptr;
    inventory::StockPivot *Pivot = nullptr;

    void Query();
    void DrawChart();
};
