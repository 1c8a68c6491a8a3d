// The member payment records as the statistics read them: a top-up's content (NR) begins with its
// kind ("储值卡交费", "储值卡退费") before the operator's remark, a new member's opening payment is
// cash in the payment split (xj), and the ledger rows of a member consumption name the member.
#pragma once

#include "db/database.h"

namespace db::schema {

// Migration 14: mends the rows stored before these were written so.
void mendMemberPaymentContent(Migrator &migrator);

} // namespace db::schema
