// "会员消费统计" of the car-care counter: the consumption bills with the lines of the current one,
// every line, and the bills left owing with their lines.
#pragma once

#include "reports/member_statistics.h"
#include "reports/report_parts.h"
#include "reports/report_tab.h"
#include "reports/screen_parts.h"

#include <client_dataset.h>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace grids {
class DataGrid;
}

class TF_R_Hyxftj : public reports::ReportTab
{
    Q_OBJECT

public:
    explicit TF_R_Hyxftj(QWidget *parent = nullptr);

    reports::DateRangeControls dates;
    reports::BranchList branches;      // AdvComboBox1 分店名称：
    QLineEdit *AdvEdit1 = nullptr;     // 会员卡号：
    QComboBox *AdvComboBox2 = nullptr; // 会员类型：
    QCheckBox *CheckBox1 = nullptr;    // 只显示挂账记录 (page 消费明细 only)
    QPushButton *BitBtn1 = nullptr;    // 查询
    QTabWidget *PageControl1 = nullptr;
    ClientDataSet CDS_Hz, CDS_Hz_Mx, CDS_Mx, CDS_Gz, CDS_Gz_Mx;
    grids::DataGrid *DBGridEh1 = nullptr; // 消费汇总表
    grids::DataGrid *DBGridEh2 = nullptr; // the lines of its current bill
    grids::DataGrid *DBGridEh3 = nullptr; // 消费明细
    grids::DataGrid *DBGridEh4 = nullptr; // 会员挂账统计
    grids::DataGrid *DBGridEh5 = nullptr; // the lines of its current bill

    void BitBtn1Click();

private:
    reports::MemberBillFilter filter() const;
    void loadLines(ClientDataSet &bills, ClientDataSet &lines);
    QWidget *billsWithLines(grids::DataGrid *bills, grids::DataGrid *lines);
    grids::DataGrid *gridInFront() const;
    QString pageCaption() const;
};
