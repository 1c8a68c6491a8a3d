// TF_P_Purchase "配件入库单": the goods receipt. Parts bought from a supplier go into a warehouse,
// with what was paid, discounted, owed or taken from the supplier's prepayment (receipt_amounts).
// A received purchase order arrives through CGDD_ID; its deposit is already the supplier's
// prepayment and is taken by the deduction.
#pragma once

#include "purchasing/receipt_amounts.h"
#include "purchasing/stock_bill_entry.h"

namespace U_Record {
struct TPrintrk;
}

class TF_P_Purchase : public StockBillEntry
{
    Q_OBJECT

public:
    explicit TF_P_Purchase(QWidget *parent = nullptr);

    QString CGDD_ID; // the purchase order being received

    QLineEdit *AdvEdit_yfje = nullptr; // 应付金额：
    QLineEdit *AdvEdit_sfje = nullptr; // 实付金额：
    QLineEdit *AdvEdit_yhje = nullptr; // 优惠金额：
    QLineEdit *AdvEdit_qkje = nullptr; // 欠款金额：
    QCheckBox *CheckBox_yfk = nullptr; // 扣除预付款：
    QLineEdit *AdvEdit_yfk = nullptr;
    QLineEdit *AdvEdit_fp = nullptr;            // 发票号：
    QCheckBox *CheckBox4 = nullptr;             // 保存后打印条码
    QPushButton *SpeedButton_newPart = nullptr; // 添加新配件

    const purchasing::ReceiptAmounts &amounts() const { return m_amounts; }

    void addNewPart();
    // Labels of the bill's lines after a settled save with "保存后打印条码", one per unit received.
    void Print_TM();
    // "打开采购订单": the order list as a picker; the chosen order becomes this bill.
    void openOrder();
    // Loads the order `id` of that supplier, warehouse, handler, payment method and remark.
    void receiveOrder(const QString &id, const QString &supplierId, const QString &warehouse, const QString &handler,
                      const QString &account, const QString &remark);

protected:
    void buildAmounts(QGridLayout *rows) override;
    void buildSaveExtras(QHBoxLayout *row) override;
    void buildToolExtras(QHBoxLayout *row) override;
    void buildMenuExtras(QMenu *menu) override;
    void buildMenuTail(QMenu *menu) override;
    void dueChanged(double due) override;
    void paymentMethodChanged() override;
    void supplierLoaded(bool found, double balance) override;
    QString searchSql(const QString &text) override;
    QList<pickers::PickedStockLine> pickLines() override;
    bool amountsAccepted() override;
    QList<pickers::SaveAmount> saveAmounts() override;
    std::optional<int> saveSettled(QString &djid) override;
    bool settledStatusSaved(int status) override;
    void afterSettledSave(const QString &djid) override;
    void printBeforeSave() override;
    QString linePriceCaption() const override { return QStringLiteral("进货价："); }
    void fillTemporaryHeader(ClientDataSet &header) override;
    void linesEmptied() override;
    void clearMember() override;

private:
    void showAmounts();
    U_Record::TPrintrk printRecord() const;

    purchasing::ReceiptAmounts m_amounts;
};
