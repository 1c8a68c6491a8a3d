// TF_P_TH "配件退货": the purchase return. Parts held in one warehouse go back to a supplier, with
// the refund received, discounted or still owed. Lines come only from the stock of the chosen
// warehouse, which stays locked while the bill has lines; a return against an earlier receipt
// carries its number in TH_ID.
#pragma once

#include "purchasing/stock_bill_entry.h"

class TF_P_TH : public StockBillEntry
{
    Q_OBJECT

public:
    explicit TF_P_TH(QWidget *parent = nullptr);

    QString TH_ID; // the goods receipt being returned

    QLineEdit *AdvEdit_ysje = nullptr; // 本单应收金额：
    QLineEdit *AdvEdit_ssje = nullptr; // 本单实收金额：
    QLineEdit *AdvEdit_yhje = nullptr; // 本单优惠金额：
    QLineEdit *AdvEdit_qkje = nullptr; // 本单欠款金额：
    QLineEdit *AdvEdit_fph = nullptr;  // 发票号：

    // Loads the settled receipt `id` as the lines of this return ("打开入库单" after its picker).
    void returnReceipt(const QString &id);
    // "打开入库单": a receipt not yet returned, from the receipts query as a picker.
    void openReceipt();

protected:
    void buildAmounts(QGridLayout *rows) override;
    void dueChanged(double due) override;
    void paymentMethodChanged() override;
    void supplierLoaded(bool, double) override {}
    QString searchSql(const QString &text) override;
    QList<pickers::PickedStockLine> pickLines() override;
    bool mayAddLines() override;
    bool amountsAccepted() override;
    QList<pickers::SaveAmount> saveAmounts() override;
    std::optional<int> saveSettled(QString &djid) override;
    void afterSettledSave(const QString &djid) override;
    void printBeforeSave() override;
    void fillTemporaryHeader(ClientDataSet &header) override;
    void linesEmptied() override;
    void linesChanged() override;
    void clearMember() override;
    void buildMenuExtras(QMenu *menu) override;
    void buildMenuTail(QMenu *menu) override;

private:
    void recomputeDebt();
};
