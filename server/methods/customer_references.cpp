#include "customer_references.h"

#include "code_references.h"

#include <bill_kind.h>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

// KhHyZt 0: the counterparty is a customer (bills::Counterparty::Customer). The ledger names
// suppliers in the same column, on the purchase kinds.
constexpr CodeReference billReferences[] = {
    {u"PJ_CK", u"C_id", u"KhHyZt = 0"},
    {u"StockChange", u"DW_ID", u"KhHyZt = 0 AND zt NOT IN (2, 3)"},
    {u"TempSheet", u"Provide_id", u"KhHyZt = 0 AND zt IN (4, 5, 6, 44)"},
    {u"Quotations", u"C_ID", u"KhHyZt = 0"},
    {u"pgd", u"C_ID", u"KhHyZt = 0"},
    {u"lld", u"DW_ID", u"KhHyZt = 0"},
    {u"PJ_CK_Temp", u"C_id", nullptr},
    {u"jfjl", u"C_ID", nullptr},
};
static_assert(int(bills::Counterparty::Customer) == 0);

// Renamed with the customer, but no hindrance to a delete (the vehicles go with it).
constexpr CodeReference keptReferences[] = {
    {u"C_CarBasic", u"C_ID", nullptr},
    {u"Member", u"C_id", nullptr},
};

} // namespace

bool customerIsReferenced(db::Transaction &tx, const QString &code)
{
    return isNamedIn(tx, billReferences, code);
}

void renameCustomerEverywhere(db::Transaction &tx, const QString &oldCode, const QString &newCode)
{
    renameIn(tx, billReferences, oldCode, newCode);
    renameIn(tx, keptReferences, oldCode, newCode);
    tx.exec(u"UPDATE CustomerBasic SET C_ID = ? WHERE C_ID = ?"_s, {newCode, oldCode});
}

} // namespace methods
