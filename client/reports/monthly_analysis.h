// What "商品进货月分析" and "商品销售月分析" share: a part per row with its quantity and amount in
// each month of this year, the filters (category, warehouse, counterparty, part text) and the
// twelve-month chart of the current row.
#pragma once

#include "reports/monthly_parts.h"
#include "reports/report_tab.h"

#include <client_dataset.h>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace grids {
class DataGrid;
}

namespace reports {

class CounterpartyBox;

class MonthlyAnalysis : public ReportTab
{
    Q_OBJECT

public:
    MonthlyAnalysis(MonthlySide side, QWidget *parent = nullptr);

    QLineEdit *splx = nullptr;           // 商品类型：
    QPushButton *SpeedButton1 = nullptr; // its ">"
    QComboBox *AdvComboBox_ck = nullptr; // 仓库名称：
    CounterpartyBox *counterparty = nullptr;
    QLineEdit *partText = nullptr; // AdvEdit_cx, or AdvEdit1 on the sales side
    QPushButton *BitBtn1 = nullptr;
    ClientDataSet ClientDataSet1;
    grids::DataGrid *DBGridEh2 = nullptr;
    QString SelectID;

    void BitBtn1Click();
    // The chart window of the current row: amounts for tag 0, quantities otherwise.
    void N1Click(int tag);

private:
    void chooseCategory();
    MonthlySide m_side;
};

} // namespace reports

class TF_p_jhyfx : public reports::MonthlyAnalysis
{
    Q_OBJECT

public:
    explicit TF_p_jhyfx(QWidget *parent = nullptr) : MonthlyAnalysis(reports::MonthlySide::Purchases, parent) {}
};

class TF_s_xsyfx : public reports::MonthlyAnalysis
{
    Q_OBJECT

public:
    explicit TF_s_xsyfx(QWidget *parent = nullptr) : MonthlyAnalysis(reports::MonthlySide::Sales, parent) {}
};
