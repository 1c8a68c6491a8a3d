// "反结账": a settled bill shown for the operator to confirm its reverse settlement. Talks to no
// server; OK means the opener turns the bill back into a temporary bill.
#pragma once

#include "pickers/bill_dialogs.h"

#include <QDialog>

class QLabel;
class QPushButton;

class TF_wx_fjz : public QDialog
{
    Q_OBJECT

public:
    explicit TF_wx_fjz(QWidget *parent = nullptr);

    // `counterpartyCaption`: "客户名称：" on the sales side, "供货商名称：" on the purchase side.
    void setBill(const pickers::BillSummary &bill, const QString &counterpartyCaption);

    QLabel *Label3 = nullptr;       // bill number
    QLabel *Label5 = nullptr;       // bill date
    QLabel *Label6 = nullptr;       // the counterparty's caption
    QLabel *Label7 = nullptr;       // counterparty
    QPushButton *Button1 = nullptr; // 反结账
    QPushButton *Button2 = nullptr; // 退出
};
