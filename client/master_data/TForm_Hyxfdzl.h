// "按会员类型设置折扣": the discount rate members of each type get on the parts of one category,
// typed into the grid and saved together (Update_Pj_Hyzk). A rate outside 0 < rate <= 1 is refused
// before anything is sent.
#pragma once

#include <QDialog>
#include <client_dataset.h>

class QPushButton;

namespace grids {
class DataGrid;
}

class TForm_Hyxfdzl : public QDialog
{
    Q_OBJECT

public:
    TForm_Hyxfdzl(const QString &categoryCode, QWidget *parent = nullptr);

    const QString P_ID;
    ClientDataSet CDS_Hylx_Setup;
    grids::DataGrid *DBGridEh1 = nullptr;
    QPushButton *Button1 = nullptr; // 保存
    QPushButton *Button2 = nullptr; // 退出(Esc)

    void Button1Click();
};
