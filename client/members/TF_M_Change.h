// "会员换卡": a new card number for the chosen member (Update_Hyhk); the balance, points, packages
// and history follow the card on the server.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TF_M_Change : public QDialog
{
    Q_OBJECT

public:
    explicit TF_M_Change(QWidget *parent = nullptr);

    // The opener's labels: card, name, balance, points; the old card number beside "原卡号：".
    void showMember(const QString &card, const QString &name, double balance, qint64 points);

    QLabel *Label8 = nullptr;       // 会员卡号：
    QLabel *Label3 = nullptr;       // 会员姓名：
    QLabel *Label5 = nullptr;       // 卡内余额：
    QLabel *Label7 = nullptr;       // 会员积分：
    QLabel *Label11 = nullptr;      // 原卡号：
    QLineEdit *Edit2 = nullptr;     // 新卡号：
    QLineEdit *Edit1 = nullptr;     // 备  注：
    QPushButton *Button1 = nullptr; // 确定
    QPushButton *Button2 = nullptr; // 取消

    void Button1Click();
};
