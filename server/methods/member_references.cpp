/*
 * Lists each table and column that holds a member's card number and hands the list to renameIn
 * when a card changes. An entry's third part is a condition for columns that hold other
 * counterparties' codes too, and nullptr where there is none. A new table that stores card numbers
 * needs an entry here, or its rows keep the old number.
 */
#include "member_references.h"

#include "code_references.h"

#include <bill_kind.h>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

// KhHyZt 1: the counterparty of the bill is a member (bills::Counterparty::Member).
constexpr CodeReference cardReferences[] = {
    {u"Member_Account", u"Member_ID", nullptr},
    {u"Member_Account_FKJL", u"Member_ID", nullptr},
    {u"Member_Consumption", u"Member_ID", nullptr},
    {u"Member_Package", u"Member_ID", nullptr},
    {u"TempSave_Consumption", u"Member_ID", nullptr},
    {u"M_Money", u"M_ID", nullptr},
    {u"M_Integral", u"M_ID", nullptr},
    {u"C_CarBasic", u"M_ID", nullptr},
    {u"CustomerBasic", u"M_ID", nullptr},
    {u"ygtcjl", u"m_id", nullptr},
    {u"MemberSecret", u"M_ID", nullptr},
    {u"PJ_CK", u"C_id", u"KhHyZt = 1"},
    {u"StockChange", u"DW_ID", u"KhHyZt = 1"},
    {u"TempSheet", u"Provide_id", u"KhHyZt = 1"},
    {u"Quotations", u"C_ID", u"KhHyZt = 1"},
    {u"pgd", u"C_ID", u"KhHyZt = 1"},
    {u"lld", u"DW_ID", u"KhHyZt = 1"},
    {u"Member", u"M_ID", nullptr},
};
// The conditions above spell the value 1 inside SQL text, which the compiler cannot check against
// the enum. If the enum changes, the build stops here.
static_assert(int(bills::Counterparty::Member) == 1);

} // namespace

// Neither checks the numbers nor commits. Update_Hyhk first makes sure that the old card exists
// and the new number is free, then commits the rename together with its log entry.
void renameMemberEverywhere(db::Transaction &tx, const QString &oldCard, const QString &newCard)
{
    renameIn(tx, cardReferences, oldCard, newCard);
}

} // namespace methods
