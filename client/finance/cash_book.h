// The SQL text of the cash and bank window: the summary per account (balance before the period,
// the period's movements, balance after it) and the movement list with one opening row per account.
#pragma once

#include <QDate>
#include <QString>
#include <data_packet.h>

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

// Settlement, rq, jrrq, zje (signed), Personnel_Name, sm, bz, T_ID, dqje, account: first one
// "期初建账" row per account (rq empty, zje the opening amount), then the period's movements of
// every source by date. account is the account's name as the database lowers it. After an
// account's opening row comes a row that is not listed, zje NULL and dqje what the account's
// movements before the period add up to; dqje is 0 on the other rows. The list is shown once
// carryRunningBalances() has made them into the balances.
QString cashMovementsSql(const CashBookFilter &filter);

// Turns the rows of cashMovementsSql() into the list shown: dqje becomes the account's balance
// after the row in the rows' order (the opening amount on the opening row, then the running sum
// of every movement, those before the period included); the rows of the earlier movements and the
// account column go. The stored
// dqje follows the order of posting instead, which a bill dated before earlier entries leaves.
// Throws PacketError when the rows are not of that SQL.
void carryRunningBalances(DataPacket &movements);

} // namespace finance
