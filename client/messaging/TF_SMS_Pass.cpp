/*
 * Runs one password change attempt for each press of the confirm button. The three entries pass a
 * local refusal check first, then go to the server through SMS_Xgmm, and the returned code decides
 * what the operator sees. Only a zero code closes the window with the accepted result; after a
 * refusal or any other code the window stays open with the typed values in place.
 */
#include "messaging/TF_SMS_Pass.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "kit/form_rows.h"
#include "kit/tool_buttons.h"
#include "messaging/U_Public_sms.h"
#include "messaging/U_SMS.h"
#include "messaging/sms_centre.h"
#include "transport/TServerMethods1Client.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <sms_gateway/sms_gateway.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QLineEdit *passwordField(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(50);
    edit->setMinimumWidth(180);
    return edit;
}

} // namespace

TF_SMS_Pass::TF_SMS_Pass(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_SMS_Pass"_s);
    setWindowTitle(u"修改密码"_s);
    Edit3 = passwordField(this, u"Edit3"_s);
    Edit4 = passwordField(this, u"Edit4"_s);
    Edit5 = passwordField(this, u"Edit5"_s);
    auto *rows = new kit::FormRows;
    rows->add(u"原始密码："_s, Edit3);
    rows->add(u"新密码："_s, Edit4);
    rows->add(u"确认密码："_s, Edit5);
    auto *note = new QLabel(u"修改密码之前请先确认用户状态为已登录"_s, this);
    note->setStyleSheet(u"color: red;"_s);
    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"Button1", u"确认修改", {}, [this] { Button1Click(); }},
                                                           {u"Button2", u"退出", {}, [this] { reject(); }},
                                                       });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    for (QPushButton *button : tools.buttons) {
        // Push buttons in a QDialog are auto-default, so Enter in a field would press one of them.
        // With that off, Enter follows only the connections below.
        button->setAutoDefault(false);
    }
    connect(Edit3, &QLineEdit::returnPressed, Edit4, qOverload<>(&QWidget::setFocus));
    connect(Edit4, &QLineEdit::returnPressed, Edit5, qOverload<>(&QWidget::setFocus));
    // Going through click() makes Enter in the last field equal to a press of the button,
    // including doing nothing while the button is disabled.
    connect(Edit5, &QLineEdit::returnPressed, Button1, &QPushButton::click);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addWidget(note);
    layout->addLayout(tools.layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TF_SMS_Pass::Button1Click()
{
    // A refusal names the field to correct. Everything other than Old puts the focus on Edit4, so
    // Edit5 never receives it.
    if (const std::optional<messaging::PasswordRefusal> refusal =
            messaging::passwordChangeRefusal(Edit3->text(), Edit4->text(), Edit5->text())) {
        core::dialogs().inform(refusal->text);
        (refusal->focus == messaging::PasswordField::Old ? Edit3 : Edit4)->setFocus();
        return;
    }
    // The server checks the old password against the one it keeps, changes it at the gateway and
    // keeps the new one, so the next login, in this run too, uses it.
    const int result = U_SMS::SMS_Xgmm(Edit3->text().trimmed(), Edit4->text().trimmed());
    // A wrong old password is told apart from the other codes because retyping Edit3 is the cure,
    // so the focus goes there.
    if (result == platform::sms_gateway::code::wrongPassword) {
        core::dialogs().inform(messaging::wrongOldPasswordText());
        Edit3->setFocus();
        return;
    }
    core::dialogs().inform(messaging::passwordChangeResultText(result));
    // The result text is shown for success and failure alike; a non-zero code then keeps the
    // window open.
    if (result != 0) {
        return;
    }
    accept();
}
