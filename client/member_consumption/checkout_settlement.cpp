// "结账(F5)" of the checkout: the payment and its charge window, the header, the save or the
// temporary save, the receipt and the consumption message.
#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "lookups/U_Public_member.h"
#include "member_consumption/TF_Consumption_Hyxf.h"
#include "member_money/member_money_entries.h"
#include "messaging/messaging_entries.h"
#include "printing/U_Print_member.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <client_dataset.h>
#include <data_packet.h>

using namespace Qt::Literals::StringLiterals;
using namespace member_consumption;

namespace {

const QString title = u"系统提示"_s;

} // namespace

// Cash is the fallback, so RadioButton1 is not looked at and a group with nothing checked also
// counts as cash.
Payment TF_Consumption_Hyxf::payment() const
{
    const std::pair<QRadioButton *, Payment> choices[] = {
        {RadioButton2, Payment::StoredValue}, {RadioButton3, Payment::CreditCard}, {RadioButton4, Payment::Voucher},
        {RadioButton_Wx, Payment::WeChat},    {RadioButton_Zfb, Payment::Alipay},  {RadioButton5, Payment::Split},
        {RadioButton6, Payment::OnCredit},    {RadioButton7, Payment::Park}};
    for (const auto &[button, choice] : choices) {
        if (button->isChecked()) {
            return choice;
        }
    }
    return Payment::Cash;
}

// Runs from the cheapest check to the final save: refusal, question about a zero bill, temporary
// save, charge window, settle. Cancelling at any step returns before anything is sent, and the
// window stays open with its lines.
void TF_Consumption_Hyxf::Button1Click()
{
    if (AdvEdit3->text().trimmed().isEmpty()) {
        AdvEdit3->setText(u"0"_s);
    }
    if (AdvEdit10->text().trimmed().isEmpty()) {
        AdvEdit10->setText(u"0"_s);
    }
    // Text that cannot be read as an amount counts as 0 and so meets the zero question below.
    const Currency total = member_money::amountOf(AdvEdit10->text()).value_or(Currency());
    const Payment chosen = payment();
    if (const QString refusal = settlementRefusal(chosen, total, knje, core::hasRight(9, 4)); !refusal.isEmpty()) {
        core::dialogs().inform(refusal, title);
        AdvEdit10->setFocus();
        return;
    }
    // Asked before the temporary save branches off, so parking a bill of 0 takes two
    // confirmations.
    if (total.isZero() && !core::dialogs().ask(u"本单消费为0元，确定要保存吗?"_s, title)) {
        return;
    }
    // Parking leaves here because it takes no payment; no charge window opens and amounts stays
    // untouched.
    if (chosen == Payment::Park) {
        if (core::dialogs().ask(u"是否确定要临时保存本单据吗?"_s, title)) {
            park();
        }
        return;
    }
    // Final for the methods without a window. For the others it is the starting value, which a
    // split or credit bill of 0 keeps.
    Settlement s = paidBy(chosen, total);
    // Cash opens its window even for a total of 0, unlike the two branches below.
    if (chosen == Payment::Cash) {
        const std::optional<member_money::CashCharge> cash = member_money::chargeCash(total);
        if (!cash) {
            return;
        }
        s = paidInCash(total, *cash);
    } else if (chosen == Payment::Split && !total.isZero()) {
        const std::optional<member_money::SplitCharge> split = member_money::chargeSplit(splitProposal(total, knje));
        if (!split) {
            return;
        }
        s = paidSplit(*split);
    } else if (chosen == Payment::OnCredit && !total.isZero()) {
        const std::optional<member_money::CreditCharge> credit = member_money::chargeOnCredit(total, knje);
        if (!credit) {
            return;
        }
        s = paidOnCredit(total, *credit);
    }
    // settle closes the window itself once the save succeeds; after a failed save the window stays
    // open for another try.
    settle(s);
}

