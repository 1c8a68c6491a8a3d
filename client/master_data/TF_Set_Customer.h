// "客户信息": customers with their category tree, a search and the stopped-customer switch; adds
// and changes customers through the customer editor, deletes one or several through the server,
// moves the selected customers to a category dropped on, renumbers a customer everywhere, exports,
// prints and imports. A tab screen: "退出" and Esc close it.
#pragma once

#include "shell/U_Public_tabs.h"

#include <client_dataset.h>

class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace grids {
class DataGrid;
}
namespace master_data {
class CustomerCategoryTree;
}

class TF_Set_Customer : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_Set_Customer(QWidget *parent = nullptr);
    ~TF_Set_Customer() override;

    ClientDataSet CDS_Khxx;
    grids::DataGrid *DBGridEh1 = nullptr;
    QTreeWidget *RzTreeView1 = nullptr;
    QPushButton *SpeedButton1 = nullptr;  // 增加 (category)
    QPushButton *SpeedButton2 = nullptr;  // 修改 (category)
    QPushButton *SpeedButton3 = nullptr;  // 删除 (category)
    QLineEdit *AdvEdit1 = nullptr;        // "客户编号或车牌号码："
    QPushButton *BitBtn1 = nullptr;       // 查询
    QCheckBox *CheckBox1 = nullptr;       // 显示禁用客户
    QPushButton *SpeedButton5 = nullptr;  // 添加
    QPushButton *SpeedButton7 = nullptr;  // 修改
    QPushButton *SpeedButton8 = nullptr;  // 删除
    QPushButton *SpeedButton10 = nullptr; // 导出
    QPushButton *SpeedButton12 = nullptr; // 打印
    QPushButton *SpeedButton13 = nullptr; // 退出
    QPushButton *SpeedButton11 = nullptr; // 导入
    QMenu *PopupMenu1 = nullptr;          // the grid's menu
    QMenu *PopupMenu2 = nullptr;          // the tree's menu
    QString SelectID;                     // the category filter

    void BitBtn1Click();
    void SpeedButton5Click();
    void SpeedButton7Click();
    void SpeedButton8Click();
    void N14Click(); // "更换客户编号"
    void SpeedButton11Click();
    // Moves the selected customers to the category of `node` (a drop on the tree).
    void moveSelectedTo(QTreeWidgetItem *node);
    void chooseNode(QTreeWidgetItem *node);
    // The codes of the selected rows, in list order.
    QStringList selectedCodes() const;

    void FormKeyDown(QKeyEvent *event) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void moveTo(const QString &code);
    QList<int> selectedStoredRows() const;

    master_data::CustomerCategoryTree *m_categories = nullptr;
};
