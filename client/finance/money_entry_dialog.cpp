/*
 * Runs one entry form for both expenses and other income; all that differs between them, such as
 * captions, category kind, ini section and rules, comes from the MoneySide given at construction.
 * The constructor builds the fields, fills the combos and restores the last choices, and setChange
 * may then overlay a stored entry. Saving gathers the fields into a MoneyEntry, has it checked,
 * packs it and sends it to the server. The dialog closes as accepted only when that call succeeds,
 * which is what the list window waits for before it queries again.
 */
#include "finance/money_entry_dialog.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "finance/TF_Set_Fy_Sr.h"
#include "finance/cash_dialog_parts.h"
#include "finance/finance_form_parts.h"
#include "kit/form_rows.h"
#include "kit/query_bar.h"
#include "lookups/U_Public_lookups.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// The dialog keeps a reference to the side, not a copy, so the side must outlive it.
MoneyEntryDialog::MoneyEntryDialog(const finance::MoneySide &side, QWidget *parent) : QDialog(parent), m_side(side)
{
    // mid(1) drops the first character of the class name: TF_Money_OutAdd gives the object name
    // F_Money_OutAdd.
    setObjectName(side.dialogClass.mid(1));
    setWindowTitle(side.dialogCaption);

    AdvComboBox1 = finance::namedCombo(this, u"AdvComboBox1"_s);
    QWidget *category = finance::withSettingsButton(this, AdvComboBox1, SpeedButton1, [this] { SpeedButton1Click(); });
    AdvEdit1 = finance::amountField(this, u"AdvEdit1"_s);
    AdvComboBox2 = finance::namedCombo(this, u"AdvComboBox2"_s);
    AdvComboBox3 = finance::namedCombo(this, u"AdvComboBox3"_s);
    AdvEdit2 = finance::remarkField(this);
    DateTimePicker1 = kit::dateField(this, u"DateTimePicker1"_s);

    GroupBox1 = new QGroupBox(side.dialogGroup, this);
    GroupBox1->setObjectName(u"GroupBox1"_s);
    auto *rows = new kit::FormRows;
    rows->add(side.nameLabel(), category);
    rows->add(side.amountLabel(), AdvEdit1);
    rows->add(u"经办人："_s, AdvComboBox2);
    rows->add(side.accountLabel(), AdvComboBox3);
    rows->add(u"备注信息："_s, AdvEdit2);
    rows->add(u"日    期："_s, DateTimePicker1);
    GroupBox1->setLayout(rows);

    const finance::EntryButtons buttons = finance::layOutEntryDialog(
        *this, GroupBox1, [this] { Button1Click(); }, 400, 290);
    Button1 = buttons.save;
    Button2 = buttons.exit;

    // The combos are filled before rememberChoice, which looks the remembered text up among the
    // entries and would find nothing in an empty combo.
    U_Public::Load_FyZc(AdvComboBox1, side.zt);
    finance::fillHandlers(AdvComboBox2);
    finance::fillAccounts(AdvComboBox3);
    finance::rememberChoice(AdvComboBox1, side.iniSection, u"AdvComboBox1"_s);
    finance::rememberChoice(AdvComboBox2, side.iniSection, u"AdvComboBox2"_s);
    finance::rememberChoice(AdvComboBox3, side.iniSection, u"AdvComboBox3"_s);
    finance::enterMovesOn({AdvComboBox1, AdvEdit1, AdvComboBox2, AdvComboBox3, AdvEdit2, Button1});
}

void MoneyEntryDialog::setChange(qint64 id, const QString &category, Currency amount, const QString &remark,
                                 const QString &handler, const QString &account, const QString &date)
{
    // The id is what tells a change from a new entry: it stays 0 unless setChange is called, and
    // it travels in the MoneyEntry when saving.
    m_id = id;
    setWindowTitle(m_side.changeCaption);
    finance::chooseByName(AdvComboBox1, category);
    finance::chooseByName(AdvComboBox2, handler);
    finance::chooseByName(AdvComboBox3, account);
    AdvEdit1->setText(finance::amountText(amount));
    AdvEdit2->setText(remark);
    finance::setStoredDate(DateTimePicker1, date);
}

QStringList MoneyEntryDialog::categories() const
{
    QStringList names;
    for (int i = 0; i < AdvComboBox1->count(); ++i) {
        names << AdvComboBox1->itemText(i);
    }
    return names;
}

void MoneyEntryDialog::SpeedButton1Click()
{
    // Refilling replaces the entries, so the current choice is kept by its text and looked up
    // again afterwards.
    const QString chosen = AdvComboBox1->currentText();
    {
        TF_Set_Fy_Sr list(m_side.kindText, this);
        core::dialogs().exec(list);
    }
    // Without the blocker each change of text during the refill would be written to the ini file.
    // If the chosen category was removed in the list, the combo ends up with no selection and the
    // remembered name stays as it was.
    const QSignalBlocker quiet(AdvComboBox1); // refilling is no choice of the operator
    U_Public::Load_FyZc(AdvComboBox1, m_side.zt);
    finance::chooseByName(AdvComboBox1, chosen);
}

void MoneyEntryDialog::Button1Click()
{
    const finance::MoneyEntry entry{m_id,
                                    AdvComboBox1->currentText(),
                                    AdvEdit1->text(),
                                    DateTimePicker1->date().toString(u"yyyy-MM-dd"_s),
                                    AdvComboBox2->currentText(),
                                    AdvComboBox3->currentText(),
                                    AdvEdit2->text()};
    const finance::EntryRefusal refusal = finance::moneyEntryRefusal(m_side, entry);
    // An empty text means the entry may be saved. Otherwise the operator reads the reason and the
    // focus goes to the field at fault, the category standing in for whatever is neither handler
    // nor account.
    if (!refusal.text.isEmpty()) {
        core::dialogs().inform(refusal.text, u"系统信息"_s);
        QComboBox *focus = refusal.focus == finance::EntryField::Handler   ? AdvComboBox2
                           : refusal.focus == finance::EntryField::Account ? AdvComboBox3
                                                                           : AdvComboBox1;
        focus->setFocus();
        return;
    }
    const VariantValue packet = finance::moneyEntryPacket(m_side, entry, U_Public::U_Name, U_Public::Chain_Name);
    // When the call fails the dialog stays open with everything typed still in it, so the operator
    // can try again.
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Money_FyZc(U_Public::Client_Database, U_Public::Result_Str, packet);
        })) {
        accept();
    }
}
