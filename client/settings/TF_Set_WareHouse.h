// "仓库设置": the warehouse list, adding, renaming and deleting warehouses through the server, with
// the logged-in operator's warehouse list kept in step. TF_Set_Ware_Add takes the name.
#pragma once

#include <QDialog>
#include <client_dataset.h>

class QLineEdit;
class QPushButton;

namespace grids {
class DataGrid;
}

class TF_Set_Ware_Add : public QDialog
{
    Q_OBJECT

public:
    enum Mode { Add = 1, Rename = 2 };
    explicit TF_Set_Ware_Add(QWidget *parent = nullptr);

    int T_ZT = Add;
    QString Ware_Name_Old;

    QLineEdit *AdvEdit1 = nullptr;  // "仓库名称："
    QPushButton *Button1 = nullptr; // 保存
    QPushButton *Button2 = nullptr; // 退出

    void Button1Click();
    QString name() const;
};

class TF_Set_WareHouse : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Set_WareHouse(QWidget *parent = nullptr);

    ClientDataSet CDS_Ware;
    grids::DataGrid *DBGridEh1 = nullptr;
    QPushButton *Button1 = nullptr; // 添加仓库
    QPushButton *Button2 = nullptr; // 修改仓库
    QPushButton *Button3 = nullptr; // 删除仓库
    QPushButton *Button4 = nullptr; // 退出

    void Button1Click();
    void Button2Click();
    void Button3Click();

private:
    void load();
};
