// What the member money operations share: the split of a payment over the ways of paying, the
// member's payment record (Member_Account_FKJL) that books the account it moved, its bill row in
// Member_Account, the card's balance and the staff commissions of a document.
//
// (14) A member's arrears are its open rows: Member.Member_YS − Member_SS − Member_YH equals
//      Σ (YS − SS − YH) of its Member_Account rows with Consumption_ZT ≠ 0 (books_check.h).
// (20) A member's bill on the sales side (sale, return, exchange, repair bill: PJ_CK with KhHyZt 1)
//      has in FK_czk what it took off the card, negative for a refund onto it, and that is the
//      czk of its standing Member_Account row of its number and card (0 without one); a voided
//      bill's row is hidden (Consumption_ZT 0), and every standing row of such a number has its
//      bill.
// (22) No member row is paid beyond what it asked: on every Member_Account row with
//      Consumption_ZT ≠ 0 the open amount YS − SS − YH lies between 0 and YS (a refund's negated
//      row between YS and 0), so that (14) cannot hide one row overpaid behind another left open.
#pragma once

#include "db/database.h"

#include <QDateTime>
#include <QList>
#include <currency.h>

namespace posting {

// Member_Account_FKJL.Fk_zt.
enum class MemberPaymentKind {
    TopUp = 0,
    PackageSale = 1,
    Consumption = 2,
    Repayment = 3,
    TopUpRefund = 4,
    PackageRefund = 5,
};

struct PaymentSplit
{
    Currency cash;
    Currency card; // the stored-value card
    Currency creditCard;
    Currency voucher;
    Currency weChat;
    Currency alipay;

    Currency total() const { return cash + card + creditCard + voucher + weChat + alipay; }
    Currency outsideCard() const { return total() - card; }
    PaymentSplit negated() const { return {-cash, -card, -creditCard, -voucher, -weChat, -alipay}; }
    QList<Currency> parts() const { return {cash, card, creditCard, voucher, weChat, alipay}; }
};

// One payment of a member as the windows send it: due, paid (the split's total), discount.
struct MemberPayment
{
    QString card;
    Currency due;
    Currency paid;
    Currency discount;
    PaymentSplit split;
    QString account; // the account the money outside the card went through
    QString remark;
    QString content;
    QString operatorName;
    QString branchId;
    QString branchName;
};

// Refuses a negative amount, a split that does not add up to the amount paid and a paid amount
// plus discount above the amount due.
void refuseUnsoundPayment(const MemberPayment &payment);

// Refuses a card that does not exist.
void refuseUnknownMember(db::SqlRunner &tx, const QString &card);

// Refuses a card that does not exist or is not in use (M_State other than 0).
void refuseUnusableCard(db::SqlRunner &tx, const QString &card);

// Adds `change` to the card's balance in one atomic update; a change that would leave it below 0
// is refused with `refusal`.
void moveCardBalance(db::SqlRunner &tx, const QString &card, Currency change, const QString &refusal);

// Raises the member's running totals of due, paid and discount.
void raiseMemberTotals(db::SqlRunner &tx, const QString &card, Currency due, Currency paid, Currency discount);

struct MemberAccountRow
{
    QString number;
    int kind = 1; // Consumption_ZT
    Currency due;
    Currency paid;
    Currency discount;
    PaymentSplit split;
};

// Inserts the member's bill row in Member_Account and returns its id.
qint64 insertMemberAccountRow(db::SqlRunner &tx, const MemberPayment &payment, const MemberAccountRow &row,
                              const QDateTime &now);
// The same without its id, as SqlRunner::execLater; `more` are further columns of the row and their
// values.
void writeMemberAccountRow(db::SqlRunner &tx, const MemberPayment &payment, const MemberAccountRow &row,
                           const QDateTime &now, const QList<std::pair<QString, QVariant>> &more = {});

// Inserts the payment record; when `accountEffect` is not 0 it is a money row of the payment's
// account, moved by that amount.
void insertMemberPaymentRecord(db::SqlRunner &tx, const MemberPayment &payment, MemberPaymentKind kind,
                               const QString &number, Currency paid, Currency discount, const PaymentSplit &split,
                               Currency accountEffect, const QDateTime &now);
// The same in two steps, for a bill that takes its number after its account: the account's move
// and what the record shows of it and of the member's totals, then the record under the number
// (as SqlRunner::execLater).
struct BookedMemberPayment
{
    QVariantList before; // the record's values before its DJ_ID
    QVariantList after;  // and after it
};
BookedMemberPayment bookMemberPayment(db::SqlRunner &tx, const MemberPayment &payment, MemberPaymentKind kind,
                                      Currency paid, Currency discount, const PaymentSplit &split,
                                      Currency accountEffect, const QDateTime &now);
void writeMemberPaymentRecord(db::SqlRunner &tx, const BookedMemberPayment &booked, const QString &number);

struct Commission
{
    QString staff;
    Currency amount;
    double rate = 0;
};

// One ygtcjl row per commission other than 0, against the document `number`.
void insertCommissions(db::SqlRunner &tx, const QList<Commission> &commissions, const MemberPayment &payment,
                       const QString &number, const QString &what, Currency amount, const QDateTime &now);

} // namespace posting
