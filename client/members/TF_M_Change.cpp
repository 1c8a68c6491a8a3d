/*
 * Shows a member's current card data and sends a new card number to the server. The opener calls
 * showMember before running the dialog, because Button1Click reads the old number back from
 * Label8. The new number and the remark come from the two edits and go out in one Update_Hyhk call
 * together with the operator's name. The dialog closes as accepted only when that call succeeds;
 * otherwise it stays open with the typed text for another try.
 */
#include "members/TF_M_Change.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "kit/form_rows.h"
#include "kit/tool_buttons.h"
#include "transport/TServerMethods1Client.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QLabel *value(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}

} // namespace

TF_M_Change::TF_M_Change(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_M_Change"_s);
    setWindowTitle(u"会员换卡"_s);
    Label8 = value(this, u"Label8"_s);
    Label3 = value(this, u"Label3"_s);
    Label5 = value(this, u"Label5"_s);
    Label7 = value(this, u"Label7"_s);
    Label11 = value(this, u"Label11"_s);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(u"Edit2"_s);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(u"Edit1"_s);
    auto *rows = new kit::FormRows;
    rows->add(u"会员卡号："_s, Label8);
    rows->add(u"会员姓名："_s, Label3);
    rows->add(u"卡内余额："_s, Label5);
    rows->add(u"会员积分："_s, Label7);
    rows->add(u"原卡号："_s, Label11);
    rows->add(u"新卡号："_s, Edit2);
    rows->add(u"备  注："_s, Edit1);
    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"Button1", u"确定", {}, [this] { Button1Click(); }},
                                                           {u"Button2", u"取消", Qt::Key_Escape, [this] { reject(); }},
                                                       });
    // The buttons come back in the order of the list above, so index 0 is 确定 and index 1 is 取消.
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    connect(Edit2, &QLineEdit::returnPressed, Edit1, [this] { Edit1->setFocus(); });
    connect(Edit1, &QLineEdit::returnPressed, this, &TF_M_Change::Button1Click);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addStretch();
    layout->addLayout(tools.layout);
    resize(360, 280);
}

// Label8 holds the bare number because the save uses its text as the key, while the balance and
// points carry a unit: a balance of 12.5 shows as "12.50元".
void TF_M_Change::showMember(const QString &card, const QString &name, double balance, qint64 points)
{
    Label8->setText(card);
    Label3->setText(name);
    Label5->setText(QString::number(balance, 'f', 2) + u"元"_s);
    Label7->setText(QString::number(points) + u"分"_s);
    Label11->setText(card);
}

void TF_M_Change::Button1Click()
{
    // Trimming first makes a number of spaces count as empty, so it is refused here before any
    // server call.
    const QString newCard = Edit2->text().trimmed();
    if (newCard.isEmpty()) {
        core::dialogs().inform(u"更换的新卡号不能为空！"_s, u"系统信息"_s);
        Edit2->setFocus();
        return;
    }
    const core::WaitCursor wait;
    const QString oldCard = Label8->text();
    const QString remark = Edit1->text().trimmed();
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Hyhk(U_Public::Client_Database, U_Public::Result_Str, newCard, oldCard,
                                      U_Public::U_Name, remark);
        })) {
        accept();
    }
}
