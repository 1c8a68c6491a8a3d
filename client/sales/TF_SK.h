// "收款账务": what customers owe the shop. Tab 0 sums per customer with the bills behind the current
// one, tab 1 the ledger of bill headers with a bill's service and part lines and receipt history,
// tab 2 the receivable bills (deleting receipt vouchers), tab 3 the statement of sales and repair
// lines of every counterparty. Receives through the receipt voucher.
#pragma once

#include "ledger/ledger_screen.h"
#include "sales/receivables.h"

#include <client_dataset.h>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidgetItem;

namespace grids {
class DataGrid;
}
namespace kit {
class TreePanel;
}
namespace sales {
class CustomerDropPanel;
}

class TF_SK : public ledger::LedgerScreen
{
    Q_OBJECT

public:
    explicit TF_SK(QWidget *parent = nullptr);

    // AdvEdit1 客户名称：, CheckBox1 显示所有欠款客户
    QLineEdit *AdvEdit_khlx = nullptr;       // 客户类型：
    QPushButton *SpeedButton_khlx = nullptr; // ">" of 客户类型：
    QTabWidget *PageControl2 = nullptr;      // 维修项目 / 配件项目 of the ledger's bill
    QCheckBox *CheckBox2 = nullptr;          // 显示所有账务
    QCheckBox *CheckBox3 = nullptr;          // 显示所有欠款单据

    // The customer-type drop panel and the customer drop panel with its own tree and list.
    kit::TreePanel *Panel_khlx = nullptr;
    sales::CustomerDropPanel *Panel_kh = nullptr;

    // The customer-type filter: ",'code'…" of the chosen category and those below it; empty for
    // "所有客户".
    QString SelectKHID;

    ClientDataSet CDS_YSKTJ, CDS_YSKTJ_mx, CDS_YSKMX, CDS_YSKMX_mx1, CDS_YSKMX_mx2, CDS_YSD, CDS_YSKDZ;
    grids::DataGrid *DBGridEh3 = nullptr; // ledger
    grids::DataGrid *DBGridEh4 = nullptr; // ledger service lines
    grids::DataGrid *DBGridEh5 = nullptr; // ledger part lines
    grids::DataGrid *DBGridEh6 = nullptr; // receivable bills
    grids::DataGrid *DBGridEh7 = nullptr; // statement

    void BitBtn1Click() override;
    void ReceiveClick();
    void ViewClick();
    void ShowProcedure();
    void DeleteReceipt();
    // "单据过滤": 0 all kinds, else only ledger rows of that kind.
    void FilterLedger(int kind);
    // "查看应收实收明细" (tab 1) and "查看应收单明细" (tab 2) for the summary's current customer.
    void ShowCustomerOn(int tab);
    // "确定" of the customer-type panel.
    void ChooseCustomerType(QTreeWidgetItem *node);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    sales::ReceivablesFilter filter() const;
    void loadSummaryDetail();
    void loadLedgerLines();
    void applyOwingCustomers();
    QWidget *buildLedgerTab();
    void buildMenus();
};
