// Where a member card's number is stored outside Member: what a card change must carry along.
#pragma once

#include "db/transaction.h"

namespace methods {

// Every stored reference to the card (bills, payments, packages, parked lines, points and top-up
// records, vehicles, the bound customer, the password) and the member itself take the new number.
void renameMemberEverywhere(db::Transaction &tx, const QString &oldCard, const QString &newCard);

} // namespace methods
