// TF_p_DD "采购订单": what is ordered from a supplier, with a delivery date and a deposit (the
// entry page, on the bill-entry base without temporary save), and the order list (the list page)
// from which an order is viewed, edited, deleted or received as a goods receipt. The goods receipt
// opens it as a picker with the entry page hidden: "订单入库" then closes it with OK.
#pragma once

#include "purchasing/stock_bill_entry.h"

class QTabWidget;

namespace U_Record {
struct TPrintrk;
}

class TF_p_DD : public StockBillEntry
{
    Q_OBJECT

public:
    explicit TF_p_DD(QWidget *parent = nullptr);

    QString Old_id; // the open order being edited

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr; // 采购订单
    QWidget *TabSheet2 = nullptr; // 订单查询
    QDateEdit *DateTimePicker_jhrq = nullptr;
    QLineEdit *AdvEdit_tm = nullptr;   // 条码(F2)：
    QLineEdit *AdvEdit_yddj = nullptr; // 预付订金：
    QLineEdit *AdvEdit_dhje = nullptr; // 订货金额：
    // list page
    QDateEdit *DateTimePicker3 = nullptr;
    QDateEdit *DateTimePicker4 = nullptr;
    QLineEdit *AdvEdit7 = nullptr;  // 供货商名称或电话：
    QCheckBox *CheckBox3 = nullptr; // 显示已入库订单
    ClientDataSet CDS_Ddcx;
    ClientDataSet CDS_Ddcx_mx;
    grids::DataGrid *DBGridEh3 = nullptr;
    grids::DataGrid *DBGridEh4 = nullptr;
    QLabel *Label_mx = nullptr;

    // The goods receipt's picker: the entry page hidden.
    void setPickerMode();

    void barcodeEntered(); // Enter in "条码(F2)："
    void BitBtn2Click();   // 查询
    void showOrderLines();
    void viewOrder();    // 查看单据
    void editOrder();    // 修改
    void deleteOrder();  // 删除
    void receiveOrder(); // 订单入库

protected:
    void buildAmounts(QGridLayout *rows) override;
    void buildToolExtras(QHBoxLayout *row) override;
    void dueChanged(double due) override;
    void paymentMethodChanged() override {}
    void supplierLoaded(bool, double) override {}
    QString searchSql(const QString &) override { return {}; }
    QList<pickers::PickedStockLine> pickLines() override;
    bool mayAddLines() override;
    bool maySave() override;
    bool needsPaymentMethod() override;
    bool amountsAccepted() override { return true; }
    QList<pickers::SaveAmount> saveAmounts() override { return {}; }
    std::optional<int> saveSettled(QString &djid) override;
    void afterSettledSave(const QString &djid) override;
    void printBeforeSave() override;
    // The order's header as the order prints it.
    U_Record::TPrintrk printRecord() const;
    void fillTemporaryHeader(ClientDataSet &) override {}
    void linesEmptied() override;
    void clearMember() override;
    QList<FieldDef> lineFields() const override { return purchasing::orderLineFields(); }

private:
    QWidget *buildListPage();
    bool orderRowReceived() const;
};
