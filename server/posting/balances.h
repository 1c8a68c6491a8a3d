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
// Adds `change` to the balance and returns the balance before it, in one statement that also
// locks the row as lockBalance does; nothing (and no change) when there is no such row.
std::optional<Currency> moveBalance(db::SqlRunner &tx, Party party, const QString &id, Currency change);
// moveBalance in two halves, for SqlRunner::execTogether: its statement, and the balance before
// it as that statement's rows tell.
db::PendingStatement balanceMove(Party party, const QString &id, Currency change);
std::optional<Currency> balanceBefore(QSqlQuery &moved, Currency change);

// The cash and bank accounts themselves are moved through account_book.h.
bool accountExists(db::SqlRunner &tx, const QString &account);
// accountExists in two halves, for SqlRunner::execTogether.
db::PendingStatement accountCount(const QString &account);
bool accountExists(QSqlQuery &counted);

} // namespace posting
