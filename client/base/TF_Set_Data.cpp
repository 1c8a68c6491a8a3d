/*
 * Lets the user enter a server address and port, try them and store them. The test goes through
 * U_Public::Load_Server, which works on the program's own connection, so a successful test leaves
 * that connection open for the caller. Saving writes the settings file and closes the dialog with
 * Accepted, after which the caller reads both edits again.
 */
#include "base/TF_Set_Data.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

TF_Set_Data::TF_Set_Data(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Set_Data"_s);
    setWindowTitle(u"数据库设置"_s);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(u"Edit1"_s);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(u"Edit2"_s);
    Button1 = new QPushButton(u"测试"_s, this);
    Button1->setObjectName(u"Button1"_s);
    Button2 = new QPushButton(u"保存"_s, this);
    Button2->setObjectName(u"Button2"_s);
    Button2->setEnabled(false);
    Button3 = new QPushButton(u"退出"_s, this);
    Button3->setObjectName(u"Button3"_s);
    // QDialog would otherwise make an auto-default button answer Return, so Return in Edit1 would
    // also start a test instead of just moving on to the port.
    for (QPushButton *b : {Button1, Button2, Button3}) {
        b->setAutoDefault(false);
    }

    auto *form = new QFormLayout;
    form->addRow(u"服务器地址："_s, Edit1);
    form->addRow(u"端口号："_s, Edit2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // setFocus is overloaded; qOverload<>() picks the form without arguments, as returnPressed
    // carries none.
    connect(Edit1, &QLineEdit::returnPressed, Edit2, qOverload<>(&QWidget::setFocus));
    connect(Edit2, &QLineEdit::returnPressed, this, &TF_Set_Data::Button1Click);
    connect(Button1, &QPushButton::clicked, this, &TF_Set_Data::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TF_Set_Data::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Set_Data::Button1Click()
{
    // Load_Server closes the current connection before opening the new one, so a failed attempt
    // leaves the program disconnected.
    if (U_Public::Load_Server(Edit1->text().trimmed(), Edit2->text().trimmed())) {
        core::dialogs().inform(u"连接服务器成功！"_s);
        Button2->setEnabled(true);
    } else {
        core::dialogs().inform(u"连接服务器失败！"_s);
    }
}

void TF_Set_Data::Button2Click()
{
    const QString host = Edit1->text().trimmed();
    const QString port = Edit2->text().trimmed();
    if (host.isEmpty()) {
        core::dialogs().inform(u"服务器地址不能为空！"_s);
        Edit1->setFocus();
        return;
    }
    if (port.isEmpty()) {
        core::dialogs().inform(u"端口号不能为空！"_s);
        Edit2->setFocus();
        return;
    }
    // A disabled button emits no clicks, but this method is public and can be called directly; the
    // check covers that path.
    if (!Button2->isEnabled()) {
        return;
    }
    // On a failed write the dialog stays open, so the user can try again or leave.
    if (!core::saveServerAddress({host, port})) {
        core::dialogs().inform(u"无法保存设置文件 SysSetup.ini！"_s);
        return;
    }
    accept();
}
