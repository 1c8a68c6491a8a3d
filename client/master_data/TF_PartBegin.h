// "配件期初建账": the stock-managed parts with their stock in the chosen warehouse, where the
// opening stock of a part that has not moved there yet is entered.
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

class TF_PartBegin : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_PartBegin(QWidget *parent = nullptr);

    void FormKeyDown(QKeyEvent *event) override;

    QPushButton *Button1 = nullptr; // 期初建账 (F2)
    QPushButton *Button2 = nullptr; // 导出 (F3)
    QPushButton *Button3 = nullptr; // 打印 (F4)
    QPushButton *Button4 = nullptr; // 退出
    QPushButton *Button5 = nullptr; // 导入
    QLineEdit *Edit1 = nullptr;     // search text
    QComboBox *ComboBox1 = nullptr; // warehouse
    QPushButton *Button6 = nullptr; // 查询
    QLabel *StatusBar1 = nullptr;
    ClientDataSet *CDS_Part = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr;
    QMenu *PopupMenu1 = nullptr;

    void Query();
    void Button1Click();
    void Button5Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};
