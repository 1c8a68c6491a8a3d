// "库存报警": the parts whose total stock lies above their upper or below their lower limit, the
// change of a limit, and the purchase receipt and return prepared from the list as temporary bills.
#pragma once

#include "shell/U_Public_tabs.h"

class ClientDataSet;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace grids {
class DataGrid;
}

class TF_KC_BJ : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_KC_BJ(QWidget *parent = nullptr);

    void FormKeyDown(QKeyEvent *event) override;

    QPushButton *Button1 = nullptr; // 导出 (F2)
    QPushButton *Button2 = nullptr; // 打印 (F3)
    QPushButton *Button3 = nullptr; // 修改数量 (F4)
    QPushButton *Button4 = nullptr; // 生成单据 (F5)
    QPushButton *Button5 = nullptr; // 退出
    QLineEdit *Edit1 = nullptr;     // 商品编码或名称
    QComboBox *ComboBox1 = nullptr; // 报警类型
    QPushButton *Button6 = nullptr; // 查询
    QLabel *StatusBar1 = nullptr;
    ClientDataSet *CDS = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr;
    QMenu *PopupMenu1 = nullptr;

    void Query();
    void ChangeLimit();
    void MakeBills();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};
