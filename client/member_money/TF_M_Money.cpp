/*
 * Takes a payment onto a member's card, or pays one back when built with the refund flag. The
 * opener fills the member through showMember; the two amount fields feed the read-only sum by way
 * of follow, and in a top-up leaving the received field looks up the bonus. Button1Click passes
 * the received amount to the charge window and sends its split and the commission rows in one
 * server call. Printing, messaging and accept() run only after that call has succeeded, and the
 * opener can then read credited().
 */
#include "member_money/TF_M_Money.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/query.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "kit/form_rows.h"
#include "kit/line_dialog_parts.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "member_money/TF_sf.h"
#include "member_money/commission_panel.h"
#include "member_money/stored_value_packets.h"
#include "printing/U_Print_member.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>
#include <client_dataset.h>
#include <master_data/master_data_entries.h>
#include <messaging/messaging_entries.h>

using namespace Qt::Literals::StringLiterals;
using member_money::amountOf;
using member_money::amountText;

namespace {

// Text that amountOf cannot read counts as zero, so the sum can be worked out again at every
// change without an error path.
Currency valueOf(const QLineEdit *field)
{
    return amountOf(field->text()).value_or(Currency());
}

// The red look marks the two inputs of a top-up; a refund passes false for them, and the sum field
// is plain in both.
QLineEdit *amountEdit(QWidget *parent, const QString &name, bool red)
{
    auto *e = new QLineEdit(u"0.00"_s, parent);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    if (red) {
        e->setStyleSheet(u"color: red; font-weight: bold;"_s);
    }
    return e;
}

constexpr int commissionPanelTop = 41; // below the member group's title

} // namespace

