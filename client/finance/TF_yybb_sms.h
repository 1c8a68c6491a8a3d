// "发送短信": the business figures of one row as an SMS to the owner's phones. The gateway checks
// the text first; every attempt is logged and closes the dialog.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TF_yybb_sms : public QDialog
{
    Q_OBJECT

public:
    explicit TF_yybb_sms(QWidget *parent = nullptr);

    void setMessage(const QString &text, const QString &numbers);

    QPlainTextEdit *Memo1 = nullptr; // the message, read-only
    QPlainTextEdit *Memo2 = nullptr; // the numbers, one a line
    QPushButton *Button1 = nullptr;  // 发送
    QPushButton *Button2 = nullptr;  // 退出
    QLabel *StatusBar1 = nullptr;

    void Button1Click();
};
