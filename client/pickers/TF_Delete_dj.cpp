/*
 * Shows four facts of a bill and lets the dialog close with OK only once the typed reason passes a
 * check. The opener fills the labels through setBill, runs the dialog and reads reason()
 * afterwards. The dialog holds no copy of the bill: labels and memo are its only state.
 */
#include "pickers/TF_Delete_dj.h"

#include "base/dialogs.h"
#include "kit/tool_buttons.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TF_Delete_dj::TF_Delete_dj(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Delete_dj"_s);
    setWindowTitle(u"删除单据"_s);
    auto *group = new QGroupBox(this);
    auto *rows = new QGridLayout(group);
    // Holds the addresses of the member pointers so that one loop can create the labels and store
    // them in their fields.
    const std::pair<QString, QLabel **> values[] = {
        {u"单据号码："_s, &Label2}, {u"单位名称："_s, &Label4}, {u"单据日期："_s, &Label6}, {u"仓库名称："_s, &Label8}};
    int row = 0;
    for (const auto &[caption, label] : values) {
        *label = new QLabel(group);
        (*label)->setObjectName(u"Label%1"_s.arg(2 * row + 2));
        // Row 0 names its label "Label2" and row 3 "Label8", matching the fields. After the loop
        // row is 4, the line the memo takes.
        rows->addWidget(new QLabel(caption, group), row, 0, Qt::AlignRight);
        rows->addWidget(*label, row, 1);
        ++row;
    }
    Memo1 = new QPlainTextEdit(group);
    Memo1->setObjectName(u"Memo1"_s);
    rows->addWidget(new QLabel(u"删除原因："_s, group), row, 0, Qt::AlignRight | Qt::AlignTop);
    rows->addWidget(Memo1, row, 1);
    rows->setColumnStretch(1, 1);

    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"Button1", u"确定", {}, [this] { Button1Click(); }},
                                                           {u"Button2", u"退出", {}, [this] { reject(); }},
                                                       });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(tools.layout);
    resize(420, 300);
}

void TF_Delete_dj::setBill(const pickers::BillSummary &bill)
{
    Label2->setText(bill.number);
    Label4->setText(bill.counterparty);
    Label6->setText(bill.date);
    Label8->setText(bill.warehouse);
}

QString TF_Delete_dj::reason() const
{
    return Memo1->toPlainText();
}

void TF_Delete_dj::Button1Click()
{
    // A refusal keeps the dialog open with the typed text intact and returns the focus to the
    // memo.
    if (const QString why = pickers::deleteReasonRefusal(reason()); !why.isEmpty()) {
        core::dialogs().inform(why);
        Memo1->setFocus();
        return;
    }
    accept();
}
