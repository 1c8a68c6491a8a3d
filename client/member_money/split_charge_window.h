// What "收费窗口" with the stored-value card (TF_xfsf) and without it (TF_sf) share: the tendered
// and the result fields, the recomputation on every change and the checks before OK. The two
// windows differ in their fields, keys and in what they accept with a debt.
#pragma once

#include "member_money/member_money_entries.h"

#include <QDialog>

class QGridLayout;
class QLineEdit;
class QPushButton;

class SplitChargeWindow : public QDialog
{
    Q_OBJECT

public:
    // Sets the due and the proposed cash (and card) and recomputes.
    void setRequest(const member_money::SplitRequest &request);
    // What the fields hold now, as the openers read them after OK.
    member_money::SplitCharge charge() const;

    QLineEdit *AdvEdit10 = nullptr;   // cash
    QLineEdit *AdvEdit9 = nullptr;    // stored-value card (TF_xfsf only)
    QLineEdit *AdvEdit1 = nullptr;    // bank or credit card
    QLineEdit *AdvEdit2 = nullptr;    // voucher
    QLineEdit *AdvEdit_Wx = nullptr;  // WeChat Pay
    QLineEdit *AdvEdit_Zfb = nullptr; // Alipay
    QLineEdit *AdvEdit7 = nullptr;    // 本单优惠
    QLineEdit *AdvEdit3 = nullptr;    // 应收金额
    QLineEdit *AdvEdit4 = nullptr;    // 实收金额
    QLineEdit *AdvEdit5 = nullptr;    // 优惠金额
    QLineEdit *AdvEdit6 = nullptr;    // 欠款金额
    QLineEdit *AdvEdit8 = nullptr;    // 找零金额
    QPushButton *Button1 = nullptr;   // OK
    QPushButton *Button2 = nullptr;   // 退出(Esc)

protected:
    SplitChargeWindow(bool withCard, QWidget *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Empty fields become 0; a negative amount or more tendered than due is refused (focus on the
    // cash). False when refused.
    bool tenderedAccepted();
    void refuse(const QString &text, QLineEdit *focus);
    QList<QLineEdit *> tenderedFields() const;
    QLineEdit *amountField(const QString &name, bool result);
    // Moves the focus to `field` on `key`, a key of this window alone.
    void focusOnKey(Qt::Key key, QLineEdit *field);
    void layOut(QList<std::pair<QString, QLineEdit *>> left, const QList<std::pair<QString, QLineEdit *>> &right,
                QWidget *below);

    bool m_refund = false;
    Currency m_cardBalance;

private:
    member_money::Tendered tendered() const;
    void cashChanged();
    void otherChanged(bool discount);
    void resultsFollow(const member_money::Tendered &t);
    bool m_withCard;
};
