// Receipt vouchers (money from a customer, PJ_CK kind 3) and payment vouchers (money to a
// supplier, PJ_RK kind 3). A voucher either pays off open bills, raising their paid amount and
// discount and recording each application (KHFk, GhsFk), or, in prepayment mode, stands alone
// with a negative debt that the counterparty holds as a prepayment. Either way the balance falls
// by the amount and discount and the account moves by the amount (posting.h invariants 5, 6).
#pragma once

#include "bill_posting.h"
#include "db/database.h"

#include <QDateTime>
#include <QList>
#include <currency.h>

namespace posting {

struct VoucherApplication
{
    QString billId;
    Currency paid;     // hkje
    Currency discount; // yhje
};

struct Voucher
{
    Side side = Side::Sales;
    QString counterpartyId;
    QString counterpartyName;
    Currency amount;   // fkje
    Currency discount; // yhje
    QString account;   // fkfs
    QString handler;
    QDateTime date;
    QString remark;
    QString operatorName;
    bool prepayment = false;                // Yfk: applications are ignored
    QList<VoucherApplication> applications; // the ticked bills with something applied
};

// Posts the voucher and returns its number. Refusals (nothing written): a negative or an empty
// voucher; an unknown counterparty or account; in bill mode no bill, a bill that is not the
// counterparty's open bill, an application above the bill's debt, or applications that do not add
// up to the voucher's amount and discount.
QString postVoucher(db::SqlRunner &tx, const Voucher &voucher, const QDateTime &now);

} // namespace posting
