// "积分管理": the customers' points. Page 0 lists the active customers to raise or lower their
// points by hand; page 1 queries the log of those changes.
#pragma once

#include "shell/U_Public_tabs.h"

#include <client_dataset.h>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace grids {
class DataGrid;
}

class TF_jfgl : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_jfgl(QWidget *parent = nullptr);

    QTabWidget *PageControl1 = nullptr;
    ClientDataSet CDS_Khxx;
    grids::DataGrid *DBGridEh1 = nullptr;
    QLineEdit *AdvEdit1 = nullptr;  // 客户编号或车牌号码：
    QPushButton *BitBtn1 = nullptr; // 查询
    ClientDataSet CDS_Jfjl;
    grids::DataGrid *DBGridEh2 = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QLineEdit *AdvEdit2 = nullptr;  // 客户编号或车牌号码：
    QPushButton *BitBtn2 = nullptr; // 查询

    void BitBtn1Click();
    void BitBtn2Click();
    void ChangePoints(bool lowering);

    void FormKeyDown(QKeyEvent *event) override;
};
