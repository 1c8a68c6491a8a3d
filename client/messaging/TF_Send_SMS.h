// "发送短信": one prepared message for one recipient. The operator may correct the text and the
// number; the send button refuses what the gateway cannot carry, checks and sends the text, writes
// the log line and tells the gateway's result before the window closes.
#pragma once

#include "messaging/U_Record_sms.h"
#include "messaging/sms_sending.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TF_Send_SMS : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Send_SMS(QWidget *parent = nullptr);

    // What the merge hands over: kind (the window's hint, the log remark), card, name, phone, text.
    void fill(const U_Record::Thyxx_SMS &values, const QString &text);
    // The outcome of the send; nothing when the window was cancelled or the text refused.
    const std::optional<messaging::SendOutcome> &outcome() const { return m_outcome; }

    QGroupBox *GroupBox1 = nullptr;              // "会员信息"
    QLabel *Label1 = nullptr, *Label2 = nullptr; // "会员卡号：", the card number
    QLabel *Label3 = nullptr, *Label4 = nullptr; // "会员姓名：", the name
    QLabel *Label5 = nullptr, *Label6 = nullptr; // "联系电话：", the phone (click to change it)
    QLineEdit *AdvEdit1 = nullptr;               // the recipient's number, shown over Label6 while edited
    QGroupBox *GroupBox2 = nullptr;              // "发送内容"
    QPlainTextEdit *Memo1 = nullptr;             // the message
    QLabel *Label7 = nullptr;                    // the note on illegal characters
    QLabel *Label8 = nullptr;                    // the counter
    QPushButton *Button1 = nullptr;              // "发送(F5)"
    QPushButton *Button2 = nullptr;              // "取消(Esc)"
    QCheckBox *CheckBox1 = nullptr;              // "不再显示该窗口"

    void Button1Click();
    void Label6Click();
    void Memo1Change();
    void CheckBox1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void phoneEdited();

    std::optional<messaging::SendOutcome> m_outcome;
};
