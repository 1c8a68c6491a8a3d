// "会员跟踪统计": the members that match one follow-up condition (not seen, card expiring, low
// balance), with "群发短信" to the SMS centre.
#pragma once

#include "reports/report_tab.h"

#include <client_dataset.h>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace grids {
class DataGrid;
}

class TF_hygztj : public reports::ReportTab
{
    Q_OBJECT

public:
    explicit TF_hygztj(QWidget *parent = nullptr);

    QComboBox *AdvComboBox1 = nullptr;   // 查询条件：
    QStackedWidget *Notebook1 = nullptr; // the parameter line of the condition
    QLineEdit *AdvEdit1 = nullptr;       // 超过 N 天没来消费的会员
    QLineEdit *AdvEdit2 = nullptr;       // 还有 N 天到期的会员
    QLineEdit *AdvEdit3 = nullptr;       // 卡内余额少于 X 元的会员
    QPushButton *BitBtn1 = nullptr;      // 查询
    QPushButton *BitBtn2 = nullptr;      // 群发短信
    ClientDataSet CDS;
    grids::DataGrid *DBGridEh1 = nullptr;

    void BitBtn1Click();
    void BitBtn2Click();
};
