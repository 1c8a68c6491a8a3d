#include "finance/TF_Fy_Sr.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "finance/cash_dialog_parts.h"
#include "finance/expense_entries.h"
#include "kit/form_rows.h"
#include "transport/TServerMethods1Client.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TF_Fy_Sr::TF_Fy_Sr(const QString &kindText, const QString &oldName, const QString &remark, int id, QWidget *parent)
    : QDialog(parent), m_kindText(kindText), m_oldName(oldName), m_id(id)
{
    setObjectName(u"F_Fy_Sr"_s);
    setWindowTitle(kindText + u"设置"_s);
    Edit1 = new QLineEdit(oldName, this);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setMaxLength(50);
    Edit2 = new QLineEdit(remark, this);
    Edit2->setObjectName(u"Edit2"_s);
    Edit2->setMaxLength(100);
    auto *rows = new kit::FormRows;
    Label1 = rows->add(kindText + u"名称："_s, Edit1);
    rows->add(u"备    注："_s, Edit2);

    Button1 = new QPushButton(u"保存"_s, this);
    Button1->setObjectName(u"Button1"_s);
    Button2 = new QPushButton(u"退出"_s, this);
    Button2->setObjectName(u"Button2"_s);
    for (QPushButton *b : {Button1, Button2}) {
        b->setAutoDefault(false);
    }
    connect(Button1, &QPushButton::clicked, this, &TF_Fy_Sr::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addLayout(buttons);
    resize(340, 140);
    finance::enterMovesOn({Edit1, Edit2, Button1});
}

void TF_Fy_Sr::Button1Click()
{
    const QString refusal = finance::categoryNameRefusal(m_kindText, Edit1->text());
    if (!refusal.isEmpty()) {
        core::dialogs().inform(refusal, u"系统信息"_s);
        Edit1->setFocus();
        return;
    }
    const QString name = Edit1->text().trimmed();
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Money_FyZc_Mc(U_Public::Client_Database, U_Public::Result_Str, name, m_kindText,
                                               Edit2->text(), m_oldName, m_id);
        })) {
        accept();
    }
}
