/*
 * Builds a small modal-style notice: a warning icon beside a fixed text, with one button below
 * that closes it through accept().
 */
#include "base/TF_Popedom.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TF_Popedom::TF_Popedom(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Popedom"_s);
    setWindowTitle(u"提示"_s);
    Image1 = new QLabel(this);
    Image1->setObjectName(u"Image1"_s);
    // A theme without this icon gives an empty pixmap, and the notice then shows its text alone.
    Image1->setPixmap(QIcon::fromTheme(u"dialog-warning"_s).pixmap(48, 48));
    Label1 = new QLabel(u"您没有权限操作该功能！"_s, this);
    Label1->setObjectName(u"Label1"_s);
    BitBtn1 = new QPushButton(u"确定"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    auto *row = new QHBoxLayout;
    row->addWidget(Image1);
    // Stretch 1 gives the text the spare width, so the icon keeps its own.
    row->addWidget(Label1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(BitBtn1, 0, Qt::AlignHCenter);
}
