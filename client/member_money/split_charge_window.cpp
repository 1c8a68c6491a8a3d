/*
 * Keeps the result fields of a charge in step with the amounts typed. Each edit of a tendered
 * field takes all amounts as one Tendered value, writes the change by the rule for cash or for the
 * other fields, and then has resultsFollow write the paid amount and the debt. The fields
 * themselves are the state: charge() and the checks read them back as text. A derived window
 * creates the two buttons, calls layOut, and runs tenderedAccepted before it accepts.
 */
#include "member_money/split_charge_window.h"

#include "base/dialogs.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using member_money::amountOf;
using member_money::amountText;

namespace {

// A field this window lacks (AdvEdit9 without the card) and a text that is no amount both count as
// zero, so callers need no null check.
Currency valueOf(const QLineEdit *field)
{
    return field ? amountOf(field->text()).value_or(Currency()) : Currency();
}

} // namespace

SplitChargeWindow::SplitChargeWindow(bool withCard, QWidget *parent) : QDialog(parent), m_withCard(withCard)
{
    setWindowTitle(u"收费窗口"_s);
    AdvEdit10 = amountField(u"AdvEdit10"_s, false);
    if (withCard) {
        AdvEdit9 = amountField(u"AdvEdit9"_s, false);
    }
    AdvEdit1 = amountField(u"AdvEdit1"_s, false);
    AdvEdit2 = amountField(u"AdvEdit2"_s, false);
    AdvEdit_Wx = amountField(u"AdvEdit_Wx"_s, false);
    AdvEdit_Zfb = amountField(u"AdvEdit_Zfb"_s, false);
    AdvEdit7 = amountField(u"AdvEdit7"_s, false);
    AdvEdit3 = amountField(u"AdvEdit3"_s, true);
    AdvEdit4 = amountField(u"AdvEdit4"_s, true);
    AdvEdit5 = amountField(u"AdvEdit5"_s, true);
    AdvEdit6 = amountField(u"AdvEdit6"_s, true);
    AdvEdit8 = amountField(u"AdvEdit8"_s, true);
    // Connected only once all the fields exist, because the handlers read and write fields other
    // than the one that changed.
    connect(AdvEdit10, &QLineEdit::textChanged, this, &SplitChargeWindow::cashChanged);
    for (QLineEdit *field : tenderedFields()) {
        if (field != AdvEdit10) {
            // Only AdvEdit7 passes true, which makes otherChanged copy the discount into its
            // result field.
            connect(field, &QLineEdit::textChanged, this, [this, field] { otherChanged(field == AdvEdit7); });
        }
    }
}

QLineEdit *SplitChargeWindow::amountField(const QString &name, bool result)
{
    auto *field = new QLineEdit(u"0.00"_s, this);
    field->setObjectName(name);
    field->setAlignment(Qt::AlignRight);
    // Each part is optional, so an empty or half-typed amount does not block the typing. A minus
    // can be typed as well; tenderedAccepted is where negative amounts are dealt with.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(u"-?\\d{0,12}(\\.\\d{0,2})?"_s), field));
    if (result) {
        field->setReadOnly(true);
        // Tab skips the results; a click still reaches them, and eventFilter then moves the focus
        // on.
        field->setFocusPolicy(Qt::ClickFocus);
        field->installEventFilter(this);
    }
    return field;
}

void SplitChargeWindow::focusOnKey(Qt::Key key, QLineEdit *field)
{
    auto *shortcut = new QShortcut(QKeySequence(key), this);
    // The key works only while the focus is inside this window, so another window may use the same
    // one.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, field, [field] {
        field->setFocus();
        field->selectAll();
    });
}

// Button1 and Button2 must exist before this is called, since they are added and set up here.
void SplitChargeWindow::layOut(QList<std::pair<QString, QLineEdit *>> left,
                               const QList<std::pair<QString, QLineEdit *>> &right, QWidget *below)
{
    auto *tenderedBox = new QGroupBox(this);
    auto *tenderedRows = new QGridLayout(tenderedBox);
    for (int i = 0; i < left.size(); ++i) {
        tenderedRows->addWidget(new QLabel(left[i].first, tenderedBox), i, 0, Qt::AlignRight);
        tenderedRows->addWidget(left[i].second, i, 1);
    }
    auto *resultBox = new QGroupBox(this);
    auto *resultRows = new QGridLayout(resultBox);
    for (int i = 0; i < right.size(); ++i) {
        resultRows->addWidget(new QLabel(right[i].first, resultBox), i, 0, Qt::AlignRight);
        resultRows->addWidget(right[i].second, i, 1);
    }
    // The empty row after the last result takes the spare height, which pushes `below` to the
    // bottom of the box.
    resultRows->setRowStretch(right.size(), 1);
    if (below) {
        resultRows->addWidget(below, right.size() + 1, 0, 1, 2);
    }
    auto *columns = new QHBoxLayout;
    columns->addWidget(tenderedBox);
    columns->addWidget(resultBox);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    for (QPushButton *b : {Button1, Button2}) {
        // Otherwise Return in an amount field would press one of the buttons, as a QDialog does
        // with auto-default buttons.
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
    }
    resize(520, 300);
}

