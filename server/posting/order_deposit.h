// The deposit of a sales or purchase order. It is money received from the customer (or paid to
// the supplier) in advance, so it is booked at once as a voucher of the order's own number
// (PJ_CK or PJ_RK kind 3) with a negative debt: the counterparty holds it as a prepayment and
// the account moves (posting.h invariants 5, 6, 9). The bill later made from the order consumes it
// by deducting it from that prepayment (yfk), and marks the order posted.
#pragma once

#include "bill_posting.h"
#include "db/database.h"

#include <QDateTime>
#include <currency.h>

namespace posting {

// sm of the deposit vouchers.
inline constexpr QStringView salesDepositText = u"销售订单定金";
inline constexpr QStringView purchaseDepositText = u"采购订单定金";

struct Deposit
{
    Side side = Side::Sales;
    QString orderId;
    QString counterpartyId;
    QString counterpartyName;
    QString account;
    Currency amount;
    QDateTime date;
    QString handler;
    QString remark;
    QString operatorName;
    QString branchId;
};

// Books the deposit (nothing for 0). Refusals: unknown counterparty or account.
void bookDeposit(db::SqlRunner &tx, const Deposit &deposit, const QDateTime &now);
// Takes back the deposit booked for `orderId`, if any, from the stored voucher: before an order is
// saved again with its new deposit.
void withdrawDeposit(db::SqlRunner &tx, Side side, const QString &orderId);
// The deposit booked for `orderId` (0 when none).
Currency bookedDeposit(db::SqlRunner &tx, Side side, const QString &orderId);

} // namespace posting
