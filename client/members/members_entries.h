// The member dialogs other subsystems open, as typed entry points: a subsystem links this header's
// library, never the member screens. Installed by members::registerScreens.
#pragma once

#include "members/member_lists.h"
#include "shell/entry_point.h"

#include <optional>

namespace members {

// "添加会员" from another editor (the customer editor): the new member's card number, or empty when
// the operator cancelled. The opener checks the add right first.
inline core::EntryPoint<QString()> addMember{u"添加会员"};

// The member a points dialog opens for (member mode, "会员编号：", "会员姓名：", "会员类型：").
struct PointsOwner
{
    QString card;
    QString name;
    QString type;
    QString pointsText; // as the opener shows it
    qint64 points = 0;
};
// "会员积分增加" / "会员积分减少": the points entered after a stored change, nullopt without one.
inline core::EntryPoint<std::optional<qint64>(const PointsOwner &)> raisePoints{u"会员积分增加"};
inline core::EntryPoint<std::optional<qint64>(const PointsOwner &)> lowerPoints{u"会员积分减少"};
// "修改会员信息" for the member of `card`: the editor's trimmed card number after a stored change,
// empty when cancelled or when no such member exists. The opener checks the edit right first.
inline core::EntryPoint<QString(const QString &card)> editMember{u"修改会员信息"};

} // namespace members
