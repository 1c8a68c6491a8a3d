/*
 * Edits the IC card settings, which are kept both on this workstation and on the server. The
 * constructor fills the fields from the workstation's copy. Saving checks the password against the
 * chosen card kind, sends four settings in one server call and only then writes the workstation's
 * copy, so a failed call leaves that copy unchanged. The screen stays open after a save, which
 * suits its docked use as well.
 */
#include "members/TF_ic.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/ic_workstation.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "kit/tool_buttons.h"
#include "routines/DES.h"
#include "routines/ic_settings.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <master_data/member_parameters.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString cardKey()
{
    return core::scrambleKeys().cardKey;
}

} // namespace

TF_ic::TF_ic(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_ic"_s);
    setWindowTitle(u"会员IC卡设置"_s);
    CheckBox23 = new QCheckBox(u"启用IC卡"_s, this);
    CheckBox23->setObjectName(u"CheckBox23"_s);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(u"ComboBox1"_s);
    // The position in the list is the stored value: it is cast to master_data::IcCard and saved as
    // IC_LX. Reordering the entries would change the meaning of settings already saved.
    ComboBox1->addItems({u"4442卡"_s, u"M1卡"_s});
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(u"ComboBox2"_s);
    // Here too the index is what gets saved, as IC_DK: COM1 is 0 and USB is 3.
    ComboBox2->addItems({u"COM1"_s, u"COM2"_s, u"COM3"_s, u"USB"_s});
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setEchoMode(QLineEdit::Password);
    auto *Label14 =
        new QLabel(u"4442读卡器的型号是：明华RD-EB；M1读卡器的型号是RF-EYE-U010。读卡快捷键为：F12"_s, this);
    Label14->setObjectName(u"Label14"_s);
    Label14->setWordWrap(true);
    Label16 = new QLabel(this);
    Label16->setObjectName(u"Label16"_s);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { showCardHint(); });

    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"Button1", u"保存", {}, [this] { Button1Click(); }},
                                                           {u"Button2", u"退出", Qt::Key_Escape, [this] { reject(); }},
                                                       });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    auto *grid = new QGridLayout;
    grid->addWidget(CheckBox23, 0, 0, 1, 2);
    grid->addWidget(new QLabel(u"选择IC卡类型："_s, this), 1, 0);
    grid->addWidget(ComboBox1, 1, 1);
    grid->addWidget(new QLabel(u"读卡器端口："_s, this), 2, 0);
    grid->addWidget(ComboBox2, 2, 1);
    grid->addWidget(new QLabel(u"IC卡密码："_s, this), 3, 0);
    grid->addWidget(Edit1, 3, 1);
    grid->addWidget(Label16, 4, 0, 1, 2);
    grid->addWidget(Label14, 5, 0, 1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(tools.layout);

    const core::IcWorkstation ic = core::readIcWorkstation();
    CheckBox23->setChecked(ic.reader);
    // A stored value outside the list is moved to the nearest entry. With the four ports below, 7
    // selects USB and -1 selects COM1.
    ComboBox1->setCurrentIndex(std::clamp(ic.card, 0, ComboBox1->count() - 1));
    ComboBox2->setCurrentIndex(std::clamp(ic.port, 0, ComboBox2->count() - 1));
    if (!ic.password.isEmpty()) {
        Edit1->setText(ic.password);
    }
    // Needed besides the signal: if the stored card kind is index 0, the index does not change,
    // currentIndexChanged is not emitted and the hint would stay blank.
    showCardHint();
}

void TF_ic::dockInto(QWidget *page)
{
    // Passing Qt::Widget drops the dialog's window flags, so it becomes a plain child of the page.
    // setParent also hides the widget, hence the show() at the end. The page must not have a
    // layout yet, as a widget accepts only one.
    setParent(page, Qt::Widget);
    Button2->hide();
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(this);
    show();
}

void TF_ic::showCardHint()
{
    if (ComboBox1->currentIndex() == int(master_data::IcCard::ContactlessM1)) {
        Label16->setText(u"原始密码为：FFFFFFFFFFFF，长度必须是12位。"_s);
    } else {
        Label16->setText(u"原始密码为：FFFFFF，长度必须是6位。"_s);
    }
}

void TF_ic::Button1Click()
{
    master_data::MemberParameters p;
    p.icReader = CheckBox23->isChecked();
    p.icCard = master_data::IcCard(ComboBox1->currentIndex());
    p.icPort = ComboBox2->currentIndex();
    p.icPassword = Edit1->text().trimmed();
    // The check runs on the trimmed password before anything is encrypted or sent, so a refusal
    // changes neither copy.
    if (const QString why = master_data::icPasswordRefusal(p); !why.isEmpty()) {
        core::dialogs().inform(why);
        Edit1->setFocus();
        return;
    }
    const QString scrambled = p.icPassword.isEmpty() ? QString() : DES::EncrypStr(p.icPassword, cardKey());
    DataPacket packet = master_data::settingsPacket();
    master_data::addSetting(packet, u"Sys_Setup"_s, u"IC"_s, p.icReader ? u"1"_s : u"0"_s);
    master_data::addSetting(packet, u"Sys_Setup"_s, u"IC_LX"_s, QString::number(int(p.icCard)));
    master_data::addSetting(packet, u"Sys_Setup"_s, u"IC_DK"_s, QString::number(p.icPort));
    master_data::addSetting(packet, u"Sys_Setup"_s, u"IC_MM"_s, scrambled);
    {
        // The wait cursor lasts for this block only and is gone before the completion message
        // appears.
        const core::WaitCursor wait;
        if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
                return server.Update_Settings(U_Public::Client_Database, U_Public::Result_Str, u"TF_ic"_s, packet);
            })) {
            return;
        }
    }
    // This takes the password as entered and trimmed, not the scrambled text that went into the
    // packet.
    core::writeIcWorkstation({p.icReader, int(p.icCard), p.icPort, p.icPassword});
    core::dialogs().inform(u"保存完成！"_s);
}
