// Packages a member buys and gives back: each line of a sale becomes a balance of uses or units in
// Member_Package; a refund takes uses off the member's own balances and pays their value out.
//
// (15) A package balance is what was bought less what was used and given back:
//      Member_Package.Package_SYCS = Package_cs − Package_Used − Package_TFCS, and it never goes
//      below zero. A consumption that uses a balance raises Package_Used.
#pragma once

#include "db/database.h"
#include "member_payment.h"

namespace posting {

struct PackageLine
{
    QString item; // RepairBasic.r_id (kind 0) or PartBasic.p_id (kind 1)
    qint64 kind = 0;
    qint64 count = 0;
    Currency unitPrice;
    qint64 cycle = 0;
    QString remark;
};

struct PackageSale
{
    MemberPayment payment;
    QString packageId; // empty for a package put together at the counter
    Currency price;
    QList<PackageLine> lines;
};

// Refuses a package without lines, a line of an unknown item or kind or a negative count, and an
// unknown package code.
void refuseUnsoundPackageLines(db::SqlRunner &tx, const QList<PackageLine> &lines);

// Books a sale ("TC…", returned): one balance per line, valid for the package's days (0 for a
// package put together at the counter), the card part within the balance, the member's bill row
// ("套餐交费;…", its debt kept as arrears) and payment record (Fk_zt 1) moving the account by the
// part outside the card.
QString postPackageSale(db::SqlRunner &tx, const PackageSale &sale, const QDateTime &now);

struct PackageRefundLine
{
    qint64 balanceId = 0; // Member_Package.id
    qint64 count = 0;
};

struct PackageRefund
{
    MemberPayment payment; // due = the refund amount, paid out in full
    QList<PackageRefundLine> lines;
};

// Books a refund (a "TC…" number, returned): the counts off the member's own balances, never more
// than is left; an amount above the value of those counts at their package prices, or not paid out
// in full, is refused; the card part goes back onto the card, the bill row ("套餐退费;…") and the
// payment record (Fk_zt 5) carry the amounts negated.
QString postPackageRefund(db::SqlRunner &tx, const PackageRefund &refund, const QDateTime &now);

} // namespace posting
