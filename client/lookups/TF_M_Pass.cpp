/*
 * Asks for a member's password and accepts only when the server's check returns 0. The caller must
 * call setCardNumber before showing the dialog, since Label2 carries the card number to
 * Button1Click. Every other outcome leaves the dialog open for another try.
 */
#include "lookups/TF_M_Pass.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "transport/TServerMethods1Client.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TF_M_Pass::TF_M_Pass(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_M_Pass"_s);
    setWindowTitle(u"请输入会员密码"_s);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    Label1 = new QLabel(u"会员密码："_s, this);
    Label1->setObjectName(u"Label1"_s);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setEchoMode(QLineEdit::Password);
    // Serves as storage for the card number: it is hidden, moved out of view and left out of the
    // layouts.
    Label2 = new QLabel(this);
    Label2->setObjectName(u"Label2"_s);
    Label2->setVisible(false);
    Label2->move(-1000, -1000);
    Button1 = new QPushButton(u"确定"_s, this);
    Button1->setObjectName(u"Button1"_s);
    // Enter in Edit1 already clicks this button through returnPressed. As an auto-default button
    // it could be clicked a second time by the dialog, sending the check twice.
    Button1->setAutoDefault(false);
    Button2 = new QPushButton(u"取消"_s, this);
    Button2->setObjectName(u"Button2"_s);
    Button2->setAutoDefault(false);

    connect(Edit1, &QLineEdit::returnPressed, Button1, &QPushButton::click);
    connect(Button1, &QPushButton::clicked, this, &TF_M_Pass::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    auto *field = new QHBoxLayout;
    field->addWidget(Label1);
    field->addWidget(Edit1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(field);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize); // a fixed single border
}

void TF_M_Pass::setCardNumber(const QString &cardNumber)
{
    Label2->setText(cardNumber);
}

void TF_M_Pass::Button1Click()
{
    // Blanks around the password are dropped before it is sent.
    const QString typed = Edit1->text().trimmed();
    // The call requires this output, but the outcome is decided by the status alone.
    bool needPass = false;
    const std::optional<int> status = core::callStatus([&](TServerMethods1Client &server) {
        return server.Check_MemberPass(U_Public::Client_Database, U_Public::Result_Str, Label2->text(), typed,
                                       needPass);
    });
    if (!status) {
        Edit1->setFocus(); // the convention has shown the local error
        return;
    }
    if (*status == 0) {
        accept();
        return;
    }
    // Both statuses lead to the same message; any other nonzero status shows the text in
    // Result_Str.
    if (*status == statusWrong || *status == statusNotTyped) {
        retry(u"密码不正确，请重新输入！"_s);
        return;
    }
    retry(U_Public::Result_Str);
}

void TF_M_Pass::retry(const QString &message)
{
    core::dialogs().inform(message, u"系统信息"_s);
    Edit1->setFocus();
    // With the old entry selected, the next key typed replaces it.
    Edit1->selectAll();
}
