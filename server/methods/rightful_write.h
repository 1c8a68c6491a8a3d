// The preamble of a write method: every right the calling screen needs, then the method's one
// write transaction. A missing right refuses the call before anything is locked.
#pragma once

#include "db/transaction.h"
#include "method_context.h"
#include "settled_bill.h"

#include <initializer_list>
#include <vector>

namespace methods {

inline void requireRights(MethodContext &ctx, std::initializer_list<Right> rights)
{
    for (const Right &right : rights) {
        ctx.requireRight(right.group, right.position);
    }
}

// For a write that screens reach under different rights: any one of `rights` allows it; without
// any, the refusal of the first.
inline void requireAnyRight(MethodContext &ctx, const std::vector<Right> &rights)
{
    for (const Right &right : rights) {
        if (ctx.hasRight(right.group, right.position)) {
            return;
        }
    }
    ctx.requireRight(rights.front().group, rights.front().position);
}

inline db::Transaction &beginWriteUnder(MethodContext &ctx, std::initializer_list<Right> rights)
{
    requireRights(ctx, rights);
    return ctx.beginWrite();
}

} // namespace methods
