// "配件信息": the parts list, a tab of the main window. The category tree filters the grid, the
// search field and "显示禁用配件" narrow it; from here parts are added, changed, deleted, disabled,
// given a new code, repriced in a batch, imported, exported and printed, and a category's
// member-type discounts are set. Each write goes through the server; the list changes only after
// the server took it.
#pragma once

#include "shell/U_Public_tabs.h"

#include <client_dataset.h>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace grids {
class DataGrid;
}

class TF_Part : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_Part(QWidget *parent = nullptr);

    QList<QPushButton *> SpeedButton; // 隐藏类型, 添加, 修改, 删除, 批量调价, 导出, 导入, 打印, 退出
    QWidget *Panel1 = nullptr;        // the category panel
    QTreeWidget *RzTreeView1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // 增加
    QPushButton *BitBtn2 = nullptr; // 修改
    QPushButton *BitBtn3 = nullptr; // 删除
    QMenu *PopupMenu2 = nullptr;    // the tree's menu
    QAction *N_Discount = nullptr;  // 设置该类型折扣
    QLineEdit *AdvEdit1 = nullptr;  // 请输入配件编码或名称：
    QPushButton *BitBtn4 = nullptr; // 查询
    QCheckBox *CheckBox1 = nullptr; // 显示禁用配件
    grids::DataGrid *DBGridEh1 = nullptr;
    grids::DataGrid *DBGridEh2 = nullptr; // the stock detail
    QMenu *PopupMenu1 = nullptr;          // the grid's menu
    QAction *N_Disable = nullptr;         // 禁用配件
    QAction *N_ChangeCode = nullptr;      // 更换配件编号
    QAction *N_StockDetail = nullptr;     // 显示库存明细
    QAction *N_Picture = nullptr;         // 查看配件图片
    QAction *N_DisableZero = nullptr;     // 禁用0库存商品
    QLabel *StatusBar1 = nullptr;

    ClientDataSet CDS_Spxx;
    ClientDataSet CDS_Kcmx;

    void query();
    // Moves the selected parts to the category of `node` (the drop of grid rows on the tree).
    void moveSelectedTo(QTreeWidgetItem *node);
    void SpeedButton1Click(); // F2 hide or show the categories
    void SpeedButton2Click(); // F3 add
    void SpeedButton3Click(); // F4 change
    void SpeedButton4Click(); // F5 delete
    void SpeedButton5Click(); // F6 batch price
    void SpeedButton6Click(); // F7 export
    void SpeedButton7Click(); // F8 import
    void SpeedButton8Click(); // F9 print
    void disableClick();
    void changeCodeClick();
    void stockDetailClick();
    void pictureClick();
    void disableZeroStockClick();
    void discountClick();
    void categoryChosen(QTreeWidgetItem *node);
    void addCategory();
    void renameCategory();
    void deleteCategory();

    // The codes of the selected rows, in list order.
    QStringList selectedCodes() const;
    void FormKeyDown(QKeyEvent *event) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    void refreshStockDetail();
    void makeCurrent(const QString &code);
    QString currentCode();

    QString m_categoryCodes; // the category filter, quoted codes
};
