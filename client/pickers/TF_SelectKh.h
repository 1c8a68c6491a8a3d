// "选择客户": the customer picker of the sales, repair and voucher screens. Lists the active
// customers with their category tree and search; "新增" adds one through the customer editor and
// moves to it. The opener reads chosen() after the OK result.
#pragma once

#include "pickers/customer_picker.h"

#include <QDialog>
#include <client_dataset.h>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace grids {
class DataGrid;
}

class TF_SelectKh : public QDialog
{
    Q_OBJECT

public:
    explicit TF_SelectKh(QWidget *parent = nullptr);

    void setPick(const pickers::CustomerPick &pick);
    // The current row; meaningful after the OK result.
    pickers::ChosenCustomer chosen();

    QString SelectID; // the category filter: quoted codes, empty for none
    ClientDataSet CDS_Kh;
    QLineEdit *AdvEdit1 = nullptr;       // 客户编号或名称：
    QPushButton *SpeedButton6 = nullptr; // 查询
    QPushButton *SpeedButton1 = nullptr; // 选中
    QPushButton *SpeedButton2 = nullptr; // 新增
    QPushButton *SpeedButton3 = nullptr; // 退出
    QTreeWidget *RzTreeView1 = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr;
    QLabel *StatusBar1 = nullptr;

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton6Click();

private:
    void searchAndMove();
};
