// The member dialogs other subsystems open, as typed entry points: a subsystem links this header's
// library, never the member screens. Installed by members::registerScreens.
#pragma once

#include "members/member_lists.h"
#include "shell/entry_point.h"

namespace members {

// "添加会员" from another editor (the customer editor): the new member's card number, or empty when
// the operator cancelled. The opener checks the add right first.
inline core::EntryPoint<QString()> addMember{u"添加会员"};

} // namespace members
