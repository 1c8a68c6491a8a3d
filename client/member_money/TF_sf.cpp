/*
 * Collects the payment for a card top-up or refund over five means of payment plus a remark. The
 * base class supplies the amount fields and the calculation, while this class arranges them, sets
 * the keys and decides when the window may close with success. The caller reads the amounts
 * through charge() once the dialog is accepted.
 */
#include "member_money/TF_sf.h"

#include "base/dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

using namespace Qt::Literals::StringLiterals;

TF_sf::TF_sf(QWidget *parent) : SplitChargeWindow(false, parent)
{
    setObjectName(u"F_sf"_s);
    AdvEdit9 = new QLineEdit(this);
    AdvEdit9->setObjectName(u"AdvEdit9"_s);
    Button1 = new QPushButton(u"确定(F9)"_s, this);
    Button1->setObjectName(u"Button1"_s);
    Button2 = new QPushButton(u"退出(Esc)"_s, this);
    Button2->setObjectName(u"Button2"_s);
    connect(Button1, &QPushButton::clicked, this, &TF_sf::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    auto *remark = new QWidget(this);
    auto *remarkRow = new QHBoxLayout(remark);
    remarkRow->setContentsMargins(0, 0, 0, 0);
    remarkRow->addWidget(new QLabel(u"备注："_s, remark));
    remarkRow->addWidget(AdvEdit9, 1);
    layOut({{u"现金收费F2"_s, AdvEdit10},
            {u"信用卡收费F3"_s, AdvEdit1},
            {u"代金券收费F4"_s, AdvEdit2},
            {u"微信收费F5"_s, AdvEdit_Wx},
            {u"支付宝收费F6"_s, AdvEdit_Zfb},
            {u"本单优惠"_s, AdvEdit7},
            {u"找零金额"_s, AdvEdit8}},
           {{u"应收金额"_s, AdvEdit3}, {u"实收金额"_s, AdvEdit4}, {u"优惠金额"_s, AdvEdit5}, {u"欠款金额"_s, AdvEdit6}},
           remark);
    const Qt::Key keys[] = {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6};
    // One entry longer than keys, because Enter in field i moves to field i + 1: the fifth field,
    // Alipay, leads on to AdvEdit7, where Enter confirms.
    QLineEdit *order[] = {AdvEdit10, AdvEdit1, AdvEdit2, AdvEdit_Wx, AdvEdit_Zfb, AdvEdit7};
    for (int i = 0; i < 5; ++i) {
        focusOnKey(keys[i], order[i]);
        QLineEdit *next = order[i + 1];
        connect(order[i], &QLineEdit::returnPressed, next, [next] { next->setFocus(); });
    }
    connect(AdvEdit7, &QLineEdit::returnPressed, this, &TF_sf::Button1Click);
    auto *ok = new QShortcut(QKeySequence(Qt::Key_F9), this);
    ok->setContext(Qt::WidgetWithChildrenShortcut);
    connect(ok, &QShortcut::activated, this, &TF_sf::Button1Click);
}

void TF_sf::Button1Click()
{
    if (!tenderedAccepted()) {
        return;
    }
    const member_money::SplitCharge c = charge();
    // The discount is tested for being other than zero, so a negative one is refused too, while a
    // debt counts only above zero. A debt of 10.00 therefore keeps the window open.
    if (!c.discount.isZero() || c.debt > Currency()) {
        refuse(u"储值交费和退费的金额全部存入或退出卡内，不能优惠或欠款，请重新输入！"_s, AdvEdit10);
        return;
    }
    accept();
}
