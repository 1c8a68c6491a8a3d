// "车辆信息查询": the registered vehicles of customers and of members with their identification data
// and due dates, one tab each, both read again by every query. Reads only; no right is needed.
#pragma once

#include "shell/U_Public_tabs.h"

#include <client_dataset.h>

class QLineEdit;
class QPushButton;
class QTabWidget;
namespace grids {
class DataGrid;
}

class TF_Clxx : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_Clxx(QWidget *parent = nullptr);

    ClientDataSet CDS_Khxx; // customers' vehicles
    ClientDataSet Cds_Hyxx; // members' vehicles

    QPushButton *Button_Export = nullptr; // 导出 (F2)
    QPushButton *Button_Print = nullptr;  // 打印 (F3)
    QPushButton *Button_Close = nullptr;  // 退出 (Esc)
    QLineEdit *Edit_cx = nullptr;         // 查询条件：
    QPushButton *BitBtn_cx = nullptr;     // 查询
    QTabWidget *PageControl1 = nullptr;   // 客户车辆信息, 会员车辆信息
    grids::DataGrid *DBGridEh1 = nullptr; // customers' vehicles
    grids::DataGrid *DBGridEh2 = nullptr; // members' vehicles

    void QueryClick();
    void ExportClick();
    void PrintClick();
    void FormKeyDown(QKeyEvent *event) override;

private:
    grids::DataGrid *gridInFront() const;
};
