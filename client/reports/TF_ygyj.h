// "员工业绩查询": each staff member's car-care performance as the server computes it, and the
// product and service lines of member consumption that credit a staff member.
#pragma once

#include "reports/report_parts.h"
#include "shell/U_Public_tabs.h"

#include <client_dataset.h>

class QComboBox;
class QPushButton;
class QTabWidget;

namespace grids {
class DataGrid;
}

class TF_ygyj : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_ygyj(QWidget *parent = nullptr);

    reports::DateRangeControls dates;
    QComboBox *AdvComboBox1 = nullptr; // 员工姓名：
    QPushButton *BitBtn1 = nullptr;    // 查询
    QTabWidget *PageControl1 = nullptr;
    ClientDataSet CDS_Ygyj, CDS_Cpyj, CDS_Fwyj;
    grids::DataGrid *DBGridEh1 = nullptr; // 员工综合业绩
    grids::DataGrid *DBGridEh2 = nullptr; // 员工产品业绩
    grids::DataGrid *DBGridEh3 = nullptr; // 员工服务业绩

    void BitBtn1Click();
    void PrintClick();
    void ExportClick();
    void FormKeyDown(QKeyEvent *event) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QString chosenStaff() const; // empty for "所有员工"
    void queryPerformance();
    grids::DataGrid *gridInFront() const;
};
