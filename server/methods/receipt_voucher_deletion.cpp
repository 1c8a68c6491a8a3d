// Deleting a customer receipt voucher (Delete_Skd): the same body as the supplier side's payment
// voucher (voucher_deletions.h) on the sales tables.
#include "method_table.h"
#include "voucher_deletions.h"

namespace methods {

namespace {

// The right that lets an operator take receipts also takes a receipt back.
constexpr Right customerReceipt{3, 7};

int Delete_Skd(MethodContext &ctx, QString &Result_Str, const QString &id, const QString &u_name)
{
    deleteVoucherUnder(ctx, posting::Side::Sales, customerReceipt, id, u_name);
    return 0;
}

} // namespace

void addReceiptVoucherDeletionMethods(MethodTable &table)
{
    table.add("Delete_Skd", Delete_Skd);
}

} // namespace methods
