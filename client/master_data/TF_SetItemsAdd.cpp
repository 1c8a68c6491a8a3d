/*
 * Edits one service item, either a new one or an existing one, and saves it through the server.
 * The dialog starts out in add mode with a code proposed by the server; calling setItem before it
 * is shown turns it into a change of that item. showItem and enteredItem translate between the
 * fields and a ServiceItem, and Button1Click checks, saves, and then closes or prepares the next
 * new item. Whether Edit1 is enabled is the shared mode flag.
 */
#include "master_data/TF_SetItemsAdd.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/query.h"
#include "base/server_call.h"
#include "kit/form_rows.h"
#include "kit/tool_buttons.h"
#include "master_data/TF_Items_Hyzk.h"
#include "shell/screen_openers.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;
using master_data::ItemUsage;
using master_data::ServiceItem;

namespace {

const QString iniSection = u"F_SetItemsAdd"_s;
const QString iniKey = u"CheckBox3"_s;

QLineEdit *edit(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QString amountText(Currency amount)
{
    return amount.toString(2);
}

// Text that Currency::parse refuses counts as zero, so a half-typed amount does not stop the save.
Currency amountOf(const QLineEdit *e)
{
    return Currency::parse(e->text().trimmed()).value_or(Currency());
}

} // namespace

TF_SetItemsAdd::TF_SetItemsAdd(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_SetItemsAdd"_s);
    setWindowTitle(u"添加服务项目"_s);

    Edit1 = edit(this, u"Edit1"_s);
    Edit2 = edit(this, u"Edit2"_s);
    Edit3 = edit(this, u"Edit3"_s);
    Edit3->setValidator(new QDoubleValidator(-1e9, 1e9, 2, Edit3));
    Edit4 = edit(this, u"Edit4"_s);
    Edit5 = edit(this, u"Edit5"_s);
    Edit5->setValidator(new QDoubleValidator(0, 1e9, 2, Edit5));
    Edit6 = edit(this, u"Edit6"_s);
    Edit6->setValidator(new QIntValidator(0, 100000, Edit6));
    Edit7 = edit(this, u"Edit7"_s);
    Edit7->setValidator(new QDoubleValidator(-1e9, 1e9, 2, Edit7));

    auto *rows = new kit::FormRows;
    rows->add(u"服务编码："_s, Edit1);
    rows->add(u"服务名称："_s, Edit2);
    rows->add(u"收费单价："_s, Edit3);
    rows->add(u"备    注："_s, Edit4);
    QLabel *hoursLabel = rows->add(u"标准工时："_s, Edit6);
    QLabel *commissionLabel = rows->add(u"提成金额："_s, Edit7);
    // Hours and commission are hidden but not dropped: showItem fills them and enteredItem reads
    // them back. An item stored with 3 hours keeps them when only its name is changed.
    for (QWidget *hidden : {static_cast<QWidget *>(hoursLabel), static_cast<QWidget *>(Edit6),
                            static_cast<QWidget *>(commissionLabel), static_cast<QWidget *>(Edit7)}) {
        hidden->hide();
    }

    auto *points = new QHBoxLayout;
    points->addWidget(new QLabel(u"该项目消费"_s, this));
    Edit5->setMaximumWidth(80);
    points->addWidget(Edit5);
    points->addWidget(new QLabel(u"元积一分，0元为不积分。"_s, this));
    points->addStretch();
    auto *pointsNote = new QLabel(u"注：此积分只在按商品类型积分的积分方案中有效。"_s, this);

    RadioButton1 = new QRadioButton(u"通用"_s, this);
    RadioButton1->setObjectName(u"RadioButton1"_s);
    RadioButton2 = new QRadioButton(u"只有维修可用消费"_s, this);
    RadioButton2->setObjectName(u"RadioButton2"_s);
    RadioButton3 = new QRadioButton(u"只有美容可以消费"_s, this);
    RadioButton3->setObjectName(u"RadioButton3"_s);
    RadioButton1->setChecked(true);
    auto *usage = new QHBoxLayout;
    usage->addWidget(RadioButton1);
    usage->addWidget(RadioButton2);
    usage->addWidget(RadioButton3);
    usage->addStretch();

    CheckBox3 = new QCheckBox(u"保存后继续添加"_s, this);
    CheckBox3->setObjectName(u"CheckBox3"_s);
    // Ticked when the INI has no entry yet. The choice is written on clicked, which setChecked
    // does not emit, so loading it here writes nothing back.
    CheckBox3->setChecked(core::IniFile(u"SysSetup.ini"_s).readBool(iniSection, iniKey, true));
    connect(CheckBox3, &QCheckBox::clicked, this, [this](bool on) {
        core::IniFile(u"SysSetup.ini"_s).writeString(iniSection, iniKey, on ? u"1"_s : u"0"_s);
    });
    Label9 = new QLabel(u"<a href=\"#\">按会员类型设置折扣</a>"_s, this);
    Label9->setObjectName(u"Label9"_s);
    Label9->hide();
    connect(Label9, &QLabel::linkActivated, this, &TF_SetItemsAdd::Label9Click);

    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button1", u"保存(F5)", Qt::Key_F5, [this] { Button1Click(); }},
                                    {u"Button2", u"退出(Esc)", {}, [this] { reject(); }},
                                });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    // In a QDialog, Enter presses an auto-default button. With that left on, Enter in a field
    // would save at once instead of moving to the next field as connected below.
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);

    // Enter moves on; from the remark to the save button.
    connect(Edit1, &QLineEdit::returnPressed, Edit2, qOverload<>(&QWidget::setFocus));
    connect(Edit2, &QLineEdit::returnPressed, Edit3, qOverload<>(&QWidget::setFocus));
    // Edit3 has a validator, and QLineEdit emits returnPressed only for acceptable input, so Enter
    // does not leave an unfinished price.
    connect(Edit3, &QLineEdit::returnPressed, Edit4, qOverload<>(&QWidget::setFocus));
    connect(Edit4, &QLineEdit::returnPressed, Button1, qOverload<>(&QWidget::setFocus));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CheckBox3);
    bottom->addWidget(Label9);
    bottom->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addLayout(points);
    layout->addWidget(pointsNote);
    layout->addLayout(usage);
    layout->addLayout(bottom);
    layout->addLayout(tools.layout);
    resize(460, 320);

    // The order matters: showItem also overwrites Edit1, so it would wipe the proposed code if it
    // ran second.
    showItem(ServiceItem{});
    takeNewCode();
}

