// The lists of saved stock bills: one row per bill for a date range and filters, the lines of the
// bill last clicked below, export and print of both lists and the bill's reprint preview.
// TF_BsByCX (loss and surplus) and TF_KC_ChangeCX (transfers) are this screen for their bills.
#pragma once

#include "inventory/stock_bill_queries.h"
#include "shell/U_Public_tabs.h"

class ClientDataSet;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace grids {
class DataGrid;
}

class StockBillQueryScreen : public core::TabScreen
{
    Q_OBJECT

public:
    void FormKeyDown(QKeyEvent *event) override;

    bool listsTransfers() const { return m_transfers; }

    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QComboBox *AdvComboBox1 = nullptr;     // 仓库名称：, or a transfer's 调出仓库：
    QComboBox *AdvComboBox2 = nullptr;     // 经办人：
    QComboBox *AdvComboBox3 = nullptr;     // 类型：, or a transfer's 调入仓库：
    QPushButton *BitBtn1 = nullptr;        // 查询
    QPushButton *SpeedButton_mx = nullptr; // 导出 of the lines
    QLabel *Label_djh = nullptr;
    ClientDataSet *CDS_Dj = nullptr;
    ClientDataSet *CDS_MX = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr; // bills
    grids::DataGrid *DBGridEh4 = nullptr; // lines of the clicked bill

    void Query();
    void LoadLines();
    void ViewBill();

protected:
    StockBillQueryScreen(bool transfers, QWidget *parent);
    void closeEvent(QCloseEvent *event) override;

private:
    inventory::StockBillQueryFilter filter() const;

    bool m_transfers;
};
