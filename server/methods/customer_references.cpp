#include "customer_references.h"

#include <bill_kind.h>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

struct Reference
{
    const char16_t *table;
    const char16_t *column;
    // Keeps the rows whose counterparty is a customer rather than a member card of the same code.
    const char16_t *customersOnly;
};

// KhHyZt 0: the counterparty is a customer (bills::Counterparty::Customer).
constexpr Reference billReferences[] = {
    {u"PJ_CK", u"C_id", u"KhHyZt = 0"},
    {u"StockChange", u"DW_ID", u"KhHyZt = 0"},
    {u"TempSheet", u"Provide_id", u"KhHyZt = 0 AND zt IN (4, 5, 6, 44)"},
    {u"Quotations", u"C_ID", u"KhHyZt = 0"},
    {u"pgd", u"C_ID", u"KhHyZt = 0"},
    {u"lld", u"DW_ID", u"KhHyZt = 0"},
    {u"PJ_CK_Temp", u"C_id", nullptr},
    {u"jfjl", u"C_ID", nullptr},
};
static_assert(int(bills::Counterparty::Customer) == 0);

// Renamed with the customer, but no hindrance to a delete (the vehicles go with it).
constexpr Reference keptReferences[] = {
    {u"C_CarBasic", u"C_ID", nullptr},
    {u"Member", u"C_id", nullptr},
};

QString whereOf(const Reference &r)
{
    QString where = u"%1 = ?"_s.arg(QString::fromUtf16(r.column));
    if (r.customersOnly) {
        where += u" AND "_s + QString::fromUtf16(r.customersOnly);
    }
    return where;
}

void rename(db::Transaction &tx, const Reference &r, const QString &oldCode, const QString &newCode)
{
    tx.exec(
        u"UPDATE %1 SET %2 = ? WHERE %3"_s.arg(QString::fromUtf16(r.table), QString::fromUtf16(r.column), whereOf(r)),
        {newCode, oldCode});
}

} // namespace

bool customerIsReferenced(db::Transaction &tx, const QString &code)
{
    for (const Reference &r : billReferences) {
        if (tx.scalar(u"SELECT 1 FROM %1 WHERE %2 LIMIT 1"_s.arg(QString::fromUtf16(r.table), whereOf(r)), {code})
                .isValid()) {
            return true;
        }
    }
    return false;
}

void renameCustomerEverywhere(db::Transaction &tx, const QString &oldCode, const QString &newCode)
{
    for (const Reference &r : billReferences) {
        rename(tx, r, oldCode, newCode);
    }
    for (const Reference &r : keptReferences) {
        rename(tx, r, oldCode, newCode);
    }
    tx.exec(u"UPDATE CustomerBasic SET C_ID = ? WHERE C_ID = ?"_s, {newCode, oldCode});
}

} // namespace methods
