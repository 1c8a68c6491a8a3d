/*
 * Connects the messaging subsystem to the rest of the program by installing callbacks, so that
 * other code reaches it through hooks, screen names and typed entry points. Nothing is sent or
 * opened while registering; the lambdas do their work when called. The message entry points read
 * their switch in U_Public first, then put the shop's template into a record and pass it to
 * SMS_Send_ts. registerScreens has to run before any of these hooks or entry points is used.
 */
#include "messaging/messaging_screens.h"

#include "base/dialogs.h"
#include "base/query.h"
#include "messaging/TF_Hyyy.h"
#include "messaging/TF_Hyyy_Yynr.h"
#include "messaging/TF_Hyyycx.h"
#include "messaging/TF_SMS.h"
#include "messaging/TF_Send_SMS.h"
#include "messaging/TF_WxGzh.h"
#include "messaging/U_Public_popups.h"
#include "messaging/U_Public_sms.h"
#include "messaging/U_SMS.h"
#include "messaging/messaging_entries.h"
#include "messaging/sms_sending.h"
#include "shell/screen_openers.h"

#include <client_dataset.h>
#include <sms_gateway/sms_gateway.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace messaging {

void registerScreens()
{
    screens::hooks().loadSms = [] {
        U_Public::Load_Sms();
        U_Public::SMS_dl();
    };
    screens::hooks().showTxPopUp = [] { U_Public::Show_TxPopUp(); };
    // Asking this question also installs the birthday job, whatever the switch says; the return
    // value is the switch alone.
    screens::hooks().birthdayMessagesOn = [] {
        installBirthdayJob();
        return U_Public::hysr_SMS;
    };
    // The window lives on the stack for one send, and its outcome is read after exec returns but
    // before it is destroyed.
    setSendWindow([](const U_Record::Thyxx_SMS &values, const QString &text) {
        TF_Send_SMS window;
        window.fill(values, text);
        core::dialogs().exec(window);
        return window.outcome();
    });
    // The name is the key that openModal uses later, so it must match exactly. Modal factories
    // hand over a unique_ptr, the tab factory below a raw pointer.
    screens::registerModalScreen(u"TF_SMS"_s, [] { return std::make_unique<TF_SMS>(); });
    screens::registerModalScreen(u"TF_WxGzh"_s, [] { return std::make_unique<TF_WxGzh>(); });
    screens::registerModalScreen(u"TF_Hyyy"_s, [] { return std::make_unique<TF_Hyyy>(); });
    screens::registerModalScreen(u"TF_Hyyy_Yynr"_s, [] { return std::make_unique<TF_Hyyy_Yynr>(); });
    screens::registerTabScreen(u"TF_Hyyycx"_s, [] { return new TF_Hyyycx; });
    sendCheckedText.install([](const QString &numbers, const QString &text, const QString &remark) {
        QStringList lines;
        // Splitting at LF and trimming copes with both LF and CR LF input and drops blank lines.
        // "A", CR LF, CR LF, "B" becomes two numbers, joined again by one CR LF, with a count of
        // 2.
        for (const QString &line : numbers.split(u'\n')) {
            if (!line.trimmed().isEmpty()) {
                lines << line.trimmed();
            }
        }
        const SendOutcome outcome = SendSms(lines.join(u"\r\n"_s), text, remark, int(lines.size()));
        // A send refused for want of a login speaks as a refused check does.
        const bool loggedOut = outcome.code == platform::sms_gateway::code::notLoggedInSend;
        return CheckedSend{outcome.checked, outcome.code, loggedOut ? u"用户未登录！"_s : outcome.resultText};
    });
    sendToNumbers.install([](const QStringList &numbers) {
        // The cast relies on "TF_SMS" being registered above with a TF_SMS factory. `numbers` is
        // captured by reference, so the setup callback must run before openModal returns.
        screens::openModal(u"TF_SMS"_s, 0, 0, [&numbers](QDialog &d) { static_cast<TF_SMS &>(d).setNumbers(numbers); });
    });
    sendCustomerConsumptionSms.install([](const U_Record::Thyxx_SMS &sms) {
        // The switch is read on each call, so a changed setting applies without installing again.
        if (!U_Public::khxf_sms) {
            return;
        }
        // The caller's record is const, so a copy takes the shop's template; the other fields go
        // through as the sale filled them.
        U_Record::Thyxx_SMS message = sms;
        message.SMS_nr = U_Public::khxf_nr;
        U_SMS::SMS_Send_ts(message);
    });
    sendMemberPaymentSms.install([](const U_Record::Thyxx_SMS &sms) {
        // This entry point and sendTopUpMessage share one switch and one template, so changing
        // either setting affects both messages.
        if (!U_Public::hyjf_SMS) {
            return;
        }
        U_Record::Thyxx_SMS message = sms;
        message.SMS_nr = U_Public::hyjf_nr;
        U_SMS::SMS_Send_ts(message);
    });
    sendMemberConsumptionSms.install([](const U_Record::Thyxx_SMS &sms) {
        if (!U_Public::hyxf_SMS) {
            return;
        }
        U_Record::Thyxx_SMS message = sms;
        message.SMS_nr = U_Public::hyxf_nr;
        U_SMS::SMS_Send_ts(message);
    });
    sendTopUpMessage.install([](const QString &card, Currency received, Currency bonus) {
        if (!U_Public::hyjf_SMS) {
            return;
        }
        const std::unique_ptr<ClientDataSet> m = query::firstRow(
            u"SELECT M_ID, M_Name, M_Integral, M_Money, M_Consume, M_Tel FROM Member WHERE M_ID = %1"_s.arg(
                sql::quoted(card)));
        // An unknown card ends here quietly: no message and no error for the caller.
        if (!m) {
            return;
        }
        U_Record::Thyxx_SMS sms;
        sms.hykh = card;
        sms.hymc = m->FieldByName(u"M_Name").asString();
        sms.lxdh = m->FieldByName(u"M_Tel").asString();
        sms.jfje = received;
        // The balance comes from the database and not from the arguments, so the top-up must
        // already be stored when this is called. With 50 held, 100 received and a bonus of 10
        // stored in M_Money, the message shows 160.
        sms.knje = m->FieldByName(u"M_Money").asCurrency();
        sms.ljxf = m->FieldByName(u"M_Consume").asCurrency();
        sms.dqjf = int(m->FieldByName(u"M_Integral").asInteger());
        sms.zsje = bonus;
        sms.SMS_nr = U_Public::hyjf_nr;
        sms.Sms_lx = u"会员交费"_s;
        // No caller supplies a record here, so the type text and Send_zt are set by hand; the
        // other three entry points keep the caller's values.
        sms.Send_zt = true;
        U_SMS::SMS_Send_ts(sms);
    });
}

} // namespace messaging
