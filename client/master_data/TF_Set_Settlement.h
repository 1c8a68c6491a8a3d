// "付款方式(现金银行)设置": the payment methods with their opening amounts; adds and changes them
// through the payment-method editor and deletes them through the server, which refuses a method
// that anything still names.
#pragma once

#include <QDialog>
#include <client_dataset.h>

class QLabel;
class QPushButton;

namespace grids {
class DataGrid;
}

class TF_Set_Settlement : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Set_Settlement(QWidget *parent = nullptr);

    ClientDataSet CDS;
    grids::DataGrid *DBGridEh1 = nullptr;
    QPushButton *SpeedButton1 = nullptr; // 添加 F2
    QPushButton *SpeedButton2 = nullptr; // 修改 F3
    QPushButton *SpeedButton3 = nullptr; // 删除 F4
    QPushButton *SpeedButton4 = nullptr; // 退出
    QLabel *StatusBar1 = nullptr;

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
};
