// The member dialogs other subsystems open, as typed entry points: a subsystem links this header's
// library, never the member screens. Installed by members::registerScreens.
#pragma once

#include "members/member_lists.h"
#include "shell/entry_point.h"

namespace members {

// "添加会员" from another editor (the customer editor): the new member's card number, or empty when
// the operator cancelled. The opener checks the add right first.
inline core::EntryPoint<QString()> addMember{u"添加会员"};
// "选择会员" for a bill: the chosen member's card number, or empty when the operator cancelled; the
// general member picker (pickers::selectMember) with the card alone.
inline core::EntryPoint<QString()> selectMember{u"选择会员"};

} // namespace members
