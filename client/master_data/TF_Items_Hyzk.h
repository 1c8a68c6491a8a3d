// "按会员类型设置折扣": the rate of each member type for one service item, edited in the grid and
// saved as one packet through Update_Items_Hyzk. Rates outside 0 < rate ≤ 1 are refused before the
// call, as the server refuses them.
#pragma once

#include <QDialog>

class ClientDataSet;
class QPushButton;

namespace grids {
class DataGrid;
}

class TF_Items_Hyzk : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Items_Hyzk(QWidget *parent = nullptr);

    // The item whose rates are shown; loads them.
    void setR_ID(const QString &code);
    QString R_ID;

    ClientDataSet *CDS_Hylx_Setup = nullptr; // M_T_Name, Dzl, R_ID
    grids::DataGrid *DBGridEh1 = nullptr;
    QPushButton *Button1 = nullptr; // 保存
    QPushButton *Button2 = nullptr; // 退出(Esc)

    void Button1Click();
};