// Sends one header row with the service, product, package and CDS_Ygtc packets in a single server
// call. The result, the receipt and the message follow only when that call succeeds.
bool TF_Consumption_Hyxf::settle(const Settlement &s)
{
    // Stored first because printReceipt and sendMessage read the amounts from the member, not from
    // s. A retry after a failed save overwrites it.
    amounts = s;
    // The walk-in's name, phone, address and note go into the header only when the customer is a
    // walk-in and the box to keep them is ticked; otherwise those fields are sent empty.
    const bool keptWalkIn = m_walkIn && CheckBox2->isChecked();
    DataPacket header(headerFields());
    const int r = header.appendRow();
    const auto put = [&header, r](const char16_t *field, const QString &value) {
        header.setText(r, header.fieldIndex(field), value);
    };
    // The header's amount fields are not all of one type, so the setter is chosen from the field's
    // own type.
    const auto amount = [&header, r](const char16_t *field, Currency value) {
        const int at = header.fieldIndex(field);
        header.fields().at(at).type == FieldType::Currency ? header.setCurrency(r, at, value)
                                                           : header.setNumber(r, at, value.toDouble());
    };
    put(u"Member_ID", Label2->text());
    put(u"Provide_ID", Label2->text());
    put(u"Provide_Name", Label4->text());
    put(u"Date_Time", QDateTime::currentDateTime().toString(u"yyyy-MM-dd hh:mm:ss"_s));
    // Due, paid and discount are each written twice, under two field names; a change to one of the
    // pair has to reach the other.
    amount(u"ys", s.ys);
    amount(u"ss", s.ss);
    amount(u"yh", s.yh);
    amount(u"yfje", s.ys);
    amount(u"sfje", s.ss);
    amount(u"yhje", s.yh);
    put(u"U_Name", U_Public::U_Name);
    put(u"u_id", U_Public::Uses_ID);
    put(u"Chain_ID", U_Public::Chain_ID);
    put(u"Chain_Name", U_Public::Chain_Name);
    amount(u"ssxj", s.ssxj);
    amount(u"CZK", s.czk);
    amount(u"DJQ", s.djq);
    amount(u"Xyk", s.xyk);
    amount(u"Wx", s.wx);
    amount(u"Zfb", s.zfb);
    put(u"NR", AdvEdit4->text());
    put(u"bz", AdvEdit4->text());
    header.setInteger(r, header.fieldIndex(u"Consumption_Integral"), AdvEdit3->text().trimmed().toLongLong());
    put(u"Temp_M_Name", keptWalkIn ? AdvEdit5->text() : QString());
    put(u"Temp_M_Tel", keptWalkIn ? AdvEdit6->text() : QString());
    put(u"Temp_M_Add", keptWalkIn ? AdvEdit7->text() : QString());
    put(u"Temp_M_Bz", keptWalkIn ? AdvEdit8->text() : QString());
    // Must come before the header takes CpNO. The receipt and the message use the same member, so
    // they then carry the number typed for the walk-in.
    if (keptWalkIn) {
        CpNO = AdvEdit9->text();
    }
    put(u"CpNO", CpNO);
    put(u"fkfs", paymentText(s));
    put(u"Personnel_Name", QString());
    header.setInteger(r, header.fieldIndex(u"KhHyZt"), 1);

    const VariantValue fw = CDS_Services_Xf->packet();
    const VariantValue cp = CDS_Product_Xf->packet();
    const VariantValue tc = CDS_Tcxx_Xf->packet();
    const VariantValue dj = header;
    const VariantValue ygtc = CDS_Ygtc->packet();
    QString number;
    {
        // The enclosing block ends the wait cursor before the receipt and the message are handled.
        const core::WaitCursor wait;
        if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
                return server.Update_Save_Consumption(U_Public::Client_Database, U_Public::Result_Str, number, fw, cp,
                                                      tc, dj, ygtc);
            })) {
            return false;
        }
    }
    // The leading false tells a settled bill from a parked one, for which park sets true.
    m_result = {false, number, s.czk, s.ys, s.yh};
    // isHidden looks at the box itself, so a ticked box that was hidden prints nothing.
    if (!CheckBox1->isHidden() && CheckBox1->isChecked()) {
        printReceipt(number);
    }
    sendMessage();
    accept();
    return true;
}

