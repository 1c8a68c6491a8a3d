// "分店设置": the branch list (TF_Chain) and the branch editor (TF_ChainAdd), which saves one
// branch through Update_Chain. The head office "01" is neither stopped nor deleted; a branch
// anything still names is deleted by no one (Delete_Chain refuses it).
#pragma once

#include <QDialog>
#include <client_dataset.h>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace grids {
class DataGrid;
}

class TF_ChainAdd : public QDialog
{
    Q_OBJECT

public:
    explicit TF_ChainAdd(QWidget *parent = nullptr);

    // Edit mode: the code is disabled, the keep-adding box hidden, the caption "修改分店".
    void setEditing(const QString &oldName);
    bool editing() const;

    QString Old_Chain_Name;
    QLineEdit *AdvEdit1 = nullptr;  // 分店编号：
    QLineEdit *AdvEdit2 = nullptr;  // 分店名称：
    QLineEdit *AdvEdit3 = nullptr;  // 联系电话：
    QLineEdit *AdvEdit4 = nullptr;  // 联系地址：
    QLineEdit *AdvEdit5 = nullptr;  // 备注信息：
    QCheckBox *CheckBox1 = nullptr; // 是否停止使用
    QCheckBox *CheckBox3 = nullptr; // 保存后继续添加
    QPushButton *Button1 = nullptr; // 保存(F5)
    QPushButton *Button2 = nullptr; // 退出(Esc)

    void Button1Click();
};

class TF_Chain : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Chain(QWidget *parent = nullptr);

    ClientDataSet CDS_Chain;
    grids::DataGrid *DBGridEh1 = nullptr;
    QCheckBox *CheckBox1 = nullptr; // 显示禁用分店
    QPushButton *Button1 = nullptr; // 添加分店
    QPushButton *Button2 = nullptr; // 修改分店
    QPushButton *Button3 = nullptr; // 删除分店
    QPushButton *Button4 = nullptr; // 导出分店
    QPushButton *Button5 = nullptr; // 打印
    QPushButton *Button6 = nullptr; // 退出

    void query();
    void Button1Click();
    void Button2Click();
    void Button3Click();

    void done(int result) override;
};
