// The session operator's row of the account set as a call finds it: whether the operator may still
// work on a client (u_ht not 0) and its rights strings. The dispatcher reads it once at the start
// of every call, for the session check and for every rights test of that call (MethodContext::
// requireRight, through MethodContext::setOperatorStanding), so nothing of it outlives the call: a stopped operator or
// a changed right is seen by the next call.
#pragma once

#include "db/database.h"

#include <QString>
#include <array>
#include <optional>

struct OperatorStanding
{
    bool mayWork = false;
    // The rights strings by group: 1 U_Setup, 2 U_Purchase, 3 U_Sale, 4 U_Wx, 5 U_Kc, 6 U_Money,
    // 7 U_Other, 8 U_Member, 9 U_mr (index group − 1).
    std::array<QString, 9> rights;
};

// The operator of exactly that name (case-sensitive, whatever the column's collation does), or
// nothing when Users has no such row.
std::optional<OperatorStanding> readOperatorStanding(db::SqlRunner &tx, const QString &name);

// Position `position` (1-based) of rights group `group` is there and not "0". Throws
// std::logic_error for a group or position that does not exist.
bool grantsRight(const OperatorStanding &standing, int group, int position);
