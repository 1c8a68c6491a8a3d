// "客户消费能力排行": customers and customer categories ranked by their net purchases in a span, as
// grids or bar charts, and the lines behind them.
#pragma once

#include "reports/report_parts.h"
#include "reports/report_tab.h"

#include <client_dataset.h>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;

namespace grids {
class DataGrid;
}

namespace reports {
class CounterpartyBox;
class ReportChart;
} // namespace reports

class TF_s_khxfnl : public reports::ReportTab
{
    Q_OBJECT

public:
    explicit TF_s_khxfnl(QWidget *parent = nullptr);

    reports::DateRangeControls dates;
    QLineEdit *AdvEditBtn1 = nullptr;    // 客户类型：
    QPushButton *SpeedButton1 = nullptr; // its ">"
    reports::CounterpartyBox *customer = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QRadioButton *RadioButton1 = nullptr; // 表格显示
    QRadioButton *RadioButton2 = nullptr; // 图表显示
    QTabWidget *PageControl1 = nullptr;
    ClientDataSet ClientDataSet3, ClientDataSet1, ClientDataSet2; // by customer, by category, lines
    grids::DataGrid *DBGridEh1 = nullptr, *DBGridEh2 = nullptr, *DBGridEh3 = nullptr;
    QStackedWidget *pages[2] = {};
    reports::ReportChart *charts[2] = {};
    QRadioButton *byAmount[2] = {};
    QString SelectKHID;

    void BitBtn1Click();
    void redrawChart(int page);

private:
    void chooseCategory();
};