// Both variants share one layout; the flag picks the captions, the input checks and the settings
// section, so top-up and refund each remember their own account and print choice. The stored
// values are applied before the handlers that write them are connected, so merely opening the
// dialog changes no setting.
TF_M_Money_Base::TF_M_Money_Base(bool refund, QWidget *parent)
    : QDialog(parent), m_refund(refund), m_section(refund ? u"F_M_Money_TF"_s : u"F_M_Money"_s)
{
    setObjectName(refund ? u"F_M_Money_TF"_s : u"F_M_Money"_s);
    setWindowTitle(refund ? u"会员储值退费"_s : u"会员交费"_s);
    auto *member = new QGroupBox(u"会员信息"_s, this);
    Label2 = kit::emphasisedValueLabel(member, u"Label2"_s);
    Label4 = kit::emphasisedValueLabel(member, u"Label4"_s);
    Label6 = kit::emphasisedValueLabel(member, u"Label6"_s);
    Label8 = kit::emphasisedValueLabel(member, u"Label8"_s);
    auto *memberRows = new kit::FormRows;
    memberRows->add(u"会员编号："_s, Label2);
    memberRows->add(u"会员姓名："_s, Label4);
    memberRows->add(u"会员类型："_s, Label6);
    memberRows->add(u"卡内金额："_s, Label8);
    member->setLayout(memberRows);

    auto *payment = new QGroupBox(refund ? u"退费情况"_s : u"交费情况"_s, this);
    AdvEdit2 = amountEdit(payment, u"AdvEdit2"_s, !refund);
    AdvEdit1 = amountEdit(payment, u"AdvEdit1"_s, !refund);
    AdvEdit3 = amountEdit(payment, u"AdvEdit3"_s, false);
    AdvEdit3->setReadOnly(true);
    // A refund checks typing with a validator: up to 12 digits and at most two decimals, so 150.25
    // fits and 150.255 does not. The pattern also matches an empty field, which Button1Click turns
    // into 0.
    if (refund) {
        for (QLineEdit *e : {AdvEdit2, AdvEdit1}) {
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,12}(\\.\\d{0,2})?"_s), e));
        }
    } else {
        // For a top-up the event filter does two jobs: it refuses keys that do not fit an amount,
        // and it reacts to the loss of focus, which the bonus lookup depends on. A refund does not
        // install it.
        for (QLineEdit *e : {AdvEdit2, AdvEdit1}) {
            e->installEventFilter(this);
        }
    }
    AdvComboBox1 = new QComboBox(payment);
    AdvComboBox1->setObjectName(u"AdvComboBox1"_s);
    SpeedButton1 = new QPushButton(u"…"_s, payment);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    SpeedButton1->setToolTip(u"添加付款方式"_s);
    SpeedButton1->setFixedWidth(28);
    SpeedButton1->setAutoDefault(false);
    auto *account = new QWidget(payment);
    auto *accountRow = new QHBoxLayout(account);
    accountRow->setContentsMargins(0, 0, 0, 0);
    accountRow->addWidget(AdvComboBox1, 1);
    accountRow->addWidget(SpeedButton1);
    AdvEdit4 = new QLineEdit(payment);
    AdvEdit4->setObjectName(u"AdvEdit4"_s);
    auto *paymentRows = new kit::FormRows;
    paymentRows->add(refund ? u"实退金额："_s : u"实收金额："_s, AdvEdit2);
    paymentRows->add(refund ? u"优惠金额："_s : u"赠送金额："_s, AdvEdit1);
    paymentRows->add(refund ? u"卡内扣除："_s : u"实际存入："_s, AdvEdit3);
    paymentRows->add(refund ? u"退款账户："_s : u"收款账户："_s, account);
    paymentRows->add(refund ? u"退款备注："_s : u"交费备注："_s, AdvEdit4);
    payment->setLayout(paymentRows);

    QHash<QString, bool> onAccount;
    U_Public::Load_Settlement(AdvComboBox1, onAccount, 1);
    core::IniFile settings(u"SysSetup.ini"_s);
    // findText gives -1 for a remembered account that is no longer in the list. The first entry is
    // taken then; an empty list stays without a selection, which Button1Click refuses.
    const int at = AdvComboBox1->findText(settings.readString(m_section, u"AdvComboBox1"_s));
    AdvComboBox1->setCurrentIndex(at >= 0 ? at : (AdvComboBox1->count() > 0 ? 0 : -1));
    // The choice is stored as soon as it changes, so it is remembered even when the dialog is
    // cancelled.
    connect(AdvComboBox1, &QComboBox::currentTextChanged, this, [this](const QString &name) {
        core::IniFile(u"SysSetup.ini"_s).writeString(m_section, u"AdvComboBox1"_s, name);
    });
    connect(SpeedButton1, &QPushButton::clicked, this, &TF_M_Money_Base::addPaymentMethod);
    // textChanged also fires for setText, so the sum follows a bonus filled in by proposeBonus
    // just as it follows typing.
    for (QLineEdit *e : {AdvEdit2, AdvEdit1}) {
        connect(e, &QLineEdit::textChanged, this, &TF_M_Money_Base::follow);
    }
    // Enter leads a top-up from amount to bonus to account. Moving the focus off the received
    // field is also what starts the bonus lookup in eventFilter.
    if (!refund) {
        connect(AdvEdit2, &QLineEdit::returnPressed, AdvEdit1, [this] { AdvEdit1->setFocus(); });
        connect(AdvEdit1, &QLineEdit::returnPressed, AdvComboBox1, [this] { AdvComboBox1->setFocus(); });
    }
    connect(AdvEdit4, &QLineEdit::returnPressed, this, [this] { Button1->setFocus(); });

    CheckBox1 = new QCheckBox(u"保存后打印小票"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    CheckBox1->setChecked(settings.readBool(m_section, u"CheckBox1"_s, false));
    connect(CheckBox1, &QCheckBox::clicked, this, [this](bool on) {
        core::IniFile(u"SysSetup.ini"_s).writeString(m_section, u"CheckBox1"_s, on ? u"1"_s : u"0"_s);
    });

    Panel1 = new member_money::CommissionPanel(this);
    AdvEdit5 = Panel1->AdvEdit5;
    DBGridEh1 = Panel1->DBGridEh1;

    // The buttons come back in the order of this list, so the indexes below must change with it.
    const kit::ToolRow tools = kit::toolButtons(
        *this, {
                   {u"Button3", u"员工提成设置", {}, [this] { Panel1->showOver(*this, commissionPanelTop); }},
                   {u"Button1", u"确定(F5)", Qt::Key_F5, [this] { Button1Click(); }},
                   {u"Button2", u"退出(Esc)", Qt::Key_Escape, [this] { reject(); }},
               });
    Button3 = tools.buttons[0];
    Button1 = tools.buttons[1];
    Button2 = tools.buttons[2];
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CheckBox1);
    bottom->addLayout(tools.layout, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(member);
    layout->addWidget(payment);
    layout->addStretch();
    layout->addLayout(bottom);
    resize(460, 440);
}

// Label2 is also where the card number is kept: Button1Click reads it back for the packet, the
// receipt and the message, so this must run before a save and the label must hold the bare number.
// The phone has no label and waits in lxdh for the receipt.
void TF_M_Money_Base::showMember(const QString &card, const QString &name, const QString &type, const QString &balance,
                                 const QString &phone)
{
    Label2->setText(card);
    Label4->setText(name);
    Label6->setText(type);
    Label8->setText(balance);
    lxdh = phone;
}

// Reads the displayed sum, so the result is positive for a refund too; the minus sign exists only
// in the packet.
Currency TF_M_Money_Base::credited() const
{
    return valueOf(AdvEdit3);
}

// 100 received with a bonus of 20 gives 120 onto the card; in a refund, 100 paid out with 20 in
// AdvEdit1 takes 120 off it.
void TF_M_Money_Base::follow()
{
    AdvEdit3->setText(amountText(valueOf(AdvEdit2) + valueOf(AdvEdit1)));
}

