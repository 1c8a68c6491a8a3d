/*
 * Edits one prospect, new or existing. Without showProspect the Tag stays 0 and the save is for a
 * new one; with it the fields are filled and Tag carries the id. Saving checks the name, packs the
 * fields into a packet and sends it together with the id. The dialog is accepted only after the
 * server call succeeds, which tells the calling list to search again.
 */
#include "members/TF_Member_Temp_Add.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "kit/enter_key.h"
#include "kit/form_rows.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString noAdviser = u"无"_s;

QLineEdit *field(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMinimumWidth(260);
    return e;
}

} // namespace

TF_Member_Temp_Add::TF_Member_Temp_Add(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Member_Temp_Add"_s);
    setWindowTitle(u"意向会员添加"_s);
    AdvEdit1 = field(this, u"AdvEdit1"_s);
    AdvEdit2 = field(this, u"AdvEdit2"_s);
    AdvEdit3 = field(this, u"AdvEdit3"_s);
    AdvComboBox4 = new QComboBox(this);
    AdvComboBox4->setObjectName(u"AdvComboBox4"_s);
    U_Public::Load_Ygxx(AdvComboBox4, 0, false);
    // Inserted after the staff are loaded so that it lands at index 0, ahead of their names, and
    // is the preset for a new prospect.
    AdvComboBox4->insertItem(0, noAdviser);
    AdvComboBox4->setCurrentIndex(0);
    AdvEdit4 = field(this, u"AdvEdit4"_s);
    kit::onEnter(AdvComboBox4, [this] { AdvEdit4->setFocus(); }); // the adviser list moves on to the remark

    auto *rows = new kit::FormRows;
    rows->add(u"会员姓名："_s, AdvEdit1);
    rows->add(u"联系电话："_s, AdvEdit2);
    rows->add(u"联系地址："_s, AdvEdit3);
    rows->add(u"跟踪顾问："_s, AdvComboBox4);
    rows->add(u"备注信息："_s, AdvEdit4);
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button1", u"保存(F5)", Qt::Key_F5, [this] { Button1Click(); }},
                                    {u"Button2", u"退出(Esc)", Qt::Key_Escape, [this] { reject(); }},
                                });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addLayout(tools.layout);
}

void TF_Member_Temp_Add::showProspect(qint32 id, const members::Prospect &p)
{
    Tag = id;
    AdvEdit1->setText(p.name);
    AdvEdit2->setText(p.tel);
    AdvEdit3->setText(p.address);
    // findText gives -1 for a name that is not in the list. That clears the selection instead of
    // falling back to the first entry.
    AdvComboBox4->setCurrentIndex(AdvComboBox4->findText(p.adviser));
    AdvEdit4->setText(p.remark);
}

members::Prospect TF_Member_Temp_Add::entered() const
{
    return {AdvEdit1->text(), AdvEdit2->text(), AdvEdit3->text(), AdvComboBox4->currentText(), AdvEdit4->text()};
}

void TF_Member_Temp_Add::Button1Click()
{
    // Trimming serves this test only: a name of blanks is refused, while entered() passes on the
    // text as typed.
    if (AdvEdit1->text().trimmed().isEmpty()) {
        core::dialogs().inform(u"会员姓名不能为空！"_s, u"错误"_s);
        AdvEdit1->setFocus();
        return;
    }
    const DataPacket packet = members::prospectPacket(entered());
    // The call works on a copy. Tag takes the value over only on success, so a failed save leaves
    // the dialog as it was and can be repeated.
    int id = Tag;
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Save_Member_Temp(U_Public::Client_Database, U_Public::Result_Str, packet, id);
        })) {
        Tag = id;
        accept();
    }
}
