// "供货商设置": the supplier list (a tab screen) with its category tree, and the supplier editor
// TF_Set_ProvideAdd, which proposes a number (Get_AutoGhsid) and saves one supplier (Update_Ghsxx).
#pragma once

#include "shell/U_Public_tabs.h"

#include <QDialog>
#include <client_dataset.h>

class QCheckBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace grids {
class DataGrid;
}
namespace kit {
class CategoryTreeEditing;
}

class TF_Set_ProvideAdd : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Set_ProvideAdd(QWidget *parent = nullptr);

    // The opener fills the fields of a supplier to modify: the number is then fixed, the opening
    // debt cannot change, and the editor closes after one save.
    void modify(ClientDataSet &row);
    bool adding() const;
    // The number of the last supplier saved while the editor was open; empty when none was. With
    // "保存后继续添加" ticked the editor closes with the cancel result after its saves.
    QString lastSavedCode() const { return m_lastSaved; }

    QString LbID;
    QLineEdit *AdvEdit1 = nullptr;    // 供货商编号：
    QLineEdit *AdvEdit2 = nullptr;    // 供货商名称：
    QLineEdit *AdvEditBtn1 = nullptr; // 供货商类型：
    QPushButton *Button3 = nullptr;   // ">"
    QLineEdit *AdvEdit4 = nullptr;    // 联系电话：
    QLineEdit *AdvEdit3 = nullptr;    // 联系人：
    QLineEdit *AdvEdit5 = nullptr;    // 联系地址：
    QLineEdit *AdvEdit6 = nullptr;    // 期初欠款：
    QLineEdit *AdvEdit7 = nullptr;    // 备    注：
    QCheckBox *CheckBox1 = nullptr;   // 禁用该供货商
    QCheckBox *CheckBox2 = nullptr;   // 默认供货商
    QCheckBox *CheckBox3 = nullptr;   // 保存后继续添加
    QPushButton *Button1 = nullptr;   // 保存(F5)
    QPushButton *Button2 = nullptr;   // 退出(Esc)
    QWidget *Panel1 = nullptr;        // the category panel
    QTreeWidget *RzTreeView1 = nullptr;
    QPushButton *Button4 = nullptr; // 确定
    QPushButton *Button5 = nullptr; // 取消
    QPushButton *Button6 = nullptr; // 编辑

    void AutoID();
    void Button1Click();
    void Button3Click();
    void Button4Click();

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    kit::CategoryTreeEditing *m_categories = nullptr;
    QString m_lastSaved;
};

class TF_Set_Provide : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_Set_Provide(QWidget *parent = nullptr);

    QString SelectID;
    ClientDataSet CDS_Ghs;
    grids::DataGrid *DBGridEh1 = nullptr;
    QTreeWidget *RzTreeView1 = nullptr;
    QLineEdit *AdvEdit1 = nullptr;  // 供货商编号或名称：
    QCheckBox *CheckBox1 = nullptr; // 显示禁用供货商
    QPushButton *BitBtn1 = nullptr; // 查询
    QPushButton *Button1 = nullptr; // 添加
    QPushButton *Button2 = nullptr; // 修改
    QPushButton *Button3 = nullptr; // 删除
    QPushButton *Button4 = nullptr; // 导出
    QPushButton *Button5 = nullptr; // 打印
    QPushButton *Button6 = nullptr; // 退出

    void BitBtn1Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    // Moves the selected suppliers to the category of `node` (the drop of grid rows on the tree).
    void moveSelectedTo(QTreeWidgetItem *node);
    // The codes of the selected rows; the current row when none is selected.
    QStringList selectedCodes() const;

    void FormKeyDown(QKeyEvent *event) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void chooseNode(QTreeWidgetItem *node);
    kit::CategoryTreeEditing *m_categories = nullptr;
};
