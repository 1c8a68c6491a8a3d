/*
 * Takes a cash payment with an optional discount and shows the change while the amounts are typed.
 * setDue fills in the amount due, each edit runs follow, and Button1Click lets cashRefusal judge
 * the result before the dialog is accepted. The text fields are the only store of the amounts;
 * charge reads them back.
 */
#include "member_money/TF_xjsf.h"

#include "base/dialogs.h"
#include "kit/form_rows.h"
#include "kit/tool_buttons.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using member_money::amountOf;
using member_money::amountText;

namespace {

Currency valueOf(const QLineEdit *field)
{
    // Text that is not an amount counts as zero, so the change can be worked out while a field is
    // empty or half typed.
    return amountOf(field->text()).value_or(Currency());
}

QLineEdit *amountField(QWidget *parent, const QString &name)
{
    auto *field = new QLineEdit(u"0.00"_s, parent);
    field->setObjectName(name);
    field->setAlignment(Qt::AlignRight);
    // Every part of the pattern is optional, so an empty field or a lone minus sign passes as
    // well; valueOf has to cope with both.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(u"-?\\d{0,12}(\\.\\d{0,2})?"_s), field));
    return field;
}

} // namespace

TF_xjsf::TF_xjsf(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_xjsf"_s);
    setWindowTitle(u"现金收费窗口"_s);
    AdvEdit3 = amountField(this, u"AdvEdit3"_s);
    AdvEdit10 = amountField(this, u"AdvEdit10"_s);
    AdvEdit1 = amountField(this, u"AdvEdit1"_s);
    AdvEdit8 = amountField(this, u"AdvEdit8"_s);
    for (QLineEdit *result : {AdvEdit3, AdvEdit8}) {
        result->setReadOnly(true);
        result->setFocusPolicy(Qt::ClickFocus);
        // The two result fields pass their focus on to the received amount through eventFilter, so
        // the cursor does not stay in a field that cannot be edited.
        result->installEventFilter(this);
    }
    auto *rows = new kit::FormRows;
    rows->add(u"应收金额"_s, AdvEdit3);
    rows->add(u"实收金额"_s, AdvEdit10);
    rows->add(u"优惠金额"_s, AdvEdit1);
    rows->add(u"找零金额"_s, AdvEdit8);
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button1", u"确定(F5)", Qt::Key_F5, [this] { Button1Click(); }},
                                    {u"Button2", u"退出(Esc)", Qt::Key_Escape, [this] { reject(); }},
                                });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    for (QLineEdit *field : {AdvEdit10, AdvEdit1}) {
        connect(field, &QLineEdit::textChanged, this, &TF_xjsf::follow);
        connect(field, &QLineEdit::returnPressed, this, &TF_xjsf::Button1Click);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addLayout(tools.layout);
    resize(320, 200);
}

bool TF_xjsf::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        AdvEdit10->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TF_xjsf::setDue(Currency due)
{
    // The due amount is set first, because changing the received amount triggers follow, which
    // would otherwise calculate with the old due amount.
    AdvEdit3->setText(amountText(due));
    AdvEdit10->setText(amountText(due));
}

void TF_xjsf::follow()
{
    // With 100 due, 90 received and 20 discount the change is 10; with 50 received and no discount
    // it is -50, meaning 50 is still missing.
    AdvEdit8->setText(amountText(valueOf(AdvEdit1) + valueOf(AdvEdit10) - valueOf(AdvEdit3)));
}

member_money::CashCharge TF_xjsf::charge() const
{
    return {valueOf(AdvEdit10), valueOf(AdvEdit1), valueOf(AdvEdit8)};
}

void TF_xjsf::Button1Click()
{
    if (AdvEdit10->text().trimmed().isEmpty()) {
        AdvEdit10->setText(u"0"_s);
    }
    const member_money::CashCharge c = charge();
    // An empty text means the payment is accepted; otherwise the text is the reason shown, and the
    // window stays open.
    if (const QString why = member_money::cashRefusal(c.received, c.discount, c.change); !why.isEmpty()) {
        core::dialogs().inform(why, u"系统提示"_s);
        AdvEdit10->setFocus();
        return;
    }
    accept();
}
