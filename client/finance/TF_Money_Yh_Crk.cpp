/*
 * Collects one deposit or withdrawal and sends it to the server. The direction is fixed at
 * construction and sets the captions as well as the saved entry; setChange, called before the
 * dialog is run, switches it from booking a new entry to changing a stored one. Saving checks the
 * entry first and closes the dialog only after the server call succeeds, so the caller can take
 * Accepted as the sign to reload.
 */
#include "finance/TF_Money_Yh_Crk.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "finance/cash_dialog_parts.h"
#include "finance/finance_form_parts.h"
#include "kit/form_rows.h"
#include "kit/query_bar.h"
#include "shell/screen_openers.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TF_Money_Yh_Crk::TF_Money_Yh_Crk(bool withdrawal, QWidget *parent) : QDialog(parent), m_withdrawal(withdrawal)
{
    const QString word = withdrawal ? u"出款"_s : u"入款"_s;
    setObjectName(u"F_Money_Yh_Crk"_s);
    setWindowTitle(word);

    AdvComboBox1 = finance::namedCombo(this, u"AdvComboBox1"_s);
    QWidget *accountField =
        finance::withSettingsButton(this, AdvComboBox1, SpeedButton1, [this] { SpeedButton1Click(); });
    AdvEdit1 = finance::amountField(this, u"AdvEdit1"_s);
    AdvComboBox2 = finance::namedCombo(this, u"AdvComboBox2"_s);
    DateTimePicker1 = kit::dateField(this, u"DateTimePicker1"_s);
    AdvEdit2 = finance::remarkField(this);

    GroupBox1 = new QGroupBox(word + u"金额"_s, this);
    GroupBox1->setObjectName(u"GroupBox1"_s);
    auto *rows = new kit::FormRows;
    rows->add(u"账户名称："_s, accountField);
    Label2 = rows->add(word + u"金额："_s, AdvEdit1);
    rows->add(u"经办人："_s, AdvComboBox2);
    rows->add(u"日    期："_s, DateTimePicker1);
    rows->add(u"备注信息："_s, AdvEdit2);
    GroupBox1->setLayout(rows);

    const finance::EntryButtons buttons = finance::layOutEntryDialog(
        *this, GroupBox1, [this] { Button1Click(); }, 400, 260);
    Button1 = buttons.save;
    Button2 = buttons.exit;

    // The lists are filled before rememberChoice, since a remembered name can be selected only
    // from a filled list.
    loadAccounts();
    finance::fillHandlers(AdvComboBox2);
    finance::rememberChoice(AdvComboBox1, u"F_Money_Yh_Crk"_s, u"AdvComboBox1"_s);
    finance::rememberChoice(AdvComboBox2, u"F_Money_Yh_Crk"_s, u"AdvComboBox2"_s);
    // The date field is left out, so Enter goes from the handler straight to the remark.
    finance::enterMovesOn({AdvComboBox1, AdvEdit1, AdvComboBox2, AdvEdit2, Button1});
}

void TF_Money_Yh_Crk::loadAccounts()
{
    finance::fillAccounts(AdvComboBox1);
}

// Runs after the constructor, so the stored account and handler replace the remembered ones.
void TF_Money_Yh_Crk::setChange(const QString &entryId, Currency storedSigned, const QString &account,
                                const QString &handler, Currency amount, const QString &remark, const QString &date)
{
    m_entryId = entryId;
    // The field shows the amount without its sign; the signed value is kept to go out with the
    // entry on saving.
    m_storedSigned = storedSigned;
    finance::chooseByName(AdvComboBox1, account);
    finance::chooseByName(AdvComboBox2, handler);
    AdvEdit1->setText(finance::amountText(amount));
    AdvEdit2->setText(remark);
    finance::setStoredDate(DateTimePicker1, date);
}

QStringList TF_Money_Yh_Crk::accounts() const
{
    QStringList names;
    for (int i = 0; i < AdvComboBox1->count(); ++i) {
        names << AdvComboBox1->itemText(i);
    }
    return names;
}

void TF_Money_Yh_Crk::SpeedButton1Click()
{
    if (!core::checkRight(1, 26)) {
        return;
    }
    // Read before the list is refilled, then selected again by name, because the settings screen
    // may have changed the list's order or content.
    const QString chosen = AdvComboBox1->currentText();
    screens::openModal(u"TF_Set_Settlement"_s);
    const QSignalBlocker quiet(AdvComboBox1); // refilling is no choice of the operator
    loadAccounts();
    finance::chooseByName(AdvComboBox1, chosen);
}

void TF_Money_Yh_Crk::Button1Click()
{
    const finance::CashEntry entry{m_withdrawal,
                                   AdvComboBox1->currentText(),
                                   finance::typedAmount(AdvEdit1),
                                   DateTimePicker1->date().toString(u"yyyy-MM-dd"_s),
                                   AdvComboBox2->currentText(),
                                   AdvEdit2->text(),
                                   m_entryId,
                                   m_storedSigned};
    // An empty text means the entry may be sent. Otherwise the focus goes to the handler if that
    // is what was refused, and to the account in the other cases.
    const finance::CashRefusal refusal = finance::cashEntryRefusal(entry);
    if (!refusal.text.isEmpty()) {
        core::dialogs().inform(refusal.text, u"系统信息"_s);
        (refusal.focus == finance::CashField::Handler ? AdvComboBox2 : AdvComboBox1)->setFocus();
        return;
    }
    const VariantValue packet = finance::cashEntryPacket(entry, U_Public::U_Name);
    // On failure the dialog stays open with the typed values, ready for another try.
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Money_XjYh(U_Public::Client_Database, U_Public::Result_Str, packet);
        })) {
        accept();
    }
}
