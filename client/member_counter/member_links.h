// The member dialogs and the message the counter needs beyond the money windows: the entries of
// the members and messaging subsystems, which own the editor, the points dialogs and the sending.
#pragma once

#include "members/members_entries.h"
#include "messaging/messaging_entries.h"

namespace member_counter {

using members::PointsOwner;
inline auto &raisePoints = members::raisePoints;
inline auto &lowerPoints = members::lowerPoints;
inline auto &editMember = members::editMember;
// The consumption message, when those messages are switched on (hyxf_SMS), with the shop's
// consumption template (hyxf_nr).
inline auto &sendConsumptionSms = messaging::sendMemberConsumptionSms;

} // namespace member_counter
