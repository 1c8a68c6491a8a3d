/*
 * Collects a payment split over six means, including the stored-value card, and allows a discount
 * and a debt if the operator has the rights. The base class does the amounts; this class adds
 * layout, keys and the final decision in Button1Click, which the button and the equals key share.
 */
#include "member_money/TF_xfsf.h"

#include "base/U_Public.h"
#include "base/dialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

using namespace Qt::Literals::StringLiterals;

namespace {

// Car-care rights (group 9): 4 leaves a debt, 5 grants a discount.
constexpr int carCare = 9;
constexpr int debtPosition = 4;
constexpr int discountPosition = 5;

} // namespace

TF_xfsf::TF_xfsf(QWidget *parent) : SplitChargeWindow(true, parent)
{
    setObjectName(u"F_xfsf"_s);
    Button1 = new QPushButton(u"确定(=)"_s, this);
    Button1->setObjectName(u"Button1"_s);
    Button2 = new QPushButton(u"退出(Esc)"_s, this);
    Button2->setObjectName(u"Button2"_s);
    connect(Button1, &QPushButton::clicked, this, &TF_xfsf::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    layOut({{u"现金收费 F2"_s, AdvEdit10},
            {u"储值卡收费 F3"_s, AdvEdit9},
            {u"信用卡收费 F4"_s, AdvEdit1},
            {u"代金券收费 F5"_s, AdvEdit2},
            {u"微信收费 F6"_s, AdvEdit_Wx},
            {u"支付宝收费 F7"_s, AdvEdit_Zfb},
            {u"本单优惠"_s, AdvEdit7}},
           {{u"应收金额"_s, AdvEdit3},
            {u"实收金额"_s, AdvEdit4},
            {u"优惠金额"_s, AdvEdit5},
            {u"欠款金额"_s, AdvEdit6},
            {u"找零金额"_s, AdvEdit8}},
           nullptr);
    const Qt::Key keys[] = {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6, Qt::Key_F7};
    QLineEdit *fields[] = {AdvEdit10, AdvEdit9, AdvEdit1, AdvEdit2, AdvEdit_Wx, AdvEdit_Zfb};
    for (int i = 0; i < 6; ++i) {
        focusOnKey(keys[i], fields[i]);
    }
    auto *ok = new QShortcut(QKeySequence(Qt::Key_Equal), this);
    ok->setContext(Qt::WidgetWithChildrenShortcut);
    connect(ok, &QShortcut::activated, this, &TF_xfsf::Button1Click);
    // Enter in the discount field moves to the button and does not confirm yet, which leaves a
    // moment to check the totals.
    connect(AdvEdit7, &QLineEdit::returnPressed, Button1, [this] { Button1->setFocus(); });
    // Evaluated once, when the window is built. Without the right the field can still be seen, but
    // not edited.
    AdvEdit7->setReadOnly(!core::hasRight(carCare, discountPosition));
}

void TF_xfsf::Button1Click()
{
    if (!tenderedAccepted()) {
        return;
    }
    if (charge().debt <= Currency()) {
        accept();
        return;
    }
    // The right is checked before the question, so an operator without it is never asked to
    // confirm a debt that would then be refused.
    if (!core::hasRight(carCare, debtPosition)) {
        refuse(u"本操作员无权欠款！"_s, AdvEdit10);
        return;
    }
    if (core::dialogs().ask(u"本单有欠款，确定是否保存?"_s, u"系统提示"_s)) {
        accept();
    } else {
        // Answering no keeps the window open with the amounts entered and returns to the cash
        // field.
        AdvEdit10->setFocus();
    }
}
