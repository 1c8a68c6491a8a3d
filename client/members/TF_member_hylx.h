// "会员类型设置": the member types as a tab screen, with add, change and delete (Delete_hylx). The
// same list with its three operations sits on the types page of the members screen.
#pragma once

#include "shell/U_Public_tabs.h"

#include <client_dataset.h>

class QPushButton;
namespace grids {
class DataGrid;
}

namespace members {

// The member-type grid of both places: name, the four rates, yuan per point and the band text.
grids::DataGrid *memberTypeGrid(QWidget *parent, ClientDataSet *types);

// Add, change and delete of a type list; each returns true when the list changed.
bool addType(QWidget *parent, ClientDataSet &types, QString *newName = nullptr);
bool changeType(QWidget *parent, ClientDataSet &types, QString *oldName = nullptr, QString *newName = nullptr);
bool deleteType(ClientDataSet &types, QString *deletedName = nullptr);

} // namespace members

class TF_member_hylx : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_member_hylx(QWidget *parent = nullptr);

    ClientDataSet CDS_hylx;
    grids::DataGrid *DBGridEh1 = nullptr;
    QPushButton *Button1 = nullptr; // 添加
    QPushButton *Button2 = nullptr; // 修改
    QPushButton *Button3 = nullptr; // 删除
    QPushButton *Button4 = nullptr; // 退出

    void Query();
    void FormKeyDown(QKeyEvent *event) override;
};
