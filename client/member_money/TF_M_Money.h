// "会员交费" (TF_M_Money) puts money onto a member's card with the bonus its tier earns;
// "会员储值退费" (TF_M_Money_TF) pays money back from it. Both take the payment through "收费窗口",
// let staff share a commission and save in one call of hyxx_hycz (a refund sends every amount
// negated); after the save the top-up receipt or the refund receipt is printed, and a top-up sends
// its SMS.
#pragma once

#include <QDialog>
#include <currency.h>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace member_money {
class CommissionPanel;
}

class TF_M_Money_Base : public QDialog
{
    Q_OBJECT

public:
    // The opener's member: card number (the key of the save), name, type, balance text, phone.
    void showMember(const QString &card, const QString &name, const QString &type, const QString &balance,
                    const QString &phone);
    // After OK: what went onto (a refund: off) the card.
    Currency credited() const;

    QString lxdh;
    QLabel *Label2 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label8 = nullptr;
    QLineEdit *AdvEdit2 = nullptr; // 实收金额 / 实退金额
    QLineEdit *AdvEdit1 = nullptr; // 赠送金额 / 优惠金额
    QLineEdit *AdvEdit3 = nullptr; // 实际存入 / 卡内扣除
    QComboBox *AdvComboBox1 = nullptr;
    QPushButton *SpeedButton1 = nullptr; // a new payment method
    QLineEdit *AdvEdit4 = nullptr;       // remark
    QCheckBox *CheckBox1 = nullptr;      // 保存后打印小票
    QPushButton *Button3 = nullptr;      // 员工提成设置
    QPushButton *Button1 = nullptr;      // 确定(F5)
    QPushButton *Button2 = nullptr;      // 退出(Esc)
    member_money::CommissionPanel *Panel1 = nullptr;
    QLineEdit *AdvEdit5 = nullptr;     // 查询条件：
    QTableWidget *DBGridEh1 = nullptr; // the commission rows

    void Button1Click();
    // The bonus of the tiers for the amount received (top-up only).
    void proposeBonus();

protected:
    TF_M_Money_Base(bool refund, QWidget *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();
    void addPaymentMethod();
    bool m_refund;
    QString m_section;
};

class TF_M_Money : public TF_M_Money_Base
{
    Q_OBJECT

public:
    explicit TF_M_Money(QWidget *parent = nullptr) : TF_M_Money_Base(false, parent) {}
};

class TF_M_Money_TF : public TF_M_Money_Base
{
    Q_OBJECT

public:
    explicit TF_M_Money_TF(QWidget *parent = nullptr) : TF_M_Money_Base(true, parent) {}
};