QList<QLineEdit *> SplitChargeWindow::tenderedFields() const
{
    QList<QLineEdit *> fields{AdvEdit10};
    if (AdvEdit9) {
        fields << AdvEdit9;
    }
    fields << AdvEdit1 << AdvEdit2 << AdvEdit_Wx << AdvEdit_Zfb << AdvEdit7;
    return fields;
}

bool SplitChargeWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The results are worked out, not typed: entering one sends the operator to the cash.
    if (event->type() == QEvent::FocusIn && watched != AdvEdit10) {
        AdvEdit10->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

member_money::Tendered SplitChargeWindow::tendered() const
{
    // The card counts with the other means of payment; only the cash and the discount are passed
    // on their own.
    const Currency others =
        valueOf(AdvEdit9) + valueOf(AdvEdit1) + valueOf(AdvEdit2) + valueOf(AdvEdit_Wx) + valueOf(AdvEdit_Zfb);
    return {valueOf(AdvEdit3), valueOf(AdvEdit10), others, valueOf(AdvEdit7)};
}

// Separate from otherChanged because the change follows another rule when the cash was edited
// last.
void SplitChargeWindow::cashChanged()
{
    const member_money::Tendered t = tendered();
    AdvEdit8->setText(amountText(member_money::changeAfterCash(t)));
    resultsFollow(t);
}

void SplitChargeWindow::otherChanged(bool discount)
{
    const member_money::Tendered t = tendered();
    if (discount) {
        // Has to come before resultsFollow, which reads the discount for the debt from AdvEdit5
        // and not from AdvEdit7.
        AdvEdit5->setText(amountText(t.discount));
    }
    AdvEdit8->setText(amountText(member_money::changeAfterOther(t)));
    resultsFollow(t);
}

void SplitChargeWindow::resultsFollow(const member_money::Tendered &t)
{
    const Currency paid = member_money::paidOf(t);
    AdvEdit4->setText(amountText(paid));
    AdvEdit6->setText(amountText(member_money::debtOf(t.due, paid, valueOf(AdvEdit5))));
}

void SplitChargeWindow::setRequest(const member_money::SplitRequest &r)
{
    m_refund = r.refund;
    m_cardBalance = r.cardBalance;
    // The due goes in first, as setting the card or the cash may already start a recomputation
    // that reads it.
    AdvEdit3->setText(amountText(r.due));
    if (AdvEdit9) {
        AdvEdit9->setText(amountText(r.card));
    }
    AdvEdit10->setText(amountText(r.cash));
    // Called directly because textChanged stays silent when the proposed cash equals the text
    // already shown, and the new due would then not reach the results.
    cashChanged();
    // With a card amount proposed, the change is worked out once more by the rule for the other
    // fields, so that rule has the last word.
    if (!r.card.isZero()) {
        otherChanged(false);
    }
}

member_money::SplitCharge SplitChargeWindow::charge() const
{
    // Filled by position, so the order must match the members of SplitCharge. The discount is the
    // typed one in AdvEdit7.
    return {valueOf(AdvEdit3),   valueOf(AdvEdit4),    valueOf(AdvEdit7), valueOf(AdvEdit6),
            valueOf(AdvEdit10),  valueOf(AdvEdit9),    valueOf(AdvEdit1), valueOf(AdvEdit2),
            valueOf(AdvEdit_Wx), valueOf(AdvEdit_Zfb), valueOf(AdvEdit8), {}};
}

void SplitChargeWindow::refuse(const QString &text, QLineEdit *focus)
{
    core::dialogs().inform(text, u"系统提示"_s);
    focus->setFocus();
}

bool SplitChargeWindow::tenderedAccepted()
{
    // Writing the 0 fires textChanged, so the results are up to date before the checks below read
    // them.
    for (QLineEdit *field : tenderedFields()) {
        if (field->text().trimmed().isEmpty()) {
            field->setText(u"0"_s);
        }
    }
    QList<Currency> amounts;
    for (QLineEdit *field : tenderedFields()) {
        amounts << valueOf(field);
    }
    if (const QString why = member_money::negativeRefusal(amounts); !why.isEmpty()) {
        refuse(why, AdvEdit10);
        return false;
    }
    // A card amount equal to the balance passes: with 50.00 on the card, 50.00 is taken and 50.01
    // refused. A refund is not held to the balance.
    if (m_withCard && !m_refund && valueOf(AdvEdit9) > m_cardBalance) {
        refuse(u"卡内金额小于储值卡收费，请重新输入！"_s, AdvEdit9);
        return false;
    }
    // Comes last, when the amounts are known not to be negative. It is given the change as shown
    // in AdvEdit8, not a fresh calculation.
    if (const QString why = member_money::tenderedRefusal(tendered(), valueOf(AdvEdit8)); !why.isEmpty()) {
        refuse(why, AdvEdit10);
        return false;
    }
    return true;
}