// A refused temporary save keeps the window and its lines for another attempt.
void TF_Consumption_Hyxf::park()
{
    // Only the lines go to the server, with the card number and the user name; no header is built,
    // as nothing has been paid.
    const VariantValue fw = CDS_Services_Xf->packet();
    const VariantValue cp = CDS_Product_Xf->packet();
    const VariantValue tc = CDS_Tcxx_Xf->packet();
    {
        const core::WaitCursor wait;
        if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
                return server.Update_TempSave_Consumption(U_Public::Client_Database, U_Public::Result_Str,
                                                          Label2->text(), U_Public::U_Name, fw, cp, tc);
            })) {
            return;
        }
    }
    // A parked bill reports no number and no amounts.
    m_result = {true, {}, {}, {}, {}};
    accept();
}

// Expects amounts to hold the settlement just saved.
void TF_Consumption_Hyxf::printReceipt(const QString &number)
{
    const Currency total = member_money::amountOf(AdvEdit10->text()).value_or(Currency());
    U_Record::THyxx_Print p;
    p.hykh = Label2->text();
    // A walk-in's typed name is printed whether or not the box to keep the customer is ticked.
    p.hyxm = m_walkIn ? AdvEdit5->text() : Label4->text();
    p.hyklx = Label6->text();
    // knje still holds the balance from before this bill, so the card part is taken off here: 200
    // with 80 paid by card prints 120.
    p.knje = knje - amounts.czk;
    p.lxdh = lxdh;
    p.xfje = total;
    p.xj = amounts.xj;
    p.czk = amounts.czk;
    p.djq = amounts.djq;
    p.xyk = amounts.xyk;
    p.zl = amounts.zl;
    p.wx = amounts.wx;
    p.zfb = amounts.zfb;
    p.qk = amounts.debt();
    p.U_Name = U_Public::U_Name;
    p.bz = AdvEdit4->text();
    p.xfrq = QDateTime::currentDateTime().toString(u"yyyy-MM-dd hh:mm:ss"_s);
    p.ID = number;
    p.CpNO = CpNO;
    U_Print::Print_Member_Consumption(p, false);
}

// Like the receipt, works from amounts and from the balances and points held before the bill,
// adding this bill's share itself.
void TF_Consumption_Hyxf::sendMessage()
{
    QString names;
    int used = 0;
    int left = 0;
    // Fills names, used and left from the package and service lines, which therefore must still be
    // loaded.
    U_Public::Getxfcm(*CDS_Tcxx_Xf, *CDS_Services_Xf, names, used, left);
    const int points = int(AdvEdit3->text().trimmed().toLongLong());
    U_Record::Thyxx_SMS sms;
    sms.hykh = Label2->text();
    sms.hymc = Label4->text();
    sms.lxdh = lxdh;
    sms.xfje = member_money::amountOf(AdvEdit10->text()).value_or(Currency());
    sms.knje = knje - amounts.czk;
    // Adds what was due less the discount, not what was paid, so a debt counts as consumption: 500
    // before, 100 due and 10 off give 590.
    sms.ljxf = ljxf + amounts.ys - amounts.yh;
    sms.bcjf = points;
    // This bill's points on top of the earlier ones: 10 and 50 give 60.
    sms.dqjf = points + hyjf;
    sms.ysje = amounts.ys;
    sms.ssje = amounts.ss;
    sms.yhje = amounts.yh;
    sms.qkje = amounts.debt();
    sms.Sms_lx = u"会员消费"_s;
    sms.xfcs = used;
    sms.xfmc = names;
    sms.sycs = left;
    sms.CarNo = CpNO;
    sms.Send_zt = true;
    messaging::sendMemberConsumptionSms(sms);
}
