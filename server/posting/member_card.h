// Member cards: the money on a card and its points (invariants 10 and 11 of posting.h). Each
// change is one atomic update of the Member row together with the record that explains it, inside
// the method's transaction, so a card never holds more or less than its records say.
//
// LOCKING. On PostgreSQL the update of the Member row locks it until the commit; a card opening
// then takes the account (account_book.h), in the order of posting.h.
#pragma once

#include "db/database.h"
#include "member_payment.h"

#include <QDateTime>
#include <currency.h>

namespace posting {

// What a new card starts with: `balance` on the card, of which `received` was paid into
// `account`; the rest is a bonus. Received 0 (an imported card) moves no account.
struct CardOpening
{
    QString card;
    Currency balance;
    Currency received;
    QString account;
    QString operatorName;
    QString branchId;
    QString branchName;
};

// Books the opening balance of a card already inserted with M_Money 0: a top-up record (number
// "CZ…"), a payment row of the member's bills, its payment record, the account's money row, and
// the balance on the card. Nothing happens for a balance of 0. Refuses a negative balance, an
// amount received outside 0 … balance, and an unknown account when money was received.
void postCardOpening(db::SqlRunner &tx, const CardOpening &opening, const QDateTime &now);

// A top-up (every amount 0 or more) or a refund from the card (every amount 0 or less): `received`
// went through `account`, split over the ways of paying; the card moves by received + bonus.
struct CardTopUp
{
    Currency received;
    Currency bonus;
    MemberPayment payment; // card, split, account, remark, operator and branch
};

// Books a top-up or a refund: its number ("CZ…", returned), the M_Money record that is the money row
// of the account, the member's bill row and payment record (Fk_zt 0, or 4 for a refund), and the
// card's balance. Refuses an unknown card, amounts of mixed signs or all 0, a split that does not
// add up to `received` or that uses the card itself, a missing account for money received and a
// refund above the balance.
QString postCardTopUp(db::SqlRunner &tx, const CardTopUp &topUp, const QDateTime &now);

struct PointsChange
{
    QString owner; // member card or customer code
    qint64 change = 0;
    QString remark;
    QString operatorName;
};

// Adds `change` (negative to take points off) to the member's points and writes its M_Integral
// record; returns the points after it. Refuses an unknown card and a change that would leave fewer
// than 0 points, judged on the stored value in the same update.
qint64 changeMemberPoints(db::SqlRunner &tx, const PointsChange &change, const QDateTime &now);

// The same for a customer's points (CustomerBasic.C_Jf), with its jfjl record.
qint64 changeCustomerPoints(db::SqlRunner &tx, const PointsChange &change, const QDateTime &now);

} // namespace posting
