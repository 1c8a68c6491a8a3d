// The messaging screens other subsystems open, as typed entry points: a subsystem links this
// header's library, never the messaging screens. Installed by messaging::registerScreens.
#pragma once

#include "messaging/U_Record_sms.h"
#include "shell/entry_point.h"

#include <QStringList>
#include <currency.h>

namespace messaging {

// The SMS centre on "自定义短信群发" with these numbers in its list (reminders, member and customer
// reports, prospective members).
inline core::EntryPoint<void(const QStringList &numbers)> sendToNumbers{u"短信群发"};
// The customer consumption message of a sale, when the shop's template is on: the record's
// template is the shop's, the rest the bill's own counterparty and amounts.
inline core::EntryPoint<void(const U_Record::Thyxx_SMS &sms)> sendCustomerConsumptionSms{u"客户消费短信"};

// The top-up message to the member of `card` (its balance read after the top-up), when the
// top-up messages are switched on.
inline core::EntryPoint<void(const QString &card, Currency received, Currency bonus)> sendTopUpMessage{u"会员交费短信"};

// The member-payment message of a package sale, when those messages are switched on: the record
// as the sale filled it, with the shop's member-payment template.
inline core::EntryPoint<void(const U_Record::Thyxx_SMS &sms)> sendMemberPaymentSms{u"会员套餐交费短信"};

// The member consumption message of a checkout, when those messages are switched on: the record as
// the checkout filled it, with the shop's consumption template.
inline core::EntryPoint<void(const U_Record::Thyxx_SMS &sms)> sendMemberConsumptionSms{u"会员消费短信"};

// Checks `text` with the gateway and, when it may go, sends it to `numbers` (one a line); the
// attempt is logged either way with `remark` and the count of numbers. Whether the check let the
// text go, the gateway's code (0 sent) and the status text.
struct CheckedSend
{
    bool checked = false;
    int code = -1;
    QString status;
};
inline core::EntryPoint<CheckedSend(const QString &numbers, const QString &text, const QString &remark)>
    sendCheckedText{u"发送短信"};

} // namespace messaging