bool TF_M_Money_Base::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QLineEdit *>(watched);
    if (field && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString typed = key->text();
        // Only a single printable character is checked. Backspace, Enter and the arrow keys arrive
        // with a control character or no text, so they still reach the field. Returning true
        // swallows a refused key.
        if (typed.size() == 1 && typed[0].isPrint() &&
            !member_money::amountKeyAccepted(field->text(), field->cursorPosition(), field->hasSelectedText(),
                                             typed[0])) {
            return true;
        }
    }
    // A blank field becomes 0 before the lookup runs, so the bonus is asked for a readable amount.
    if (field && event->type() == QEvent::FocusOut) {
        if (field->text().trimmed().isEmpty()) {
            field->setText(u"0"_s);
        }
        if (field == AdvEdit2) {
            proposeBonus();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// No result, an empty column or an unreadable value all propose zero. The proposal replaces
// whatever AdvEdit1 holds, including a bonus typed by hand, each time the received field loses the
// focus.
void TF_M_Money_Base::proposeBonus()
{
    const std::optional<QStringList> bonus = query::firstColumn(member_money::bonusQuery(valueOf(AdvEdit2)));
    const Currency proposed = bonus && !bonus->isEmpty() ? amountOf(bonus->first()).value_or(Currency()) : Currency();
    AdvEdit1->setText(amountText(proposed));
}

// The new method is selected at once, which through currentTextChanged also makes it the
// remembered account.
void TF_M_Money_Base::addPaymentMethod()
{
    if (const std::optional<master_data::PaymentMethod> added = master_data::addPaymentMethod()) {
        AdvComboBox1->addItem(added->name);
        AdvComboBox1->setCurrentText(added->name);
    }
}

void TF_M_Money_Base::Button1Click()
{
    if (AdvComboBox1->currentText().isEmpty()) {
        core::dialogs().inform(u"请先选择收款账户！"_s, u"系统信息"_s);
        AdvComboBox1->setFocus();
        return;
    }
    // F5 can arrive while a field still has the focus, before its focus-out step has run, so
    // blanks are filled here as well.
    for (QLineEdit *e : {AdvEdit1, AdvEdit2}) {
        if (e->text().trimmed().isEmpty()) {
            e->setText(u"0"_s);
        }
    }
    const Currency received = valueOf(AdvEdit2);
    const Currency bonus = valueOf(AdvEdit1);
    member_money::SplitCharge paid;
    // With nothing received there is nothing to split, so a payment of bonus only goes straight to
    // the save and paid keeps its default parts.
    if (!received.isZero()) {
        TF_sf window(this);
        window.setRequest({received, received, {}, {}, false});
        if (core::dialogs().exec(window) != QDialog::Accepted) {
            return;
        }
        paid = window.charge();
    }
    // A refund of 80 with 5 in AdvEdit1 is sent as -80 and -5. The locals and paid stay unsigned,
    // because the receipt below prints from them.
    const int sign = m_refund ? -1 : 1;
    member_money::StoredValuePayment p;
    p.card = Label2->text();
    p.received = received * sign;
    p.bonus = bonus * sign;
    p.remark = AdvEdit4->text();
    p.account = AdvComboBox1->currentText();
    p.cash = paid.cashKept() * sign;
    p.voucher = paid.voucher * sign;
    p.creditCard = paid.creditCard * sign;
    p.weChat = paid.weChat * sign;
    p.alipay = paid.alipay * sign;
    const VariantValue packet =
        member_money::storedValuePacket(p, U_Public::U_Name, U_Public::Chain_ID, U_Public::Chain_Name);
    const VariantValue staff = member_money::commissionPacket(Panel1->rows());
    QString number;
    {
        // The inner block limits the wait cursor to the server call. On failure the dialog stays
        // open with its entries, and nothing is printed or sent.
        const core::WaitCursor wait;
        const bool saved = core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.hyxx_hycz(U_Public::Client_Database, U_Public::Result_Str, number, packet, staff);
        });
        if (!saved) {
            return;
        }
    }
    if (CheckBox1->isChecked()) {
        U_Record::THycz receipt;
        receipt.hykh = Label2->text();
        receipt.hymx = Label4->text();
        receipt.hylx = Label6->text();
        receipt.lxdh = lxdh;
        receipt.czrq = QDateTime::currentDateTime().toString(u"yyyy-MM-dd hh:mm:ss"_s);
        // 100 received with a bonus of 20 prints 100 as czje and 120 as sjcr.
        receipt.czje = received;
        receipt.sjcr = received + bonus;
        receipt.xj = paid.cashKept();
        receipt.xyk = paid.creditCard;
        receipt.djq = paid.voucher;
        receipt.wx = paid.weChat;
        receipt.zfb = paid.alipay;
        receipt.bz = AdvEdit4->text();
        receipt.u_name = U_Public::U_Name;
        if (m_refund) {
            U_Print::Print_hyjf_Czk_TF(receipt);
        } else {
            U_Print::Print_hyjf_Czk(receipt);
        }
    }
    if (!m_refund) {
        messaging::sendTopUpMessage(Label2->text(), received, bonus);
    }
    accept();
}
