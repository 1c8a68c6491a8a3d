/*
 * Asks for one discount rate and closes with OK only when master_data::rateRefusal() has no
 * objection to it. The event filter on the field turns Enter into a save and checks the rate at
 * other key presses; the save button and F5 go straight to Button1Click(), which repeats the
 * check.
 */
#include "pickers/TF_bdzk.h"

#include "base/dialogs.h"
#include "kit/form_rows.h"
#include "kit/tool_buttons.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <master_data/line_entry.h>

using namespace Qt::Literals::StringLiterals;

TF_bdzk::TF_bdzk(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_bdzk"_s);
    setWindowTitle(u"设置本单折扣"_s);
    AdvEdit1 = new QLineEdit(u"1.000"_s, this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit1->setAlignment(Qt::AlignRight);
    // A rate with at most three decimals; an empty field counts as 0.
    AdvEdit1->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*\\.?\\d{0,3}"_s), AdvEdit1));
    // The filter sees key presses before the field does, which lets Enter save without a default
    // button.
    AdvEdit1->installEventFilter(this);

    auto *rows = new kit::FormRows;
    rows->add(u"本单折扣："_s, AdvEdit1);
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button1", u"保存(F5)", Qt::Key_F5, [this] { Button1Click(); }},
                                    {u"Button2", u"退出(Esc)", {}, [this] { reject(); }},
                                });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"本单中所有的商品都按该折扣销售。"_s, this));
    layout->addLayout(rows);
    layout->addLayout(tools.layout);
}

// Text that is no number, such as a lone ".", gives 0, like the empty field.
double TF_bdzk::rate() const
{
    return AdvEdit1->text().trimmed().toDouble();
}

bool TF_bdzk::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != AdvEdit1 || event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, event);
    }
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Returning true consumes Enter, so neither the field nor the dialog acts on it a second time.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Button1Click();
        return true;
    }
    // Any other key still reaches the field, so the operator can mend the rate.
    if (const QString why = master_data::rateRefusal(rate()); !why.isEmpty()) {
        // The check runs before the key takes effect, so the message concerns the text as it stood
        // before this key press.
        core::dialogs().inform(why);
        AdvEdit1->setFocus();
    }
    return QDialog::eventFilter(watched, event);
}

void TF_bdzk::Button1Click()
{
    if (const QString why = master_data::rateRefusal(rate()); !why.isEmpty()) {
        core::dialogs().inform(why);
        AdvEdit1->setFocus();
        return;
    }
    accept();
}
