/*
 * Edits one staff member in a dialog and sends it to the server. The constructor fills the branch
 * list and proposes a code; setChange or setQuickAdd may then adapt the dialog before it is shown.
 * Saving collects the controls through member(), checks them, packs them and calls the server,
 * after which the dialog either closes or empties itself for the next entry. Whether AdvEdit1 is
 * enabled doubles as the mark for adding or changing.
 */
#include "master_data/TF_Set_PersonnelAdd.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "kit/form_rows.h"
#include "kit/tool_buttons.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;
using master_data::StaffMember;

namespace {

const QString iniSection = u"F_Set_PersonnelAdd"_s;

} // namespace

TF_Set_PersonnelAdd::TF_Set_PersonnelAdd(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Set_PersonnelAdd"_s);
    setWindowTitle(u"添加员工"_s);

    auto edit = [this](const QString &name, int maxLength) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        e->setMaxLength(maxLength);
        return e;
    };
    AdvEdit1 = edit(u"AdvEdit1"_s, 50);
    AdvEdit2 = edit(u"AdvEdit2"_s, 50);
    AdvEdit3 = edit(u"AdvEdit3"_s, 50);
    AdvEdit4 = edit(u"AdvEdit4"_s, 250);
    AdvComboBox1 = new QComboBox(this);
    AdvComboBox1->setObjectName(u"AdvComboBox1"_s);
    CheckBox1 = new QCheckBox(u"是否禁用该员工"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    CheckBox3 = new QCheckBox(u"保存后继续添加"_s, this);
    CheckBox3->setObjectName(u"CheckBox3"_s);

    auto *rows = new kit::FormRows;
    rows->add(u"员工编号："_s, AdvEdit1);
    rows->add(u"员工姓名："_s, AdvEdit2);
    rows->add(u"所在部门："_s, AdvEdit3);
    m_branchLabel = rows->add(u"所属分店："_s, AdvComboBox1);
    rows->add(u"备    注："_s, AdvEdit4);
    rows->addWidget(CheckBox1, rows->rowCount(), 1);

    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"BitBtn1", u"保存(F5)", Qt::Key_F5, [this] { BitBtn1Click(); }},
                                    {u"BitBtn2", u"退出(Esc)", {}, [this] { reject(); }},
                                });
    BitBtn1 = tools.buttons[0];
    BitBtn2 = tools.buttons[1];
    // Push buttons in a QDialog are auto-default, so Enter in a text field would also click one of
    // them. Here Enter has to walk through the fields instead.
    for (QPushButton *b : tools.buttons) {
        b->setAutoDefault(false);
    }
    tools.layout->insertWidget(0, CheckBox3);

    // Enter leads from the code to the name, the section and the remark, and there it saves. The
    // branch list is not part of this chain.
    connect(AdvEdit1, &QLineEdit::returnPressed, AdvEdit2, qOverload<>(&QWidget::setFocus));
    connect(AdvEdit2, &QLineEdit::returnPressed, AdvEdit3, qOverload<>(&QWidget::setFocus));
    connect(AdvEdit3, &QLineEdit::returnPressed, AdvEdit4, qOverload<>(&QWidget::setFocus));
    connect(AdvEdit4, &QLineEdit::returnPressed, this, &TF_Set_PersonnelAdd::BitBtn1Click);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addStretch(1);
    layout->addLayout(tools.layout);
    resize(420, 260);

    // A missing entry counts as on. The setting is written only when the user clicks the box, so
    // hiding it in the other modes does not alter the stored choice.
    CheckBox3->setChecked(core::IniFile(u"SysSetup.ini"_s).readBool(iniSection, u"CheckBox3"_s, true));
    connect(CheckBox3, &QCheckBox::clicked, this, [](bool on) {
        core::IniFile(u"SysSetup.ini"_s).writeString(iniSection, u"CheckBox3"_s, on ? u"1"_s : u"0"_s);
    });

    ClientDataSet branches;
    if (!U_Public::Select_SQL(master_data::branchNamesSql(), branches)) {
        return; // no code is proposed; the save stops at the empty code
    }
    for (branches.First(); !branches.Eof(); branches.Next()) {
        AdvComboBox1->addItem(branches.fieldAt(0).asString());
    }
    // Adding the first item to an empty combo box selects it. Resetting to -1 leaves the branch
    // blank, so the user has to pick one and does not save the first by accident.
    AdvComboBox1->setCurrentIndex(-1);
    proposeCode();
}

