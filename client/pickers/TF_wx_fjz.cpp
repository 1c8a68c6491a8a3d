/*
 * Shows a bill's number, date and counterparty below a fixed explanation and returns the
 * operator's choice as the dialog result. The constructor builds empty labels, and setBill() must
 * fill them before the dialog is shown. Nothing is checked here: the confirming button accepts at
 * once.
 */
#include "pickers/TF_wx_fjz.h"

#include "kit/tool_buttons.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TF_wx_fjz::TF_wx_fjz(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_wx_fjz"_s);
    setWindowTitle(u"反结账"_s);
    auto *hint = new QGroupBox(u"反结账提示"_s, this);
    auto *hintRows = new QVBoxLayout(hint);
    hintRows->addWidget(
        new QLabel(u"反结账可以把已结过帐的单据修改成未结账时的状态，用户可以到采购、退货、销售、"_s, hint));
    hintRows->addWidget(
        new QLabel(u"销售退货窗口中点击“打开”按钮，在打开的窗口中选择临时保存记录，重新结账即可。"_s, hint));

    auto *bill = new QGroupBox(u"单据信息"_s, this);
    auto *rows = new QGridLayout(bill);
    // Makes an empty value label that belongs to the group box and carries an object name; the
    // fixed captions are plain labels without one.
    const auto named = [bill](const QString &name) {
        auto *l = new QLabel(bill);
        l->setObjectName(name);
        return l;
    };
    Label3 = named(u"Label3"_s);
    Label5 = named(u"Label5"_s);
    Label6 = named(u"Label6"_s);
    // Caption used until setBill() replaces it with the one that suits the opener's side.
    Label6->setText(u"客户名称："_s);
    Label7 = named(u"Label7"_s);
    rows->addWidget(new QLabel(u"单据号码："_s, bill), 0, 0, Qt::AlignRight);
    rows->addWidget(Label3, 0, 1);
    rows->addWidget(new QLabel(u"单据日期："_s, bill), 0, 2, Qt::AlignRight);
    rows->addWidget(Label5, 0, 3);
    rows->addWidget(Label6, 1, 0, Qt::AlignRight);
    // The counterparty spans the three remaining columns, since a name can be much longer than a
    // number or a date.
    rows->addWidget(Label7, 1, 1, 1, 3);
    rows->setColumnStretch(1, 1);
    rows->setColumnStretch(3, 1);

    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"Button1", u"反结账", {}, [this] { accept(); }},
                                                           {u"Button2", u"退出", {}, [this] { reject(); }},
                                                       });
    // Indexes follow the order of the list above: confirm first, then leave.
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    // Enter takes neither: only a click on "反结账" reverse-settles.
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(bill);
    layout->addLayout(tools.layout);
}

// Overwrites all four labels, caption included, so the same dialog can be filled again for another
// bill.
void TF_wx_fjz::setBill(const pickers::BillSummary &bill, const QString &counterpartyCaption)
{
    Label3->setText(bill.number);
    Label5->setText(bill.date);
    Label6->setText(counterpartyCaption);
    Label7->setText(bill.counterparty);
}
