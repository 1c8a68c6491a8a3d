// "客户销售跟踪分析": every customer with the last sale, the total billed and the debt, read once per
// opening; each query only sets the local filter of one follow-up condition. "群发短信" hands the
// listed phones to the SMS centre.
#pragma once

#include "reports/member_tracking.h"
#include "reports/report_tab.h"

#include <client_dataset.h>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace grids {
class DataGrid;
}

class TF_s_khxsfx : public reports::ReportTab
{
    Q_OBJECT

public:
    explicit TF_s_khxsfx(QWidget *parent = nullptr);

    QComboBox *AdvComboBox1 = nullptr; // 查询条件：
    QStackedWidget *Notebook1 = nullptr;
    QRadioButton *RadioButton1 = nullptr; // 显示最后一次消费后 N 天内未再消费的客户
    QLineEdit *AdvEdit1 = nullptr;        // N
    QRadioButton *RadioButton2 = nullptr; // 从未消费过的客户
    QComboBox *AdvComboBox2 = nullptr;    // 累计消费金额: the comparison
    QLineEdit *AdvEdit2 = nullptr;        // its amount
    QRadioButton *RadioButton3 = nullptr; // 累计欠款金额
    QComboBox *AdvComboBox3 = nullptr;
    QLineEdit *AdvEdit3 = nullptr;
    QRadioButton *RadioButton4 = nullptr; // 无欠款的客户
    QPushButton *BitBtn1 = nullptr;       // 查询
    QPushButton *BitBtn2 = nullptr;       // 群发短信
    ClientDataSet CDS;
    grids::DataGrid *DBGridEh1 = nullptr;

    void BitBtn1Click();
    void BitBtn2Click();

private:
    bool loadList();
    reports::CustomerFilter chosenCondition() const;
    bool m_listBuilt = false;
};
