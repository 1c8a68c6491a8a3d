// The books check: tests the invariants (1), (2), (5), (6) (the sums and the dqje chain of every
// account), (9), (10), (11), (12) and (13) of posting.h, (14) of member_payment.h, (15) of
// member_packages.h, (17) of repair_posting.h, (19) of member_consumption.h and (20) and (22) of
// member_payment.h on an account set
// and names every one that does not hold. Later kinds of balances add their checks here.
#pragma once

#include "db/database.h"

#include <QList>

namespace posting {

struct Violation
{
    int invariant; // the number in posting.h
    QString text;
};

// Reads only; runs inside the caller's transaction.
QList<Violation> checkBooks(db::SqlRunner &tx);

} // namespace posting
