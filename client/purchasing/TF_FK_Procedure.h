// "付款过程": the payments applied to one purchase-side bill, with the bill's amounts above them.
#pragma once

#include <QDialog>
#include <client_dataset.h>

class QLineEdit;
class QPushButton;

namespace grids {
class DataGrid;
}

// The bill shown above its payments.
struct PaidBill
{
    QString supplier, date, id, remark, handler;
    QString due, paid, discount, debt, deduction; // formatted "0.00"
};

class TF_FK_Procedure : public QDialog
{
    Q_OBJECT

public:
    explicit TF_FK_Procedure(QWidget *parent = nullptr);

    // Shows the bill and reads its payments; false when the read failed.
    bool showBill(const PaidBill &bill);
    // "查看单据": the voucher of the current payment (a receipt's or return's by its kind).
    void ViewClick();

    QLineEdit *AdvEdit1 = nullptr;  // 供货商名称：
    QLineEdit *AdvEdit2 = nullptr;  // 单据日期：
    QLineEdit *AdvEdit3 = nullptr;  // 单据号：
    QLineEdit *AdvEdit4 = nullptr;  // 备注信息：
    QLineEdit *AdvEdit5 = nullptr;  // 应付金额：
    QLineEdit *AdvEdit6 = nullptr;  // 实付金额：
    QLineEdit *AdvEdit7 = nullptr;  // 优惠金额：
    QLineEdit *AdvEdit8 = nullptr;  // 欠款金额：
    QLineEdit *AdvEdit9 = nullptr;  // 经办人：
    QLineEdit *AdvEdit10 = nullptr; // 预付款扣除：
    ClientDataSet CDS_MX;
    grids::DataGrid *DBGridEh1 = nullptr;
    QPushButton *Button1 = nullptr; // 查看单据
    QPushButton *Button2 = nullptr; // 退出(Esc)
};
