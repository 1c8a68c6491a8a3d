/*
 * Edits the name and remark of one category and saves them with a single server call. The kind
 * text given to the constructor sets the captions and is also sent with the save. Checks made here
 * come before the call, and the dialog closes as accepted only when the server returns status 0.
 */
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
    // "费用" gives the caption "费用设置" and the label "费用名称：".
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

    rows->setContentsMargins(0, 0, 0, 0);
    auto *form = new QWidget(this);
    form->setLayout(rows);
    const finance::EntryButtons buttons = finance::layOutEntryDialog(
        *this, form, [this] { Button1Click(); }, 340, 140);
    Button1 = buttons.save;
    Button2 = buttons.exit;
    finance::enterMovesOn({Edit1, Edit2, Button1});
}

void TF_Fy_Sr::Button1Click()
{
    // An empty refusal means that the name may be used; otherwise the text is shown and the focus
    // returns to the name.
    const QString refusal = finance::categoryNameRefusal(m_kindText, Edit1->text());
    if (!refusal.isEmpty()) {
        core::dialogs().inform(refusal, u"系统信息"_s);
        Edit1->setFocus();
        return;
    }
    // Outer spaces are cut from the name before it is sent, while the remark goes as typed.
    const QString name = Edit1->text().trimmed();
    // Capturing by reference works because callServer runs the call before it returns. On failure
    // it has shown the message itself, and the dialog stays open with the input kept.
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Money_FyZc_Mc(U_Public::Client_Database, U_Public::Result_Str, name, m_kindText,
                                               Edit2->text(), m_oldName, m_id);
        })) {
        accept();
    }
}
