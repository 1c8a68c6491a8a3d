/*
 * Shows a finished SMS text that cannot be edited together with a list of numbers that can, hands
 * both to the messaging module's checked send, reports the outcome and closes.
 */
#include "finance/TF_yybb_sms.h"

#include "base/dialogs.h"
#include "messaging/messaging_entries.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TF_yybb_sms::TF_yybb_sms(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_yybb_sms"_s);
    setWindowTitle(u"发送短信"_s);
    auto *message = new QGroupBox(u"发送短信内容"_s, this);
    Memo1 = new QPlainTextEdit(message);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setReadOnly(true);
    (new QVBoxLayout(message))->addWidget(Memo1);
    auto *numbers = new QGroupBox(u"发送手机号"_s, this);
    Memo2 = new QPlainTextEdit(numbers);
    Memo2->setObjectName(u"Memo2"_s);
    (new QVBoxLayout(numbers))->addWidget(Memo2);
    Button1 = new QPushButton(u"发送"_s, this);
    Button1->setObjectName(u"Button1"_s);
    Button2 = new QPushButton(u"退出"_s, this);
    Button2->setObjectName(u"Button2"_s);
    for (QPushButton *b : {Button1, Button2}) {
        // Push buttons in a QDialog are auto-default, so Enter could press one of them. With this
        // off, Enter does not send a message by accident.
        b->setAutoDefault(false);
    }
    connect(Button1, &QPushButton::clicked, this, &TF_yybb_sms::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(u"StatusBar1"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(StatusBar1, 1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(message, 3);
    layout->addWidget(numbers, 2);
    layout->addLayout(buttons);
    resize(420, 360);
}

// To be called before the dialog runs. The numbers are only a proposal that the user may still
// change.
void TF_yybb_sms::setMessage(const QString &text, const QString &numbers)
{
    Memo1->setPlainText(text);
    Memo2->setPlainText(numbers);
}

void TF_yybb_sms::Button1Click()
{
    // Both texts are read at the click, so edits made to the numbers in the dialog count.
    const messaging::CheckedSend sent =
        messaging::sendCheckedText(Memo2->toPlainText().trimmed(), Memo1->toPlainText().trimmed(), u"给老板发短信"_s);
    StatusBar1->setText(sent.status);
    // A text the check refused gets no box (the status says why); a send tells its result. Either
    // way the attempt is logged and the dialog has done its one job.
    if (sent.checked && sent.code == 0) {
        core::dialogs().inform(u"发送完成！"_s, u"系统信息"_s);
    } else if (sent.checked) {
        // Reached when the text passed the check but the send gave a code other than 0; the status
        // then supplies the reason shown in the box.
        core::dialogs().inform(u"发送失败:\r"_s + sent.status, u"系统信息"_s);
    }
    accept();
}
