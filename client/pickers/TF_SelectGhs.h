// "选择供货商": the supplier picker of the purchase screens and the payment voucher. Lists the
// active suppliers with their category tree and search; "新增" and "修改" go through the supplier
// editor and move to the supplier saved. The opener reads chosen() after the OK result.
#pragma once

#include "pickers/supplier_picker.h"

#include <QDialog>
#include <client_dataset.h>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace grids {
class DataGrid;
}

class TF_SelectGhs : public QDialog
{
    Q_OBJECT

public:
    explicit TF_SelectGhs(QWidget *parent = nullptr);

    pickers::ChosenSupplier chosen();

    QString SelectID; // the category filter: quoted codes, empty for none
    ClientDataSet CDS_Ghs;
    QLineEdit *AdvEdit1 = nullptr;       // 供货商编号或名称：
    QPushButton *SpeedButton6 = nullptr; // 查询
    QPushButton *SpeedButton1 = nullptr; // 选中
    QPushButton *SpeedButton2 = nullptr; // 新增
    QPushButton *SpeedButton4 = nullptr; // 修改
    QPushButton *SpeedButton3 = nullptr; // 退出
    QTreeWidget *RzTreeView1 = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr;
    QLabel *StatusBar1 = nullptr;

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton4Click();
    void SpeedButton6Click();

private:
    void searchAndMove();
    void showSaved(const std::optional<QString> &supplierId);
};
