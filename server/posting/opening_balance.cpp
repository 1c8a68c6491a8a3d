#include "opening_balance.h"

#include "bill_number.h"
#include "errors.h"
#include "stored_values.h"

#include <bill_kind.h>

using namespace Qt::Literals::StringLiterals;

namespace posting {

namespace {

constexpr int openingBillKind = 3; // PJ_CK.Dj_zt and PJ_RK.Dj_zt: voucher, and opening balance
static_assert(openingBillKind == int(bills::SalesBillKind::CustomerReceipt) &&
              openingBillKind == int(bills::PurchaseBillKind::SupplierPayment));

} // namespace

QString postOpeningBalance(db::SqlRunner &tx, const OpeningBalance &e, const QDateTime &now)
{
    if (e.amount.isZero()) {
        return {};
    }
    const bool customer = e.party == Party::Customer;
    if (!lockBalance(tx, e.party, e.partyId)) {
        throw Refusal(u"%1[%2]不存在！"_s.arg(customer ? u"客户"_s : u"供货商"_s, e.partyId));
    }
    // Opening stock and opening balances share the "QC" numbers: both are what the shop started with.
    const QString id = nextBillNumber(tx, bills::BillKind::OpeningStock, now.date());
    const QString at = storedDateTime(now);
    if (customer) {
        tx.exec(
            u"INSERT INTO PJ_CK (id, Dj_zt, sm, C_id, C_Name, KhHyZt, Date_Time, ck_jrrq, u_name, Chain_ID, "
            "YS_je, SS_je, YH_je, yfk_je, ss, yh, dqje) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0)"_s,
            {id, openingBillKind, openingBalanceText.toString(), e.partyId, e.partyName,
             int(bills::Counterparty::Customer), at, at, e.operatorName, e.branchId, bound(e.amount)});
    } else {
        tx.exec(u"INSERT INTO PJ_RK (id, Dj_zt, sm, Provide_id, Provide_Name, Date_Time, rk_jrrq, u_name, Chain_ID, "
                "YF_je, SF_je, YH_je, yfk_je, sf, yh, dqje) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0)"_s,
                {id, openingBillKind, openingBalanceText.toString(), e.partyId, e.partyName, at, at, e.operatorName,
                 e.branchId, bound(e.amount)});
    }
    addToBalance(tx, e.party, e.partyId, e.amount);
    return id;
}

} // namespace posting
