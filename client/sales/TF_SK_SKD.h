// "收款单": money received from a customer, spread over the customer's open bills by amount or
// bill by bill, or kept as a prepayment, sent to Update_Khzw in one call. Opened modally by the
// receivables screen, which sets KhID and KhOrHy and loads the customer.
#pragma once

#include "sales/receipt_allocation.h"

#include <QDialog>
#include <client_dataset.h>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace grids {
class DataGrid;
}

class TF_SK_SKD : public QDialog
{
    Q_OBJECT

public:
    explicit TF_SK_SKD(QWidget *parent = nullptr);

    QString KhID;
    int KhOrHy = 0; // 0 customer, 1 member

    ClientDataSet CDS_mx; // the open bills with this receipt's amounts
    ClientDataSet CDS_DJ; // the header packet, built at save time

    QLineEdit *AdvEdit1 = nullptr; // customer name
    QPushButton *SpeedButton1 = nullptr;
    QLineEdit *AdvEdit_lxdh = nullptr;
    QLineEdit *AdvEdit_lxr = nullptr;
    QLineEdit *AdvEdit_ysje = nullptr;
    QLineEdit *AdvEdit_ssje = nullptr;
    QLineEdit *AdvEdit_yhje = nullptr;
    QLineEdit *AdvEdit_yfkkc = nullptr;
    QLabel *Label_khqk = nullptr;
    QLineEdit *AdvEdit_khqk = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QComboBox *AdvComboBox_fkfs = nullptr;
    QComboBox *AdvComboBox_jbr = nullptr;
    QLineEdit *AdvEdit_bz = nullptr;      // 附加内容
    QRadioButton *RadioButton1 = nullptr; // 按金额还款
    QRadioButton *RadioButton2 = nullptr; // 按单据还款
    QRadioButton *RadioButton3 = nullptr; // 对客户付预付款
    QLineEdit *AdvEdit_fkje = nullptr;    // 付款金额
    QLineEdit *AdvEdit_yhje2 = nullptr;   // 优惠金额
    QLineEdit *AdvEdit_yfje = nullptr;    // 预付金额
    grids::DataGrid *DBGridEh1 = nullptr;
    QCheckBox *CheckBox2 = nullptr; // 选择全部欠款单据
    QCheckBox *CheckBox1 = nullptr; // 保存后打印付款单
    QPushButton *Button_Design = nullptr;
    QPushButton *Button_Save = nullptr;
    QPushButton *Button_Cancel = nullptr;

    // Loads the customer's name, totals and open bills.
    void LoadCustomer(const QString &id);
    // The grid's editing, row by row (0 = first): "状态", "本单还款" and "本单优惠".
    void tickBill(int row, bool on);
    void setBillAmounts(int row, Currency paid, Currency discount);
    void SaveClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void modeChanged();
    void showBills();
    void cellClicked(int row, int column);
    void remember(const QString &key, const QString &value);

    QList<sales::OpenBill> m_bills;
};
