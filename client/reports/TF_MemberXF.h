// "会员消费统计" of the members hub: the sales, repair and car-care lines of members and a total
// per member.
#pragma once

#include "reports/report_parts.h"
#include "shell/U_Public_tabs.h"

#include <client_dataset.h>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace grids {
class DataGrid;
}

class TF_MemberXF : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_MemberXF(QWidget *parent = nullptr);

    reports::DateRangeControls dates;
    QLineEdit *AdvEdit1 = nullptr;  // 会员编号：
    QLineEdit *AdvEdit2 = nullptr;  // 商品编码：
    QPushButton *BitBtn1 = nullptr; // 查询
    QTabWidget *PageControl1 = nullptr;
    ClientDataSet CDS_Hyxf, CDS_Hyhz;
    grids::DataGrid *DBGridEh1 = nullptr; // 会员消费明细
    grids::DataGrid *DBGridEh2 = nullptr; // 会员消费汇总

    void BitBtn1Click();
    void ExportClick();
    void PrintClick();
    void FormKeyDown(QKeyEvent *event) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    grids::DataGrid *gridInFront() const;
};
