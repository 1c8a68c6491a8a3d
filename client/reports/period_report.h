// What "销售日报" and "销售月报" share: the span with its presets, the operator list, one row per
// period with its line chart, and the part and service lines of the clicked period.
#pragma once

#include "reports/period_sales.h"
#include "reports/report_tab.h"

#include <client_dataset.h>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;

namespace grids {
class DataGrid;
}

namespace reports {

class ReportChart;

class PeriodReport : public ReportTab
{
    Q_OBJECT

public:
    PeriodReport(Period period, QWidget *parent = nullptr);

    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QPushButton *BitBtn_More = nullptr;   // 更多查询
    QComboBox *AdvComboBox_czy = nullptr; // 操作员：
    QPushButton *BitBtn1 = nullptr;       // 查询
    QRadioButton *RadioButton1 = nullptr; // 表格显示
    QRadioButton *RadioButton2 = nullptr; // 图表显示
    QRadioButton *RadioButton7 = nullptr; // 按销售总额显示
    QRadioButton *RadioButton8 = nullptr; // 按销售利润显示
    QStackedWidget *Notebook1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QLabel *Label4 = nullptr; // the period whose lines are shown
    ClientDataSet ClientDataSet1, CDS_Mx, CDS_FwMx;
    grids::DataGrid *DBGridEh1 = nullptr;
    grids::DataGrid *DBGridEh4 = nullptr;
    grids::DataGrid *DBGridEh8 = nullptr;
    ReportChart *Chart1 = nullptr;

    void BitBtn1Click();
    void DBGridEh1CellClick();
    void RadioButton7Click();

private:
    QPushButton *monthlyPresets();
    Period m_period;
};

} // namespace reports

class TF_s_xsrb : public reports::PeriodReport
{
    Q_OBJECT

public:
    explicit TF_s_xsrb(QWidget *parent = nullptr) : PeriodReport(reports::Period::Day, parent) {}
};

class TF_s_xsyb : public reports::PeriodReport
{
    Q_OBJECT

public:
    explicit TF_s_xsyb(QWidget *parent = nullptr) : PeriodReport(reports::Period::Month, parent) {}
};
