// "套餐信息": the list of package definitions with the editor for new and changed packages, the
// delete through Delete_Package, print and export. The list follows only what the server took.
#pragma once

#include "shell/U_Public_tabs.h"

class ClientDataSet;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
struct PackageDefinition;

namespace grids {
class DataGrid;
}

class TF_B_Package : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_B_Package(QWidget *parent = nullptr);

    void FormKeyDown(QKeyEvent *event) override;

    QPushButton *Button1 = nullptr; // 增加
    QPushButton *Button2 = nullptr; // 修改
    QPushButton *Button3 = nullptr; // 删除
    QPushButton *Button4 = nullptr; // 打印
    QPushButton *Button5 = nullptr; // 导出
    QPushButton *Button6 = nullptr; // 退出
    QLineEdit *Edit1 = nullptr;     // 套餐编号或名称
    QPushButton *Button7 = nullptr; // 查询
    QCheckBox *CheckBox1 = nullptr; // 显示禁用套餐
    ClientDataSet *CDS_Package = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;

    // Reads the list again; with `moveTo` the cursor goes to that code, with `last` to the last row.
    void Query(const QString &moveTo = {}, bool last = false);
    void AddClick();
    void ModifyClick();
    void DeleteClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    PackageDefinition currentPackage();
};
