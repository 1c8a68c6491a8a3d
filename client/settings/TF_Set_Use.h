// "操作员设置": the operator list (TF_Set_Use), the operator editor (TF_Set_UseAdd) and the rights
// dialog (TF_Set_Use_qx). No password ever reaches this client: the editor's password fields start
// empty, and an empty password keeps the stored one.
#pragma once

#include <QDialog>
#include <client_dataset.h>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace grids {
class DataGrid;
}

class TF_Set_UseAdd : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Set_UseAdd(QWidget *parent = nullptr);

    // Fills the editor from an operator row of the list.
    void editOperator(ClientDataSet &row);

    QString UsesID;
    QString Uses_name;
    QStringList Chain_ID_List;

    QLineEdit *AdvEdit1 = nullptr;        // 操作员姓名：
    QLineEdit *AdvEdit2 = nullptr;        // 操作员密码：
    QLineEdit *AdvEdit3 = nullptr;        // 请确认密码：
    QComboBox *AdvComboBox1 = nullptr;    // 所属分店：
    QPushButton *Button3 = nullptr;       // adds a branch
    QListWidget *CheckListBox1 = nullptr; // 选择该操作员可操作的仓库
    QCheckBox *CheckBox1 = nullptr;       // 电脑端操作权限
    QCheckBox *CheckBox2 = nullptr;       // 手机端操作权限
    QPushButton *Button1 = nullptr;       // 保存(F5)
    QPushButton *Button2 = nullptr;       // 退出(Esc)

    void Button1Click();
    void Button3Click();
    QStringList checkedWarehouses() const;
};

class TF_Set_Use_qx : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Set_Use_qx(QWidget *parent = nullptr);

    // Loads both trees and both handler lists from an operator row of the list.
    void loadOperator(ClientDataSet &row);

    QString UID;
    QTabWidget *PageControl1 = nullptr;
    QTreeWidget *RzCheckTree1 = nullptr; // 电脑端权限
    QTreeWidget *RzCheckTree3 = nullptr; // 手机端权限
    QComboBox *AdvComboBox3 = nullptr;   // 后台端默认经办人：
    QComboBox *AdvComboBox2 = nullptr;   // 手机端默认经办人：
    QPushButton *Button1 = nullptr;      // 确定(F5)
    QPushButton *Button2 = nullptr;      // 退出(Esc)

    void Button1Click();
    // The strings the trees stand for: desktop groups, then mobile groups.
    QStringList rightsStrings() const;
};

class TF_Set_Use : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Set_Use(QWidget *parent = nullptr);

    ClientDataSet CDS_User;
    grids::DataGrid *DBGridEh1 = nullptr;
    QPushButton *Button1 = nullptr; // 添加
    QPushButton *Button2 = nullptr; // 修改
    QPushButton *Button3 = nullptr; // 删除
    QPushButton *Button4 = nullptr; // 授权
    QPushButton *Button5 = nullptr; // 退出

    void query();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
};
