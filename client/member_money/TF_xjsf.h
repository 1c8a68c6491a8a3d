// "现金收费窗口": the bill total paid in cash, with a discount and the change.
#pragma once

#include "member_money/member_money_entries.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class TF_xjsf : public QDialog
{
    Q_OBJECT

public:
    explicit TF_xjsf(QWidget *parent = nullptr);

    void setDue(Currency due);
    member_money::CashCharge charge() const;

    QLineEdit *AdvEdit3 = nullptr;  // 应收金额
    QLineEdit *AdvEdit10 = nullptr; // 实收金额
    QLineEdit *AdvEdit1 = nullptr;  // 优惠金额
    QLineEdit *AdvEdit8 = nullptr;  // 找零金额
    QPushButton *Button1 = nullptr; // 确定(F5)
    QPushButton *Button2 = nullptr; // 退出(Esc)

    void Button1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();
};
