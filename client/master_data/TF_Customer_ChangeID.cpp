/*
 * Asks for a customer's new code and has the server exchange it for the old one. The caller fills
 * in the customer with setCustomer, runs the dialog and reads newCode() after it was accepted. The
 * labels are also the storage: the old code is read back from Label_Khid when saving. The dialog
 * is accepted only after the server call succeeded.
 */
#include "master_data/TF_Customer_ChangeID.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "kit/form_rows.h"
#include "kit/tool_buttons.h"
#include "transport/TServerMethods1Client.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TF_Customer_ChangeID::TF_Customer_ChangeID(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Customer_ChangeID"_s);
    setWindowTitle(u"更换客户编号"_s);

    // Makes an empty label whose object name equals its member name; setCustomer supplies the
    // texts later.
    auto label = [this](const QString &name) {
        auto *l = new QLabel(this);
        l->setObjectName(name);
        return l;
    };
    Label_Khid = label(u"Label_Khid"_s);
    Label_Khmc = label(u"Label_Khmc"_s);
    Label_Khlx = label(u"Label_Khlx"_s);
    Label_Khid1 = label(u"Label_Khid1"_s);
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit1->setMaxLength(50);

    auto *customer = new QGroupBox(u"客户信息"_s, this);
    auto *customerRows = new kit::FormRows;
    customerRows->add(u"客户编号："_s, Label_Khid);
    customerRows->add(u"客户名称："_s, Label_Khmc);
    customerRows->add(u"客户类型："_s, Label_Khlx);
    customer->setLayout(customerRows);

    auto *change = new QGroupBox(u"更换编号"_s, this);
    auto *changeRows = new kit::FormRows;
    changeRows->add(u"原始编号："_s, Label_Khid1);
    auto *note = new QLabel(u"输入新的客户编号，保存后数据库中所有原始的客户编号将会变为新的编号。"_s, change);
    note->setWordWrap(true);
    changeRows->addWidget(note, changeRows->rowCount(), 0, 1, 2);
    changeRows->add(u"新的客户编号："_s, AdvEdit1);
    change->setLayout(changeRows);

    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"BitBtn1", u"保存", {}, [this] { BitBtn1Click(); }},
                                                           {u"BitBtn2", u"退出(Esc)", {}, [this] { reject(); }},
                                                       });
    BitBtn1 = tools.buttons[0];
    BitBtn2 = tools.buttons[1];
    // Push buttons in a QDialog are auto-default, so Enter in the edit could click one of them as
    // well. With this off, Enter reaches BitBtn1Click only through returnPressed, and one key
    // press does not save twice.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_Customer_ChangeID::BitBtn1Click);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(customer);
    layout->addWidget(change);
    layout->addLayout(tools.layout);
    resize(420, 300);
}

// Must run before saving, because BitBtn1Click takes the old code from here. The code appears
// twice, once among the customer's data and once beside the new code.
void TF_Customer_ChangeID::setCustomer(const QString &code, const QString &name, const QString &category)
{
    Label_Khid->setText(code);
    Label_Khmc->setText(name);
    Label_Khlx->setText(category);
    Label_Khid1->setText(code);
}

// Reads the edit at the moment of the call and drops outer blanks, so " K01 " gives "K01". Saving
// uses the same method, so the caller gets the code that was sent.
QString TF_Customer_ChangeID::newCode() const
{
    return AdvEdit1->text().trimmed();
}

void TF_Customer_ChangeID::BitBtn1Click()
{
    const QString code = newCode();
    // A code of blanks only is empty after trimming and is refused here, without a server call.
    if (code.isEmpty()) {
        core::dialogs().inform(u"客户编码不能为空，请重新输入！"_s);
        AdvEdit1->setFocus();
        return;
    }
    const QString oldCode = Label_Khid->text();
    if (!core::callServer(core::prefix::hint, [&](TServerMethods1Client &server) {
            return server.Update_ChangeKhid(U_Public::Client_Database, U_Public::Result_Str, oldCode, code,
                                            U_Public::U_Name);
        })) {
        // The dialog stays open with the typed code, so the operator can correct it and save
        // again.
        return;
    }
    accept();
}
