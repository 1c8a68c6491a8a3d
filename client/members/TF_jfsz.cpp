/*
 * Edits two shared values, U_Public::Kh_jfje and Kh_jfjf, in a small dialog. The constructor fills
 * the two fields from them; saving writes both columns to Sys_Setup in one UPDATE and then copies
 * the numbers back. That UPDATE has no WHERE clause, so it sets every row of the table.
 */
#include "members/TF_jfsz.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_settings.h"

#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Typing is held to 0 to 1e9 with at most four decimals, and the C locale makes the dot the
// decimal separator whatever the system's locale. The validator is a child of the edit and is
// deleted with it.
QLineEdit *numberEdit(QWidget *parent, const QString &name, Currency value)
{
    auto *e = new QLineEdit(value.toWire(), parent);
    e->setObjectName(name);
    auto *validator = new QDoubleValidator(0, 1e9, 4, e);
    validator->setLocale(QLocale::c());
    e->setValidator(validator);
    return e;
}

} // namespace

TF_jfsz::TF_jfsz(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_jfsz"_s);
    setWindowTitle(u"积分设置"_s);
    AdvEdit1 = numberEdit(this, u"AdvEdit1"_s, U_Public::Kh_jfje);
    AdvEdit2 = numberEdit(this, u"AdvEdit2"_s, U_Public::Kh_jfjf);
    auto *rate = new QHBoxLayout;
    rate->addWidget(new QLabel(u"客户消费 "_s, this));
    rate->addWidget(AdvEdit1);
    rate->addWidget(new QLabel(u"元积 "_s, this));
    rate->addWidget(AdvEdit2);
    rate->addWidget(new QLabel(u"分"_s, this));
    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"Button1", u"保存", {}, [this] { Button1Click(); }},
                                                           {u"Button2", u"退出", Qt::Key_Escape, [this] { reject(); }},
                                                       });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rate);
    layout->addLayout(tools.layout);
    resize(380, 120);
}

void TF_jfsz::Button1Click()
{
    const core::WaitCursor wait;
    const std::optional<Currency> amount = Currency::parse(AdvEdit1->text());
    const std::optional<Currency> points = Currency::parse(AdvEdit2->text());
    // Text that does not parse counts as a default Currency, so the save goes ahead without a
    // message.
    const Currency x = amount.value_or(Currency());
    const Currency y = points.value_or(Currency());
    if (!U_Public::Exec_SQL(u"UPDATE Sys_Setup SET jfje = %1, jfjf = %2"_s.arg(sql::number(x), sql::number(y)))) {
        return; // the values in use stay those the table holds
    }
    U_Public::Kh_jfje = x;
    U_Public::Kh_jfjf = y;
    accept();
}
