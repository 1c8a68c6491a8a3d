// A member pays back what bills and package sales left open (invariant 12 of member_payment.h).
#pragma once

#include "db/database.h"
#include "member_payment.h"

namespace posting {

struct Repayment
{
    MemberPayment payment; // due: what the window asked for; paid and discount go onto the rows
    QList<qint64> rows;    // the ticked Member_Account ids
};

// Books a repayment ("HK…", returned): paid plus discount go onto the member's ticked rows oldest
// first, never beyond a row's arrears (paid first, then the discount); the card part comes off the
// card within its balance and is recorded on the rows it paid; the payment record (Fk_zt 3) moves
// the account by the part outside the card. Refuses rows that are not the member's open rows, an
// amount above their arrears and a repayment of nothing.
QString postRepayment(db::SqlRunner &tx, const Repayment &repayment, const QDateTime &now);

} // namespace posting
