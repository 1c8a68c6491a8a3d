// "付款账务": what the shop owes its suppliers. Tab 0 sums per supplier with the bills behind the
// current one, tab 1 the ledger of bill headers with a bill's lines and payment history, tab 2 the
// headers as vouchers (deleting payment vouchers), tab 3 the statement of receipt and return lines.
// Pays through the payment voucher.
#pragma once

#include "ledger/ledger_screen.h"
#include "purchasing/payables.h"

#include <client_dataset.h>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace grids {
class DataGrid;
}

class TF_FK : public ledger::LedgerScreen
{
    Q_OBJECT

public:
    explicit TF_FK(QWidget *parent = nullptr);

    // AdvEdit1 供货商名称：, CheckBox1 显示所有账务
    QLabel *Label_djh = nullptr; // 单据号码： of the ledger's lines

    ClientDataSet CDS_YFKTJ, CDS_YFKTJ_Mx, CDS_Yfsfmx, CDS_Yfsfmx_mx, CDS_Fkd, CDS_Yfkdz;
    grids::DataGrid *DBGridEh3 = nullptr; // ledger
    grids::DataGrid *DBGridEh4 = nullptr; // ledger lines
    grids::DataGrid *DBGridEh5 = nullptr; // vouchers
    grids::DataGrid *DBGridEh6 = nullptr; // statement

    void BitBtn1Click() override;
    void PayClick();
    void ViewClick();
    void ShowHistory();
    void DeleteVoucher();
    // "单据过滤": 0 all kinds, else only ledger rows of that kind.
    void FilterLedger(int kind);
    // "查看应收账明细" (tab 1) and "查看付款单明细" (tab 2) for the summary's current supplier.
    void ShowSupplierOn(int tab);
    bool historyAvailable() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    purchasing::PayablesFilter filter() const;
    void loadSummaryDetail();
    void loadLedgerLines();
    void chooseSupplier();
    void searchSupplier();
};
