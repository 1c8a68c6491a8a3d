/*
 * Lets the operator put a bill wholly on credit or pay part of it now. setBill supplies the bill
 * and the card balance, against which the window shows the remaining credit and checks a part
 * payment on saving. After the dialog is accepted, the caller reads the decision through charge().
 */
#include "member_money/TF_gz.h"

#include "base/dialogs.h"
#include "kit/form_rows.h"
#include "kit/tool_buttons.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using member_money::amountOf;
using member_money::amountText;

namespace {

// The parent decides the grouping: Qt makes radio buttons of one parent exclude each other, so
// whole/partial under the dialog and the payment ways under GroupBox1 are two independent choices.
QRadioButton *radio(QWidget *parent, const QString &name, const QString &caption)
{
    auto *r = new QRadioButton(caption, parent);
    r->setObjectName(name);
    return r;
}

} // namespace

TF_gz::TF_gz(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_gz"_s);
    setWindowTitle(u"会员挂账"_s);
    RadioButton1 = radio(this, u"RadioButton1"_s, u"全部挂账"_s);
    RadioButton2 = radio(this, u"RadioButton2"_s, u"部分挂账"_s);
    RadioButton1->setChecked(true);
    GroupBox1 = new QGroupBox(u"挂账金额"_s, this);
    AdvEdit10 = new QLineEdit(u"0.00"_s, GroupBox1);
    AdvEdit10->setObjectName(u"AdvEdit10"_s);
    AdvEdit10->setAlignment(Qt::AlignRight);
    // Limits only the form of the text, and a leading minus is allowed; the amount itself is
    // judged by creditRefusal on saving.
    AdvEdit10->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"-?\\d{0,12}(\\.\\d{0,2})?"_s), AdvEdit10));
    AdvEdit1 = new QLineEdit(u"0.00"_s, GroupBox1);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit1->setAlignment(Qt::AlignRight);
    AdvEdit1->setReadOnly(true);
    RadioButton3 = radio(GroupBox1, u"RadioButton3"_s, u"现金"_s);
    RadioButton4 = radio(GroupBox1, u"RadioButton4"_s, u"储值卡"_s);
    RadioButton5 = radio(GroupBox1, u"RadioButton5"_s, u"信用卡"_s);
    RadioButton6 = radio(GroupBox1, u"RadioButton6"_s, u"代金券"_s);
    RadioButton3->setChecked(true);
    auto *ways = new QHBoxLayout;
    for (QRadioButton *r : {RadioButton3, RadioButton4, RadioButton5, RadioButton6}) {
        ways->addWidget(r);
    }
    auto *rows = new kit::FormRows;
    rows->add(u"付款金额："_s, AdvEdit10);
    rows->add(u"挂账金额："_s, AdvEdit1);
    auto *groupLayout = new QVBoxLayout(GroupBox1);
    groupLayout->addLayout(rows);
    groupLayout->addLayout(ways);
    // Matches the preselected whole-credit choice. The clicked signal does not fire on setChecked,
    // so this first state must be set by hand.
    GroupBox1->setEnabled(false);
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { GroupBox1->setEnabled(false); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] {
        GroupBox1->setEnabled(true);
        AdvEdit10->setFocus();
    });
    // Credit is the bill less the payment: 100 with 30 typed shows 70. Empty or unreadable text
    // counts as zero and shows 100.
    connect(AdvEdit10, &QLineEdit::textChanged, this,
            [this] { AdvEdit1->setText(amountText(xfje - amountOf(AdvEdit10->text()).value_or(Currency()))); });
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button1", u"保存(F5)", Qt::Key_F5, [this] { Button1Click(); }},
                                    {u"Button2", u"取消(Esc)", Qt::Key_Escape, [this] { reject(); }},
                                });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    auto *choice = new QHBoxLayout;
    choice->addWidget(RadioButton1);
    choice->addWidget(RadioButton2);
    choice->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choice);
    layout->addWidget(GroupBox1);
    layout->addLayout(tools.layout);
    resize(380, 220);
}

// Call it before a payment is typed: the full bill is shown as credit without subtracting
// AdvEdit10.
void TF_gz::setBill(Currency consumption, Currency cardBalance)
{
    xfje = consumption;
    czkje = cardBalance;
    AdvEdit1->setText(amountText(consumption));
}

// Payment and way are filled in even for whole credit, so test `whole` first: 30 typed before
// switching back to whole is still returned as payment. Cash is the result when none of the other
// ways is checked.
member_money::CreditCharge TF_gz::charge() const
{
    member_money::CreditCharge c;
    c.whole = RadioButton1->isChecked();
    c.payment = amountOf(AdvEdit10->text()).value_or(Currency());
    c.way = RadioButton4->isChecked()   ? member_money::CreditCharge::Way::Card
            : RadioButton5->isChecked() ? member_money::CreditCharge::Way::CreditCard
            : RadioButton6->isChecked() ? member_money::CreditCharge::Way::Voucher
                                        : member_money::CreditCharge::Way::Cash;
    return c;
}

// Only a partial credit is checked, with the card balance passed along for payment by stored-value
// card. A refusal keeps the window open and returns to the amount.
void TF_gz::Button1Click()
{
    if (AdvEdit10->text().trimmed().isEmpty()) {
        AdvEdit10->setText(u"0"_s);
    }
    if (RadioButton2->isChecked()) {
        const member_money::CreditCharge c = charge();
        const QString why = member_money::creditRefusal(c.payment, xfje, RadioButton4->isChecked(), czkje);
        if (!why.isEmpty()) {
            core::dialogs().inform(why, u"系统提示"_s);
            AdvEdit10->setFocus();
            return;
        }
    }
    accept();
}
