// The right of a member's points change by hand: the member screens' points right (members group,
// position 8) or the car-care counter's (car-care group, position 8). The points dialog needs it
// for the change itself and for the official-account message that tells the member of it.
#pragma once

#include "rightful_write.h"

namespace methods {

inline void requireMemberPointsRight(MethodContext &ctx)
{
    constexpr Right memberPoints{8, 8};
    constexpr Right counterPoints{9, 8};
    requireAnyRight(ctx, {memberPoints, counterPoints});
}

} // namespace methods
