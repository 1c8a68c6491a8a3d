// The SQL text of the cash and bank window: the summary per account (balance before the period,
// the period's movements, balance after it) and the movement list with one opening row per account.
#pragma once

#include <QDate>
#include <QString>

namespace finance {

struct CashBookFilter
{
    QDate from, to;  // both days included
    QString account; // empty: every account
};

// Settlement, qcje (before the period: opening amount and every earlier movement), je (the
// period's movements), qmje (qcje + je); one row per account, also an account that did not move
// and a name that movements carry but that is no longer an account.
QString cashSummarySql(const CashBookFilter &filter);

// Settlement, rq, jrrq, zje (signed), Personnel_Name, sm, bz, T_ID, dqje: first one "期初建账" row
// per account (rq empty, zje the opening amount), then the period's movements of every source by
// date. dqje is the account's balance after the row in this order: the opening amount for the
// opening row, then the running sum of every earlier movement, before the period included. The
// stored dqje follows the order of posting, which a bill dated before earlier entries leaves.
QString cashMovementsSql(const CashBookFilter &filter);

} // namespace finance
