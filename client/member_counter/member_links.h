// The member dialogs and the message the counter needs beyond the money windows, as typed entry
// points: installed by the members and messaging subsystems, which own the editor, the point
// dialogs and the sending.
#pragma once

#include "messaging/U_Record_sms.h"
#include "shell/entry_point.h"

#include <QString>
#include <optional>

namespace member_counter {

// The member a point dialog opens for (member mode, "会员编号：", "会员姓名：", "会员类型：").
struct PointsOwner
{
    QString card;
    QString name;
    QString type;
    QString pointsText; // as the counter shows it
    qint64 points = 0;
};
// "会员积分增加" / "会员积分减少": the points entered (AdvEdit1) after a stored change, nullopt
// without one.
inline core::EntryPoint<std::optional<qint64>(const PointsOwner &)> raisePoints{u"会员积分增加"};
inline core::EntryPoint<std::optional<qint64>(const PointsOwner &)> lowerPoints{u"会员积分减少"};

// "修改会员信息" for the member of `card`, prefilled from the member row: the editor's trimmed card
// number after a stored change, empty when cancelled.
inline core::EntryPoint<QString(const QString &card)> editMember{u"修改会员信息"};

// The consumption message of a package use, when those messages are switched on (hyxf_SMS): the
// record as the counter filled it, sent with the shop's consumption template (hyxf_nr).
inline core::EntryPoint<void(const U_Record::Thyxx_SMS &sms)> sendConsumptionSms{u"会员消费短信"};

} // namespace member_counter
