// "收款过程": the receipts applied to one sales-side bill, with the bill's amounts above them; and
// the preview of a saved document by its kind, which this dialog and the receivables screen share.
#pragma once

#include "sales/receivables.h"

#include <QDialog>
#include <client_dataset.h>

class QLineEdit;
class QPushButton;

namespace grids {
class DataGrid;
}

namespace sales {
// "查看单据": the sale, sales return, receipt voucher or repair bill `id`; nothing for None.
void showBillPreview(BillPreview kind, const QString &id);
} // namespace sales

// The bill shown above its receipts; the amounts formatted "0.00".
struct ReceivedBill
{
    QString customer, date, id, remark;
    QString due, received, discount, debt;
};

class TF_SK_Procedure : public QDialog
{
    Q_OBJECT

public:
    explicit TF_SK_Procedure(QWidget *parent = nullptr);

    // Shows the bill and reads its receipts; false when the read failed.
    bool showBill(const ReceivedBill &bill);
    // "查看单据": the document of the current receipt by its kind.
    void ViewClick();

    QLineEdit *AdvEdit1 = nullptr; // 客户名称：
    QLineEdit *AdvEdit2 = nullptr; // 单据日期：
    QLineEdit *AdvEdit3 = nullptr; // 单据号：
    QLineEdit *AdvEdit4 = nullptr; // 备注信息：
    QLineEdit *AdvEdit5 = nullptr; // 应收金额：
    QLineEdit *AdvEdit6 = nullptr; // 实收金额：
    QLineEdit *AdvEdit7 = nullptr; // 优惠金额：
    QLineEdit *AdvEdit8 = nullptr; // 欠款金额：
    ClientDataSet CDS_MX;
    grids::DataGrid *DBGridEh1 = nullptr;
    QPushButton *Button1 = nullptr; // 查看单据
    QPushButton *Button2 = nullptr; // 退出(Esc)
};
