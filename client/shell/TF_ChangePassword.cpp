/*
 * Takes the old password and the new one twice, and has the server make the change. The name field
 * starts empty and disabled, so whoever opens the dialog must fill AdvEdit1 before a save.
 * Button1Click compares the two new entries locally, then makes one server call; only status 0
 * closes the dialog with accept, and after other outcomes it stays open for another try.
 */
#include "shell/TF_ChangePassword.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "transport/TServerMethods1Client.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The server's refusal of a wrong old password, shown as the dialog's own message.
const QString wrongOldPassword = u"旧密码不正确，请重新输入！"_s;

} // namespace

TF_ChangePassword::TF_ChangePassword(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_ChangePassword"_s);
    setWindowTitle(u"修改当前操作员密码"_s);
    auto *group = new QGroupBox(this);
    auto *form = new QFormLayout(group);
    auto edit = [&](const QString &name, const QString &label, bool masked) {
        auto *e = new QLineEdit(group);
        e->setObjectName(name);
        if (masked) {
            e->setEchoMode(QLineEdit::Password);
        }
        form->addRow(label, e);
        return e;
    };
    AdvEdit1 = edit(u"AdvEdit1"_s, u"当前操作员："_s, false);
    // Not editable, yet Button1Click reads it as the operator whose password changes.
    AdvEdit1->setEnabled(false);
    AdvEdit2 = edit(u"AdvEdit2"_s, u"旧密码："_s, true);
    AdvEdit3 = edit(u"AdvEdit3"_s, u"新密码："_s, true);
    AdvEdit4 = edit(u"AdvEdit4"_s, u"确认密码："_s, true);
    Button1 = new QPushButton(u"保存"_s, this);
    Button1->setObjectName(u"Button1"_s);
    Button2 = new QPushButton(u"退出(Esc)"_s, this);
    Button2->setObjectName(u"Button2"_s);
    for (QPushButton *b : {Button1, Button2}) {
        // Push buttons in a QDialog are auto-default, so Return in a field would press one instead
        // of only moving on to the next field.
        b->setAutoDefault(false);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    // Taken once the layouts are complete, so the hint covers all rows and buttons.
    setFixedSize(sizeHint());

    // Return walks from old to new to confirmation to the save button; the last step only focuses
    // it and saves nothing.
    connect(AdvEdit2, &QLineEdit::returnPressed, AdvEdit3, qOverload<>(&QWidget::setFocus));
    connect(AdvEdit3, &QLineEdit::returnPressed, AdvEdit4, qOverload<>(&QWidget::setFocus));
    connect(AdvEdit4, &QLineEdit::returnPressed, Button1, qOverload<>(&QWidget::setFocus));
    connect(Button1, &QPushButton::clicked, this, &TF_ChangePassword::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_ChangePassword::Button1Click()
{
    const QString operatorName = AdvEdit1->text();
    // Trimmed like the password in operatorPacket, so spaces at either end never count.
    const QString oldPassword = AdvEdit2->text().trimmed();
    const QString newPassword = AdvEdit3->text().trimmed();
    if (newPassword != AdvEdit4->text().trimmed()) {
        core::dialogs().inform(u"新密码与确认密码不相同，请重新输入！"_s);
        AdvEdit3->setFocus();
        return;
    }
    // The server checks the old password once, inside the change itself; checking it first with
    // Yz_use would send the typed password for a second check.
    const std::optional<int> status = core::callStatus([&](TServerMethods1Client &server) {
        return server.Update_UserPass(U_Public::Client_Database, U_Public::Result_Str, operatorName, oldPassword,
                                      newPassword);
    });
    // No status means there is no result to judge; the typed text stays in place.
    if (!status) {
        return;
    }
    if (*status != 0) {
        // Matched by exact text, so the constant must equal the server's wording. Otherwise the
        // refusal appears with the standard prefix and the focus does not return to the old
        // password.
        if (U_Public::Result_Str == wrongOldPassword) {
            core::dialogs().inform(wrongOldPassword);
            AdvEdit2->setFocus();
        } else {
            core::dialogs().plain(core::prefix::standard + U_Public::Result_Str);
        }
        return;
    }
    core::dialogs().inform(u"密码修改完成！"_s);
    accept();
}
