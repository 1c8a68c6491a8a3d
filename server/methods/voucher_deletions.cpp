// Deleting a payment or receipt voucher: its applications to bills, the counterparty's
// balance and the account are put back in one transaction (posting/voucher_deletion.h).
#include "voucher_deletions.h"

#include "errors.h"
#include "method_table.h"
#include "posting/voucher_deletion.h"
#include "settled_bill.h"

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

// The right that lets an operator pay suppliers also takes a payment back.
constexpr Right supplierPayment{2, 7};
constexpr int voucherIdWidth = 20;
constexpr int operatorWidth = 20;

int Delete_Fkd(MethodContext &ctx, QString &Result_Str, const QString &id, const QString &u_name)
{
    deleteVoucherUnder(ctx, posting::Side::Purchase, supplierPayment, id, u_name);
    return 0;
}

} // namespace

void addVoucherDeletionMethods(MethodTable &table)
{
    table.add("Delete_Fkd", Delete_Fkd);
}

void deleteVoucherUnder(MethodContext &ctx, posting::Side side, Right right, const QString &id, const QString &u_name)
{
    ctx.requireRight(right.group, right.position);
    const QString number = id.trimmed();
    if (number.isEmpty() || number.size() > voucherIdWidth || u_name.size() > operatorWidth) {
        throw Refusal(side == posting::Side::Sales ? u"收款单号不正确！"_s : u"付款单号不正确！"_s);
    }
    posting::VoucherDeletion request{side, number, sessionOperator(ctx, u_name), ctx.now()};
    db::Transaction &tx = ctx.beginWrite();
    posting::deleteVoucher(tx, request);
    tx.commit();
}

} // namespace methods
