/*
 * Edits one bonus tier: its name, the top-up amount and the bonus given for it. showTier loads an
 * existing tier and keeps its id in tag, which otherwise stays 0. Saving builds a BonusTier from
 * the fields, lets bonusTierRefusal judge it and runs the SQL made from it; a refusal or a failed
 * statement leaves the dialog open.
 */
#include "members/TF_hyczyh.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "kit/form_rows.h"
#include "kit/tool_buttons.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QLineEdit *amountEdit(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(u"0.00"_s, parent);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    // Up to 12 digits, then optionally a point with at most two decimals: 1500.5 can be typed,
    // 1500.555 and -5 cannot. An empty field also matches, which matters because QLineEdit emits
    // returnPressed only for acceptable text.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,12}(\\.\\d{0,2})?"_s), e));
    return e;
}

Currency amountOf(const QLineEdit *e)
{
    // Text that yields no amount becomes a default Currency, so the tier can always be built and
    // the decision is left to bonusTierRefusal.
    return Currency::parse(e->text().trimmed()).value_or(Currency());
}

} // namespace

TF_hyczyh::TF_hyczyh(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_hyczyh"_s);
    setWindowTitle(u"储值优惠"_s);
    auto *note = new QLabel(u"提示：在会员储值时，系统会自动计算出赠送\n金额。"_s, this);
    note->setStyleSheet(u"color: red;"_s);
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit2 = amountEdit(this, u"AdvEdit2"_s);
    AdvEdit3 = amountEdit(this, u"AdvEdit3"_s);
    auto *rows = new kit::FormRows;
    rows->add(u"优惠名称："_s, AdvEdit1);
    rows->add(u"储值金额："_s, AdvEdit2);
    rows->add(u"赠送金额："_s, AdvEdit3);
    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"Button1", u"保存", {}, [this] { Button1Click(); }},
                                                           {u"Button2", u"退出", Qt::Key_Escape, [this] { reject(); }},
                                                       });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    // Enter leads from the name through both amounts and, on the last field, saves.
    connect(AdvEdit1, &QLineEdit::returnPressed, AdvEdit2, [this] { AdvEdit2->setFocus(); });
    connect(AdvEdit2, &QLineEdit::returnPressed, AdvEdit3, [this] { AdvEdit3->setFocus(); });
    connect(AdvEdit3, &QLineEdit::returnPressed, this, &TF_hyczyh::Button1Click);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(rows);
    layout->addLayout(tools.layout);
    resize(320, 200);
}

void TF_hyczyh::showTier(const members::BonusTier &tier)
{
    tag = tier.id;
    AdvEdit1->setText(tier.name);
    AdvEdit2->setText(tier.threshold.toString(2));
    AdvEdit3->setText(tier.bonus.toString(2));
}

void TF_hyczyh::Button1Click()
{
    const members::BonusTier tier{tag, AdvEdit1->text(), amountOf(AdvEdit2), amountOf(AdvEdit3)};
    if (const QString why = members::bonusTierRefusal(tier); !why.isEmpty()) {
        core::dialogs().inform(why, u"系统信息"_s);
        AdvEdit1->setFocus();
        return;
    }
    Button1->setFocus();
    if (U_Public::Exec_SQL(members::bonusTierSaveSql(tier))) {
        accept();
    }
}
