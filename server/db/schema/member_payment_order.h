// The member payment records (Member_Account_FKJL) of package sales and refunds and of repayments
// move cash and bank accounts like the other money rows: such a record names its account in
// Settlement, its signed effect on it in Account_Je, its place among the account's rows in
// Account_Seq and the account's balance right after it in dqje. Top-up records name no account
// here: their M_Money rows are the money rows.
#pragma once

#include "db/database.h"

namespace db::schema {

// Member_Package.Package_Used and Package_TFCS count the uses and the refunds taken off a balance,
// so that a balance is its purchase less both.
//
// Migration 10: adds the columns; records already stored name no account, and a stored balance
// counts what it is short of its purchase as used.
void orderMemberPayments(Migrator &migrator);

} // namespace db::schema
