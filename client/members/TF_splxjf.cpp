/*
 * Asks for one rate and a yes or no for the sub-categories, and saves nothing itself. The opener
 * calls showCategory() before running the dialog and reads rate() and forChildren() once it is
 * accepted.
 */
#include "members/TF_splxjf.h"

#include "kit/tool_buttons.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TF_splxjf::TF_splxjf(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_splxjf"_s);
    setWindowTitle(u"按商品类型积分"_s);
    Label2 = new QLabel(this);
    Label2->setObjectName(u"Label2"_s);
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    auto *validator = new QDoubleValidator(0, 1e9, 4, AdvEdit1);
    validator->setLocale(QLocale::c());
    AdvEdit1->setValidator(validator);
    // QLineEdit emits returnPressed only when the validator finds the text acceptable, so Enter in
    // an empty field does not accept by this path. The save button accepts without that check.
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &QDialog::accept);
    CheckBox1 = new QCheckBox(u"该商品类型下的类型都按此设置"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button1", u"保存(F5)", Qt::Key_F5, [this] { accept(); }},
                                    {u"Button2", u"退出(Esc)", Qt::Key_Escape, [this] { reject(); }},
                                });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    auto *category = new QHBoxLayout;
    category->addWidget(new QLabel(u"商品类型："_s, this));
    category->addWidget(Label2, 1);
    auto *rateRow = new QHBoxLayout;
    rateRow->addWidget(new QLabel(u"会员消费该类商品时消费"_s, this));
    rateRow->addWidget(AdvEdit1);
    rateRow->addWidget(new QLabel(u"元积一分"_s, this));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(category);
    layout->addLayout(rateRow);
    layout->addWidget(CheckBox1);
    layout->addLayout(tools.layout);
}

void TF_splxjf::showCategory(const QString &name, Currency jf)
{
    Label2->setText(name);
    AdvEdit1->setText(jf.toString(2));
}

Currency TF_splxjf::rate() const
{
    // The fallback covers text that does not parse, which the save button lets through, so the
    // opener gets a number in every case.
    return Currency::parse(AdvEdit1->text().trimmed()).value_or(Currency());
}

bool TF_splxjf::forChildren() const
{
    return CheckBox1->isChecked();
}
