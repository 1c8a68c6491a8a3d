// "员工销售能力分析": per staff member the sales of a span of days, the sold lines, and the
// commission for the span with the part lines behind a per-part commission.
#pragma once

#include "reports/report_parts.h"
#include "shell/U_Public_tabs.h"

#include <client_dataset.h>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace grids {
class DataGrid;
}

class TF_s_ygxsfx : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_s_ygxsfx(QWidget *parent = nullptr);

    reports::DateRangeControls dates;
    QLineEdit *AdvEditBtn1 = nullptr;    // 商品类型：
    QPushButton *SpeedButton1 = nullptr; // ">"
    QComboBox *AdvComboBox1 = nullptr;   // 员工名称：
    QPushButton *BitBtn1 = nullptr;      // 查询
    QTabWidget *PageControl1 = nullptr;
    QLabel *Label_ygmc = nullptr; // the commission detail's staff name
    ClientDataSet ClientDataSet4, ClientDataSet2, ClientDataSet1, ClientDataSet3;
    grids::DataGrid *DBGridEh1 = nullptr; // 员工销售汇总
    grids::DataGrid *DBGridEh2 = nullptr; // 员工销售明细
    grids::DataGrid *DBGridEh3 = nullptr; // 员工销售提成
    grids::DataGrid *DBGridEh4 = nullptr; // the commission detail
    QString SelectID;                     // the category filter: quoted codes

    void BitBtn1Click();
    void chooseCategory();
    void loadCommissionDetail();
    void ExportClick();
    void PrintClick();
    void FormKeyDown(QKeyEvent *event) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    reports::StaffSalesFilter filter() const;
    void querySummary();
    void queryCommissions();
    grids::DataGrid *gridInFront() const;
};
