// "服务项目": the list of service items, with the editor, the code change, the disable toggle,
// deletes, export, print and the import. Every write goes through a server method; the list
// follows only what the server took.
#pragma once

#include "master_data/service_items.h"
#include "shell/U_Public_tabs.h"

class ClientDataSet;
class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace grids {
class DataGrid;
}

class TF_SetItems : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_SetItems(QWidget *parent = nullptr);

    void FormKeyDown(QKeyEvent *event) override;

    QPushButton *Button1 = nullptr; // 添加项目
    QPushButton *Button2 = nullptr; // 修改项目
    QPushButton *Button3 = nullptr; // 删除项目
    QPushButton *Button4 = nullptr; // 导出项目
    QPushButton *Button5 = nullptr; // 导入项目
    QPushButton *Button6 = nullptr; // 打印
    QPushButton *Button7 = nullptr; // 退出
    QLineEdit *Edit1 = nullptr;     // search text
    QPushButton *Button8 = nullptr; // 查询
    QCheckBox *CheckBox1 = nullptr; // 显示禁用项目
    ClientDataSet *CDS_Items = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *N6 = nullptr; // 是否禁用, ticked for a disabled row

    void Query(const QString &moveTo = {});
    void AddClick();
    void EditClick();
    void DeleteClick();
    void ChangeIdClick();
    void DisableClick();
    void ImportClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    master_data::ServiceItem currentItem();
    QStringList selectedCodes();
};
