// "会员挂账": a consumption put wholly on credit, or partly with the rest paid now by cash,
// stored-value card, credit card or voucher.
#pragma once

#include "member_money/member_money_entries.h"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TF_gz : public QDialog
{
    Q_OBJECT

public:
    explicit TF_gz(QWidget *parent = nullptr);

    void setBill(Currency consumption, Currency cardBalance);
    member_money::CreditCharge charge() const;

    Currency xfje;                        // the consumption
    Currency czkje;                       // the card balance
    QRadioButton *RadioButton1 = nullptr; // 全部挂账
    QRadioButton *RadioButton2 = nullptr; // 部分挂账
    QGroupBox *GroupBox1 = nullptr;       // 挂账金额
    QLineEdit *AdvEdit10 = nullptr;       // 付款金额：
    QLineEdit *AdvEdit1 = nullptr;        // 挂账金额：
    QRadioButton *RadioButton3 = nullptr; // 现金
    QRadioButton *RadioButton4 = nullptr; // 储值卡
    QRadioButton *RadioButton5 = nullptr; // 信用卡
    QRadioButton *RadioButton6 = nullptr; // 代金券
    QPushButton *Button1 = nullptr;       // 保存(F5)
    QPushButton *Button2 = nullptr;       // 取消(Esc)

    void Button1Click();
};
