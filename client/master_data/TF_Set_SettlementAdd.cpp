/*
 * Edits one payment method and sends it to the server. It starts in adding mode; setChange
 * switches it to changing and remembers the old name. Saving checks the name, packs what method()
 * reads from the controls together with the mode and the old name, and closes only when the server
 * call succeeded. The opener then reads method() for its own list.
 */
#include "master_data/TF_Set_SettlementAdd.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "kit/form_rows.h"
#include "kit/tool_buttons.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using master_data::PaymentMethod;

TF_Set_SettlementAdd::TF_Set_SettlementAdd(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Set_SettlementAdd"_s);
    setWindowTitle(u"付款方式"_s);

    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit1->setMaxLength(50);
    AdvEdit2 = new QLineEdit(u"0.00"_s, this);
    AdvEdit2->setObjectName(u"AdvEdit2"_s);
    // Allows amounts from -1e12 to 1e12 with two decimals, and no exponent form. A line edit emits
    // returnPressed only while its validator accepts the text, so Enter in an empty amount field
    // does not save, though the button still does.
    auto *amount = new QDoubleValidator(-1e12, 1e12, 2, AdvEdit2);
    amount->setNotation(QDoubleValidator::StandardNotation);
    AdvEdit2->setValidator(amount);
    CheckBox1 = new QCheckBox(u"进货时默认为欠款"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    CheckBox2 = new QCheckBox(u"销售时默认为欠款"_s, this);
    CheckBox2->setObjectName(u"CheckBox2"_s);

    auto *rows = new kit::FormRows;
    rows->add(u"付款方式："_s, AdvEdit1);
    rows->add(u"期初金额："_s, AdvEdit2);
    rows->addWidget(CheckBox1, rows->rowCount(), 1);
    rows->addWidget(CheckBox2, rows->rowCount(), 1);

    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"BitBtn1", u"保存", {}, [this] { BitBtn1Click(); }},
                                                           {u"BitBtn2", u"退出", {}, [this] { reject(); }},
                                                       });
    BitBtn1 = tools.buttons[0];
    BitBtn2 = tools.buttons[1];
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);

    // A locked amount is disabled and cannot take the focus, so Enter in the name field then moves
    // on to the save button.
    connect(AdvEdit1, &QLineEdit::returnPressed, this, [this] {
        if (AdvEdit2->isEnabled()) {
            AdvEdit2->setFocus();
        } else {
            BitBtn1->setFocus();
        }
    });
    connect(AdvEdit2, &QLineEdit::returnPressed, this, &TF_Set_SettlementAdd::BitBtn1Click);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addStretch(1);
    layout->addLayout(tools.layout);
    resize(340, 190);
}

// Has to be called before the dialog is shown. Without it T_ZT stays at adding and Old_Settlement
// stays empty.
void TF_Set_SettlementAdd::setChange(const PaymentMethod &method, bool openingEditable)
{
    T_ZT = master_data::PaymentMethodEdit::Change;
    // The name itself may be edited, so the old one is kept apart. Renaming A to B sends B as the
    // name and A as Old_Settlement, which tells the server which method is meant.
    Old_Settlement = method.name;
    AdvEdit1->setText(method.name);
    AdvEdit2->setText(method.opening.toString(2));
    AdvEdit2->setEnabled(openingEditable);
    CheckBox1->setChecked(method.onAccountPurchases);
    CheckBox2->setChecked(method.onAccountSales);
}

PaymentMethod TF_Set_SettlementAdd::method() const
{
    // Text that is not a number, such as an emptied field, becomes a default Currency instead of
    // an error.
    return {AdvEdit1->text().trimmed(), Currency::parse(AdvEdit2->text().trimmed()).value_or(Currency()),
            CheckBox1->isChecked(), CheckBox2->isChecked()};
}

void TF_Set_SettlementAdd::BitBtn1Click()
{
    if (const QString why = master_data::paymentMethodRefusal(AdvEdit1->text()); !why.isEmpty()) {
        core::dialogs().inform(why);
        AdvEdit1->setFocus();
        return;
    }
    const VariantValue packet = master_data::paymentMethodPacket(method(), T_ZT, Old_Settlement);
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Settlement(U_Public::Client_Database, U_Public::Result_Str, packet);
        })) {
        // The dialog stays open with its contents after a failed call, so the user can correct
        // them and save again.
        return;
    }
    accept();
}
