// "会员积分管理": page 0 lists the usable members to raise or lower their points by hand; page 1
// queries the points changes. Both grid layouts live in Grid.ini under the screen's name.
#pragma once

#include "shell/U_Public_tabs.h"

#include <client_dataset.h>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace grids {
class DataGrid;
}

class TF_member_hyjf : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_member_hyjf(QWidget *parent = nullptr);
    ~TF_member_hyjf() override;

    // The hub's "会员积分查询" shows the points changes alone.
    void showQueryOnly();

    QTabWidget *PageControl1 = nullptr;
    ClientDataSet CDS_Hyxx;
    grids::DataGrid *DBGridEh1 = nullptr;
    QLineEdit *AdvEdit1 = nullptr;     // 会员编号或姓名：
    QComboBox *AdvComboBox1 = nullptr; // 会员类型：
    QPushButton *BitBtn1 = nullptr;    // 查询
    ClientDataSet CDS_Jfjl;
    grids::DataGrid *DBGridEh2 = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QLineEdit *AdvEdit2 = nullptr;
    QPushButton *BitBtn2 = nullptr; // 查询

    void BitBtn1Click();
    void BitBtn2Click();
    void ChangePoints(bool lowering);

    void FormKeyDown(QKeyEvent *event) override;
    void ExportMembers();
    void PrintMembers();
};
