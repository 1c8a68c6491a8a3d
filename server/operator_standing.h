// The session operator's row of the account set as a call finds it: whether the operator may still
// work on a client (u_ht not 0) and its rights strings. The dispatcher reads it once at the start
// of every call, for the session check and for every rights test of that call (MethodContext::
// requireRight, through CallStanding), so nothing of it outlives the call: a stopped operator or a
// changed right is seen by the next call.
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

// The standing of the call running on this thread, from construction to destruction: the
// dispatcher holds one around a method, and requireRight tests it instead of reading the row
// again. Work the method hands to other threads finds none there and reads the row itself.
class CallStanding
{
public:
    explicit CallStanding(const OperatorStanding *standing);
    ~CallStanding();
    CallStanding(const CallStanding &) = delete;
    CallStanding &operator=(const CallStanding &) = delete;

    // Null outside a call or where the dispatcher read none (methods open before login).
    static const OperatorStanding *current();

private:
    const OperatorStanding *m_previous;
};
