// "付款单": one payment to a supplier, by amount, by bills or as a prepayment, saved through
// Update_Ghszw. The opener sets GhsID, calls Select_Ghs and runs the dialog; Accepted means a
// voucher was saved.
#pragma once

#include "purchasing/payment_voucher.h"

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

class TF_FK_FKD : public QDialog
{
    Q_OBJECT

public:
    explicit TF_FK_FKD(QWidget *parent = nullptr);

    QString GhsID;
    void Select_Ghs(const QString &supplierId);

    // 供货商信息
    QLineEdit *AdvEdit_ghsmc = nullptr;  // 供货商名称：
    QPushButton *SpeedButton1 = nullptr; // 查找供货商
    QLineEdit *AdvEdit_lxdh = nullptr;   // 联系电话：
    QLineEdit *AdvEdit_lxr = nullptr;    // 联系人：
    QLineEdit *AdvEdit_yfje = nullptr;   // 应付金额：
    QLineEdit *AdvEdit_sfje = nullptr;   // 实付金额：
    QLineEdit *AdvEdit_yhje = nullptr;   // 优惠金额：
    QLabel *Label_qkje = nullptr;        // "我方欠款：" or "我方预付："
    QLineEdit *AdvEdit_qkje = nullptr;
    QLineEdit *AdvEdit_yfk = nullptr; // 预付款扣除：
    // 付款单内容
    QDateEdit *DateTimePicker1 = nullptr;  // 付款日期：
    QRadioButton *RadioButton1 = nullptr;  // 对供货商付预付款
    QLineEdit *AdvEdit_yfkje = nullptr;    // 预付金额：
    QRadioButton *RadioButton2 = nullptr;  // 按金额还款
    QLineEdit *AdvEdit_fkje = nullptr;     // 付款金额：
    QLineEdit *AdvEdit_fkyh = nullptr;     // 优惠金额：
    QRadioButton *RadioButton3 = nullptr;  // 按单据还款
    QCheckBox *CheckBox2 = nullptr;        // 选择全部欠款单据
    QComboBox *AdvComboBox_fkfs = nullptr; // 付款方式：
    QComboBox *AdvComboBox_jbr = nullptr;  // 经办人：
    QLineEdit *AdvEdit_bz = nullptr;       // 附加内容：
    // the open bills
    ClientDataSet CDS_mx;
    grids::DataGrid *DBGridEh1 = nullptr;
    QPushButton *Button_design = nullptr; // 设计付款单
    QPushButton *Button_save = nullptr;   // 保存(F5)
    QPushButton *Button_cancel = nullptr; // 取消(Esc)
    QCheckBox *CheckBox1 = nullptr;       // 保存后打印付款单

    void SaveClick();
    purchasing::PaymentMode mode() const;
    void setMode(purchasing::PaymentMode mode);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseSupplier();
    void selectAll(bool ticked);
    void tickRow(int row);
    QList<purchasing::OpenBill> openBills();
    void writeBack(const QList<purchasing::OpenBill> &bills);
    void refuse(const QString &text, QWidget *focus = nullptr);
};
