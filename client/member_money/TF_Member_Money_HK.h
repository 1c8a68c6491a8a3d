// "会员还款": the member's rows that still owe something; the operator ticks those being paid back,
// takes the money in "收费窗口" and the repayment is one call of Update_Member_HK. The card balance
// the window holds drops by the card part only once the server has taken the repayment.
#pragma once

#include "member_money/repayment_packets.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

class TF_Member_Money_HK : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Member_Money_HK(QWidget *parent = nullptr);

    void showMember(const QString &card, const QString &name, const QString &phone, Currency arrears, Currency balance);
    void setRecords(const QList<member_money::ArrearsRecord> &records);

    Currency knje;
    Currency hjje;
    QLabel *Label2 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label10 = nullptr;
    QTableWidget *DBGridEh1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *Button1 = nullptr; // 收款(F5)
    QPushButton *Button2 = nullptr; // 退出(Esc)

    void Button1Click();
    void tick(int row, bool ticked);

private:
    void totalFollows();
    QList<member_money::ArrearsRecord> m_records;
};
