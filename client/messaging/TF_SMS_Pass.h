// "修改密码": changes the gateway account's password at the gateway and, once the gateway took it,
// keeps it sealed on the server and as the password held for the next gateway login.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

class TF_SMS_Pass : public QDialog
{
    Q_OBJECT

public:
    explicit TF_SMS_Pass(QWidget *parent = nullptr);

    QLineEdit *Edit3 = nullptr;     // "原始密码："
    QLineEdit *Edit4 = nullptr;     // "新密码："
    QLineEdit *Edit5 = nullptr;     // "确认密码："
    QPushButton *Button1 = nullptr; // "确认修改"
    QPushButton *Button2 = nullptr; // "退出"

    void Button1Click();
};
