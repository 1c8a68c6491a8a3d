// "付款方式": adds or changes one payment method through Update_Settlement. The opener sets the
// mode (T_ZT), and for a change the method and whether its opening amount may still change; after
// OK it reads method().
#pragma once

#include "master_data/payment_methods.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

class TF_Set_SettlementAdd : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Set_SettlementAdd(QWidget *parent = nullptr);

    // A change of `method`, whose opening amount stays locked unless `openingEditable`.
    void setChange(const master_data::PaymentMethod &method, bool openingEditable);
    // What the controls hold: the saved method once the dialog returned OK.
    master_data::PaymentMethod method() const;

    master_data::PaymentMethodEdit T_ZT = master_data::PaymentMethodEdit::Add;
    QString Old_Settlement;

    QLineEdit *AdvEdit1 = nullptr;  // "付款方式："
    QLineEdit *AdvEdit2 = nullptr;  // "期初金额："
    QCheckBox *CheckBox1 = nullptr; // "进货时默认为欠款"
    QCheckBox *CheckBox2 = nullptr; // "销售时默认为欠款"
    QPushButton *BitBtn1 = nullptr; // "保存"
    QPushButton *BitBtn2 = nullptr; // "退出"

    void BitBtn1Click();
};
