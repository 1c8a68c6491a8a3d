/*
 * Shows a notice and two buttons and turns the choice into the dialog result: 确定 ends it with
 * Accepted, 退出 with Rejected. No bill is stored here, so the opener has to read the result before
 * it prepares any.
 */
#include "inventory/TF_KC_BJDJ.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TF_KC_BJDJ::TF_KC_BJDJ(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_KC_BJDJ"_s);
    setWindowTitle(u"生成相应的单据"_s);
    auto *text = new QLabel(u"系统将根据库存报警情况生成一张进货单和一张退货单，保存为临时单据；\n"
                            "请在进货单和退货单窗口中用\"打开\"功能调出临时单据，补充完整后保存。"_s,
                            this);
    text->setObjectName(u"Label1"_s);
    text->setWordWrap(true);
    Button1 = new QPushButton(u"确定"_s, this);
    Button1->setObjectName(u"Button1"_s);
    Button2 = new QPushButton(u"退出"_s, this);
    Button2->setObjectName(u"Button2"_s);
    // Esc and the window's close button also end in reject, so only Button1 yields Accepted.
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(buttons);
    setMinimumWidth(420);
}
