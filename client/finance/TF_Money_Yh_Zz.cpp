/*
 * Collects a transfer between two accounts and sends it to the server in one call. The dialog
 * holds a single amount for both sides; which account gives and which receives is told by the two
 * combos, not by a sign. setChange, called before the dialog is run, loads a stored transfer and
 * its id. Saving checks the transfer, then sends it, and the dialog is accepted only if the call
 * succeeds.
 */
#include "finance/TF_Money_Yh_Zz.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "finance/cash_dialog_parts.h"
#include "finance/finance_form_parts.h"
#include "kit/form_rows.h"
#include "kit/query_bar.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TF_Money_Yh_Zz::TF_Money_Yh_Zz(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Money_Yh_Zz"_s);
    setWindowTitle(u"转账"_s);

    AdvComboBox1 = finance::namedCombo(this, u"AdvComboBox1"_s);
    AdvComboBox3 = finance::namedCombo(this, u"AdvComboBox3"_s);
    AdvEdit1 = finance::amountField(this, u"AdvEdit1"_s);
    AdvComboBox2 = finance::namedCombo(this, u"AdvComboBox2"_s);
    DateTimePicker1 = kit::dateField(this, u"DateTimePicker1"_s);
    AdvEdit2 = finance::remarkField(this);

    auto *group = new QGroupBox(u"转账金额"_s, this);
    group->setObjectName(u"GroupBox1"_s);
    auto *rows = new kit::FormRows;
    rows->add(u"出款账户："_s, AdvComboBox1);
    rows->add(u"入款账户："_s, AdvComboBox3);
    rows->add(u"出款金额："_s, AdvEdit1);
    rows->add(u"经办人："_s, AdvComboBox2);
    rows->add(u"日    期："_s, DateTimePicker1);
    rows->add(u"备注信息："_s, AdvEdit2);
    group->setLayout(rows);

    const finance::EntryButtons buttons = finance::layOutEntryDialog(
        *this, group, [this] { Button1Click(); }, 400, 290);
    Button1 = buttons.save;
    Button2 = buttons.exit;

    finance::fillAccounts(AdvComboBox1);
    finance::fillAccounts(AdvComboBox3);
    // Both accounts start unselected and are not remembered, so source and target have to be
    // picked for each new transfer.
    AdvComboBox1->setCurrentIndex(-1);
    AdvComboBox3->setCurrentIndex(-1);
    finance::fillHandlers(AdvComboBox2);
    finance::rememberChoice(AdvComboBox2, u"F_Money_Yh_Zz"_s, u"AdvComboBox2"_s);
    // Enter runs from source to target, amount, handler and remark, then to the save button; the
    // date is passed over.
    finance::enterMovesOn({AdvComboBox1, AdvComboBox3, AdvEdit1, AdvComboBox2, AdvEdit2, Button1});
}

void TF_Money_Yh_Zz::setChange(const QString &entryId, const QString &source, const QString &target,
                               const QString &handler, Currency amount, const QString &remark, const QString &date)
{
    // Set here and nowhere else, so a new transfer goes out with an empty id.
    m_entryId = entryId;
    finance::chooseByName(AdvComboBox1, source);
    finance::chooseByName(AdvComboBox3, target);
    finance::chooseByName(AdvComboBox2, handler);
    // Expects the positive amount, as ChangeClick in TF_Money_Yh passes it.
    AdvEdit1->setText(finance::amountText(amount));
    AdvEdit2->setText(remark);
    finance::setStoredDate(DateTimePicker1, date);
}

void TF_Money_Yh_Zz::Button1Click()
{
    const finance::CashTransfer transfer{AdvComboBox1->currentText(),
                                         AdvComboBox3->currentText(),
                                         finance::typedAmount(AdvEdit1),
                                         DateTimePicker1->date().toString(u"yyyy-MM-dd"_s),
                                         AdvComboBox2->currentText(),
                                         AdvEdit2->text(),
                                         m_entryId};
    const finance::CashRefusal refusal = finance::transferRefusal(transfer);
    if (!refusal.text.isEmpty()) {
        core::dialogs().inform(refusal.text, u"系统信息"_s);
        // Target and handler refusals lead to their own combos; the rest lead to the source
        // account.
        QComboBox *focus = refusal.focus == finance::CashField::Target    ? AdvComboBox3
                           : refusal.focus == finance::CashField::Handler ? AdvComboBox2
                                                                          : AdvComboBox1;
        focus->setFocus();
        return;
    }
    const VariantValue packet = finance::transferPacket(transfer, U_Public::U_Name);
    // accept() is what makes the calling window reload; after a failed call the input stays for
    // another try.
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Money_XjYh_zz(U_Public::Client_Database, U_Public::Result_Str, packet);
        })) {
        accept();
    }
}