// Puts the next code from the server into AdvEdit1. If the call fails, the field keeps what it
// held.
void TF_Set_PersonnelAdd::proposeCode()
{
    QString code;
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Get_AutoYgid(U_Public::Client_Database, U_Public::Result_Str, code);
        })) {
        AdvEdit1->setText(code);
    }
}

// Must run after the constructor, whose proposed code is replaced here by the member's own.
void TF_Set_PersonnelAdd::setChange(const StaffMember &member)
{
    AdvEdit1->setText(member.code);
    // This locks the code and also selects the mode: BitBtn1Click sends 1 for a disabled field and
    // 0 for an enabled one. Enabling it again would turn the change into an addition.
    AdvEdit1->setEnabled(false);
    AdvEdit2->setText(member.name);
    AdvEdit3->setText(member.section);
    AdvEdit4->setText(member.remark);
    CheckBox1->setChecked(member.stopped);
    // findText returns -1 for a branch that is not in the list, which leaves the choice blank.
    AdvComboBox1->setCurrentIndex(AdvComboBox1->findText(member.branch));
    CheckBox3->hide();
    Yg_mc = member.name;
    setWindowTitle(u"修改员工"_s);
}

// Hiding the branch list also changes the save: member() then returns an empty branch, and the
// check is told that no branch is on offer.
void TF_Set_PersonnelAdd::setQuickAdd(bool withBranch)
{
    CheckBox3->hide();
    AdvComboBox1->setVisible(withBranch);
    m_branchLabel->setVisible(withBranch);
}

// isVisibleTo asks whether the list would show if the dialog were shown. Openers call this after
// the dialog has closed, when isVisible would be false and the branch would be lost. Code and name
// are trimmed; section and remark are returned as typed.
StaffMember TF_Set_PersonnelAdd::member() const
{
    return {AdvEdit1->text().trimmed(), AdvEdit2->text().trimmed(),
            AdvEdit3->text(),           CheckBox1->isChecked(),
            AdvEdit4->text(),           AdvComboBox1->isVisibleTo(this) ? AdvComboBox1->currentText() : QString()};
}

void TF_Set_PersonnelAdd::BitBtn1Click()
{
    const StaffMember m = member();
    if (const auto why = master_data::staffRefusal(m, AdvComboBox1->isVisibleTo(this))) {
        core::dialogs().inform(why->text);
        (why->field == master_data::StaffField::Code   ? static_cast<QWidget *>(AdvEdit1)
         : why->field == master_data::StaffField::Name ? static_cast<QWidget *>(AdvEdit2)
                                                       : static_cast<QWidget *>(AdvComboBox1))
            ->setFocus();
        return;
    }
    const VariantValue packet = master_data::staffPacket(m);
    const qint32 zt = AdvEdit1->isEnabled() ? 0 : 1;
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_ygxx(U_Public::Client_Database, U_Public::Result_Str, packet, zt);
        })) {
        return;
    }
    // A hidden box counts as off even when its stored setting is on, so a change or a quick add
    // closes after one save. When going on, the branch is kept for the next person, while the
    // other fields are emptied and a new code is requested.
    if (CheckBox3->isVisibleTo(this) && CheckBox3->isChecked()) {
        proposeCode();
        AdvEdit2->clear();
        AdvEdit3->clear();
        AdvEdit4->clear();
        CheckBox1->setChecked(false);
        AdvEdit1->setFocus();
        return;
    }
    // The controls keep their contents, so the opener can still read member() after this.
    accept();
}
