// "商品移库": the warehouse moves of a date range, filtered by source, target and handler; "商品移库"
// opens the entry dialog and shows the list again after a move.
#pragma once

#include "shell/U_Public_tabs.h"

class ClientDataSet;
class QComboBox;
class QDateEdit;
class QMenu;
class QPushButton;

namespace grids {
class DataGrid;
}

class TF_Kc_Spyk : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_Kc_Spyk(QWidget *parent = nullptr);

    void FormKeyDown(QKeyEvent *event) override;

    QPushButton *Button1 = nullptr; // 导出 (F2)
    QPushButton *Button2 = nullptr; // 打印 (F3)
    QPushButton *Button3 = nullptr; // 商品移库
    QPushButton *Button4 = nullptr; // 退出
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QPushButton *BitBtn_More = nullptr; // 更多查询
    QComboBox *AdvComboBox1 = nullptr;  // 移出仓库
    QComboBox *AdvComboBox2 = nullptr;  // 移入仓库
    QComboBox *AdvComboBox3 = nullptr;  // 经办人
    QPushButton *BitBtn1 = nullptr;     // 查询
    ClientDataSet *CDS = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr;
    QMenu *PopupMenu1 = nullptr;

    void Query();
    void Button3Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};
