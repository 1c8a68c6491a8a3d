// The member-card password dialog. The opener hands it the card number; its OK asks the server
// whether the typed password is the card's, so the expected password never reaches this client.
// The dialog closes with Accepted only when the server accepted the password.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TF_M_Pass : public QDialog
{
    Q_OBJECT

public:
    // Check_MemberPass's statuses besides 0 (accepted).
    static constexpr int statusWrong = 1;
    static constexpr int statusNotTyped = 2;
    static constexpr int statusLocked = 3;

    explicit TF_M_Pass(QWidget *parent = nullptr);

    void setCardNumber(const QString &cardNumber);

    QLabel *Label1 = nullptr;   // "会员密码："
    QLineEdit *Edit1 = nullptr; // the typed password, masked
    // Hidden and outside the client area: the card number handed over by the opener.
    QLabel *Label2 = nullptr;
    QPushButton *Button1 = nullptr; // "确定"
    QPushButton *Button2 = nullptr; // "取消"

private:
    void Button1Click();
    void retry(const QString &message);
};
