/*
 * Asks for the new code of one service item and passes old and new code to the server. setItem
 * must be called before the dialog is used, because the old code is read from Label6 when saving.
 * The accepted code is kept in m_newCode, apart from the edit, so newCode() stays empty until a
 * call has succeeded.
 */
#include "master_data/TF_Items_ChangeID.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "kit/form_rows.h"
#include "kit/tool_buttons.h"
#include "transport/TServerMethods1Client.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TF_Items_ChangeID::TF_Items_ChangeID(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Items_ChangeID"_s);
    setWindowTitle(u"更换服务项目编号"_s);
    Label4 = new QLabel(this);
    Label4->setObjectName(u"Label4"_s);
    Label5 = new QLabel(this);
    Label5->setObjectName(u"Label5"_s);
    Label6 = new QLabel(this);
    Label6->setObjectName(u"Label6"_s);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(u"Edit1"_s);
    auto *rows = new kit::FormRows;
    rows->add(u"项目编号："_s, Label4);
    rows->add(u"项目名称："_s, Label5);
    rows->add(u"原始编号："_s, Label6);
    rows->add(u"新的项目编号："_s, Edit1);
    auto *note = new QLabel(u"输入新的项目编号，保存后数据库中所有原始的项目编号将会变为新的编号。"_s, this);
    note->setWordWrap(true);
    connect(Edit1, &QLineEdit::returnPressed, this, &TF_Items_ChangeID::Button1Click);
    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"Button1", u"保存", {}, [this] { Button1Click(); }},
                                                           {u"Button2", u"退出(Esc)", {}, [this] { reject(); }},
                                                       });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    Button1->setAutoDefault(false);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addWidget(note);
    layout->addLayout(tools.layout);
    resize(400, 220);
}

// Label6 gets the same code as Label4, and it is the one Button1Click sends as the old code.
void TF_Items_ChangeID::setItem(const QString &code, const QString &name)
{
    Label4->setText(code);
    Label5->setText(name);
    Label6->setText(code);
}

void TF_Items_ChangeID::Button1Click()
{
    const QString code = Edit1->text().trimmed();
    // The text is trimmed first, so an entry of blanks only counts as empty and causes no server
    // call.
    if (code.isEmpty()) {
        core::dialogs().inform(u"项目编码不能为空，请重新输入！"_s);
        Edit1->setFocus();
        return;
    }
    if (core::callServer(core::prefix::hint, [&](TServerMethods1Client &server) {
            return server.Update_ChangeXmid(U_Public::Client_Database, U_Public::Result_Str, Label6->text(), code,
                                            U_Public::U_Name);
        })) {
        // Stored before accept(), so the code is in place when the caller continues. After a
        // failed call neither line runs: the dialog stays open and m_newCode keeps its value.
        m_newCode = code;
        accept();
    }
}
