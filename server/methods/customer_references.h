// Where a customer's code is stored outside CustomerBasic: what a delete must find empty and what
// a code change must carry along.
#pragma once

#include "db/transaction.h"

namespace methods {

// A bill, movement, temporary bill, quotation, dispatch or requisition, or a points entry names
// the customer.
bool customerIsReferenced(db::Transaction &tx, const QString &code);
// Every stored reference to the customer, the vehicles and the bound member card included, and
// the customer itself take the new code.
void renameCustomerEverywhere(db::Transaction &tx, const QString &oldCode, const QString &newCode);

} // namespace methods
