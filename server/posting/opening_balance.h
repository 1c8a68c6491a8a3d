// The opening balance of a customer or supplier: what it owed (or, negative, had paid ahead) when
// the shop started, kept as an opening bill ("期初建账", header kind 3) so that the balance stays
// the sum of the party's bills (posting.h invariant 5) and the receivables screens list it.
#pragma once

#include "balances.h"
#include "db/database.h"

#include <QDateTime>
#include <currency.h>

namespace posting {

struct OpeningBalance
{
    Party party = Party::Customer;
    QString partyId;
    QString partyName;
    Currency amount; // the debt; negative for a prepayment
    QString operatorName;
    QString branchId;
};

inline constexpr QStringView openingBalanceText = u"期初建账";

// Writes the opening bill (number "QC…", dated now) and adds the amount to the party's balance.
// Nothing happens for an amount of 0. Refuses an unknown party (nothing written).
QString postOpeningBalance(db::SqlRunner &tx, const OpeningBalance &entry, const QDateTime &now);

// Replaces the opening balance `previous` of the party by entry.amount: the opening bill keeps its
// number and date with the new amount, goes away for 0, or is written when there was none, and the
// balance moves by the difference. The caller decides that nothing has moved the balance since the
// opening. Returns false, writing nothing, when the opening bill has been paid or discounted off:
// its amount is then no longer the party's to restate.
bool replaceOpeningBalance(db::SqlRunner &tx, const OpeningBalance &entry, Currency previous, const QDateTime &now);

} // namespace posting
