// "员工设置": the staff list with its filter; adds and changes staff through the staff editor,
// deletes them through the server (which refuses staff that bills or commissions name), stops and
// restarts them, and opens the commission settings. A tab screen: "退出" and Esc close it.
#pragma once

#include "shell/U_Public_tabs.h"

#include <client_dataset.h>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace grids {
class DataGrid;
}

class TF_Set_Personnel : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_Set_Personnel(QWidget *parent = nullptr);

    ClientDataSet CDS;
    grids::DataGrid *DBGridEh1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;      // "显示禁用员工"
    QLineEdit *AdvEdit1 = nullptr;       // "员工编号或名称："
    QPushButton *BitBtn1 = nullptr;      // "查询"
    QPushButton *SpeedButton1 = nullptr; // 添加员工 F2
    QPushButton *SpeedButton2 = nullptr; // 修改员工 F3
    QPushButton *SpeedButton3 = nullptr; // 删除员工 F4
    QPushButton *SpeedButton4 = nullptr; // 导出员工 F5
    QPushButton *SpeedButton5 = nullptr; // 打印 F6
    QPushButton *SpeedButton6 = nullptr; // 设置提成 F7
    QPushButton *SpeedButton7 = nullptr; // 退出
    QMenu *PopupMenu1 = nullptr;
    QAction *N6 = nullptr; // "是否禁用"
    QLabel *StatusBar1 = nullptr;

    void BitBtn1Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton6Click();
    void N6Click();

    void FormKeyDown(QKeyEvent *event) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void moveTo(const QString &code);
};
