// Balances of customers and suppliers, and of the cash and bank accounts (Settlement), as bills
// change them (invariants 5 and 6 of posting.h).
#pragma once

#include "db/database.h"

#include <currency.h>
#include <optional>

namespace posting {

enum class Party { Customer, Supplier };

// The party's balance (C_Money, Provide_Money), locked on PostgreSQL until the bill commits;
// nullopt when there is no such customer or supplier.
std::optional<Currency> lockBalance(db::SqlRunner &tx, Party party, const QString &id);
void addToBalance(db::SqlRunner &tx, Party party, const QString &id, Currency change);

bool accountExists(db::SqlRunner &tx, const QString &account);
// Adds `change` to the account's balance with one atomic update and returns the balance after it,
// the dqje of the money row that caused it. Throws Refusal for an unknown account.
Currency moveAccount(db::SqlRunner &tx, const QString &account, Currency change);

} // namespace posting
