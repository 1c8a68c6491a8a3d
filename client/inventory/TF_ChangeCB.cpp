/*
 * Builds a small modal form that shows a part, its warehouse and its current cost, and lets the
 * user type a new cost. The dialog stores nothing: the caller runs it, checks that it was accepted
 * and then reads newCost.
 */
#include "inventory/TF_ChangeCB.h"

#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

TF_ChangeCB::TF_ChangeCB(const QString &partId, const QString &partName, const QString &warehouse, double cost,
                         QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"F_ChangeCB"_s);
    setWindowTitle(u"调整均价"_s);
    Label2 = new QLabel(partId, this);
    Label4 = new QLabel(partName, this);
    Label6 = new QLabel(warehouse, this);
    Label8 = new QLabel(QString::number(cost) + u"元"_s, this);
    Edit1 = new QLineEdit(QString::number(cost, 'f', 2), this);
    Edit1->setObjectName(u"Edit1"_s);
    // The validator limits typing to non-negative amounts with two decimals. It also holds back
    // returnPressed while the text is incomplete, but the confirm button accepts regardless, so an
    // empty field can still end in an accepted dialog.
    Edit1->setValidator(new QDoubleValidator(0, 1e12, 2, Edit1));
    auto *form = new QFormLayout;
    form->addRow(u"商品编码："_s, Label2);
    form->addRow(u"商品名称："_s, Label4);
    form->addRow(u"所在仓库："_s, Label6);
    form->addRow(u"成本均价："_s, Label8);
    form->addRow(u"输入新的成本均价："_s, Edit1);
    Button1 = new QPushButton(u"确定"_s, this);
    Button1->setObjectName(u"Button1"_s);
    Button2 = new QPushButton(u"取消"_s, this);
    Button2->setObjectName(u"Button2"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Edit1, &QLineEdit::returnPressed, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    resize(320, 200);
}

// Reads the field whatever way the dialog ended, so the caller must check for acceptance first. An
// empty result can come from text that is no number or from a number that does not convert to
// Currency; it is not the same as a cost of zero.
std::optional<Currency> TF_ChangeCB::newCost() const
{
    const std::optional<double> typed = sql::numberFromInput(Edit1->text());
    return typed ? Currency::fromDouble(*typed) : std::nullopt;
}