// setItem disables Edit1, and that alone marks a change. Enabling or disabling the field for
// another reason would switch Button1Click between Add and Change.
bool TF_SetItemsAdd::adding() const
{
    return Edit1->isEnabled();
}

// Fetches a proposed code without making a failure the operator's concern: on a result other than
// 0, Edit1 keeps its text and a code can be typed by hand.
void TF_SetItemsAdd::takeNewCode()
{
    QString code;
    if (core::callQuietly([&](TServerMethods1Client &server) {
            return server.Get_AutoXmid(U_Public::Client_Database, U_Public::Result_Str, code);
        }) == 0) {
        Edit1->setText(code);
    }
}

void TF_SetItemsAdd::showItem(const ServiceItem &item)
{
    Edit1->setText(item.code);
    Edit2->setText(item.name);
    Edit3->setText(amountText(item.price));
    Edit4->setText(item.remark);
    Edit5->setText(amountText(item.pointsBase));
    Edit6->setText(QString::number(item.hours));
    Edit7->setText(amountText(item.commission));
    // Qt does not let the ticked button of an exclusive group be unticked directly. For a
    // RepairOnly item the first call changes nothing, and the second ticks RadioButton2, which
    // clears RadioButton1. A usage that matches none of the three leaves the earlier choice
    // standing.
    RadioButton1->setChecked(item.usage == ItemUsage::Common);
    RadioButton2->setChecked(item.usage == ItemUsage::RepairOnly);
    RadioButton3->setChecked(item.usage == ItemUsage::CarCareOnly);
}

// Must run after construction, as it replaces the empty item and the proposed code put there. The
// discount link appears only now, because it needs the code of an existing item.
void TF_SetItemsAdd::setItem(const ServiceItem &item)
{
    setWindowTitle(u"修改服务项目"_s);
    showItem(item);
    Edit1->setEnabled(false);
    CheckBox3->hide();
    Label9->show();
}

ServiceItem TF_SetItemsAdd::enteredItem() const
{
    ServiceItem item;
    item.code = Edit1->text().trimmed();
    item.name = Edit2->text().trimmed();
    item.price = amountOf(Edit3);
    item.remark = Edit4->text();
    item.pointsBase = amountOf(Edit5);
    item.hours = Edit6->text().trimmed().toInt();
    item.commission = amountOf(Edit7);
    item.usage = RadioButton2->isChecked()   ? ItemUsage::RepairOnly
                 : RadioButton3->isChecked() ? ItemUsage::CarCareOnly
                                             : ItemUsage::Common;
    return item;
}

void TF_SetItemsAdd::Button1Click()
{
    const ServiceItem item = enteredItem();
    if (const QString why = master_data::itemRefusal(item); !why.isEmpty()) {
        core::dialogs().inform(why);
        (item.code.isEmpty() ? Edit1 : Edit2)->setFocus();
        return;
    }
    // A repeated name is a question, not a refusal. When changing, the item's own code goes into
    // the query too, so that its stored name need not count as a duplicate.
    const std::unique_ptr<ClientDataSet> same =
        query::firstRow(master_data::sameNameCountSql(item.name, adding() ? QString() : item.code));
    if (same && same->fieldAt(0).asInteger() > 0 &&
        !core::dialogs().ask(u"服务名称重复，是否继续保存?"_s, u"系统提示"_s)) {
        return;
    }
    const master_data::ItemSave save = adding() ? master_data::ItemSave::Add : master_data::ItemSave::Change;
    if (!core::callServer(core::prefix::hint, [&](TServerMethods1Client &server) {
            return server.Update_Wxxm(U_Public::Client_Database, U_Public::Result_Str, master_data::itemPacket(item),
                                      int(save));
        })) {
        return;
    }
    // The dialog stays open only when adding with the box visible and ticked. Otherwise accept()
    // closes it with the fields untouched, so TF_SetItems::AddClick can still read the saved code
    // from enteredItem.
    if (!adding() || CheckBox3->isHidden() || !CheckBox3->isChecked()) {
        accept();
        return;
    }
    // The next item: points and usage stay as they were.
    Edit2->clear();
    Edit4->clear();
    // The hidden fields are reset as well, or the next item would silently inherit the hours and
    // commission of the one just saved.
    Edit6->setText(u"1"_s);
    Edit7->setText(amountText(Currency()));
    Edit3->setText(amountText(Currency()));
    takeNewCode();
    Edit1->setFocus();
}

void TF_SetItemsAdd::Label9Click()
{
    // Edit1 is locked whenever the link is visible, so this is the code of the item being changed
    // and not something just typed.
    const QString code = Edit1->text().trimmed();
    screens::openModal(u"TF_Items_Hyzk"_s, 0, 0, [code](QDialog &d) { static_cast<TF_Items_Hyzk &>(d).setR_ID(code); });
}
