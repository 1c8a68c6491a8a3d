// "库存综合查询": the stock of every part summed over the chosen warehouses with its cost, sales
// value and limit colours, the warehouse pivot, the month-end closings of a month, the sums by warehouse and by part
// class; from the stock list the month-end closing, the average-cost adjustment, the part's
// picture, copying its code or name and disabling it; the list of stock movements; the movement
// detail and the distribution of the part of a row.
#pragma once

#include "shell/U_Public_tabs.h"

class ClientDataSet;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidgetItem;

namespace grids {
class DataGrid;
}
namespace kit {
class ClassPanel;
}
namespace inventory {
class StockMovementList;
class StockPivot;
} // namespace inventory

class TF_KC_Stock : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_KC_Stock(QWidget *parent = nullptr);

    void FormKeyDown(QKeyEvent *event) override;

    QTabWidget *PageControl1 = nullptr;
    QPushButton *SpeedButton_cb = nullptr; // 调整均价 (F7)
    // 库存情况
    QComboBox *AdvComboBox1 = nullptr; // 仓库名称：
    QLineEdit *AdvEditBtn1 = nullptr;  // 商品类型：
    QLineEdit *AdvEdit1 = nullptr;     // 商品编码或名称：
    QCheckBox *CheckBox1 = nullptr;    // 隐藏0库存商品
    QPushButton *BitBtn1 = nullptr;    // 查询
    ClientDataSet *CDS_Kcqk = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr;
    QPushButton *BitBtn2 = nullptr;         // 库存月结
    inventory::StockPivot *Pivot = nullptr; // 库存分布情况
    // 进销存变动情况
    QDateEdit *DateTimePicker3 = nullptr; // 查询月份：
    QLineEdit *AdvEditBtn4 = nullptr;
    QComboBox *AdvComboBox3 = nullptr;
    QLineEdit *AdvEdit3 = nullptr;
    QPushButton *BitBtn3 = nullptr;    // 查询
    QPushButton *BitBtn_del = nullptr; // 删除当月结算
    ClientDataSet *ClientDataSet1 = nullptr;
    grids::DataGrid *DBGridEh3 = nullptr;
    // 仓库分类汇总
    QComboBox *AdvComboBox4 = nullptr;
    QPushButton *BitBtn4 = nullptr;
    ClientDataSet *CDS_Flhz = nullptr;
    grids::DataGrid *DBGridEh4 = nullptr;
    // 商品分类汇总
    QLineEdit *AdvEditBtn2 = nullptr;
    QPushButton *BitBtn5 = nullptr;
    ClientDataSet *CDS_Spflhz = nullptr;
    grids::DataGrid *DBGridEh5 = nullptr;
    inventory::StockMovementList *Movements = nullptr; // 商品变动明细
    kit::ClassPanel *Panel_splx = nullptr;

    QString SelectID;  // the stock list's class filter
    QString SelectID1; // the class summary's
    QString SelectID3; // the month-end list's

    void QueryStock();
    void QueryClosings();
    void DeleteClosing();
    void QueryWarehouses();
    void QueryClasses();
    void ChangeCost();
    void DisablePart();
    // "查看明细": the movement window of the part of the current row of tabs 0 to 2.
    void ShowDetail();
    // "商品分布": the part's stock per warehouse and its sales.
    void ShowDistribution();
    void ExportClick();
    void PrintClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void chooseClass(QTreeWidgetItem *node);
    grids::DataGrid *gridInFront() const;
    QString layoutSection() const;
};
