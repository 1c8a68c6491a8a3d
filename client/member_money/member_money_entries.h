// The charge windows other subsystems open (the counter's checkout), as typed entry points:
// installed by member_money::registerScreens. Each gives back what the operator confirmed, or
// nullopt when the window was left without OK.
#pragma once

#include "member_money/charge_amounts.h"
#include "shell/entry_point.h"

#include <optional>

namespace member_money {

struct SplitRequest
{
    Currency due;
    Currency cash;        // the cash proposed, usually the due
    Currency card;        // the stored-value card proposed
    Currency cardBalance; // the limit of the card amount
    bool refund = false;  // a package refund: the card amount is not limited
};

struct CashCharge
{
    Currency received;
    Currency discount;
    Currency change;
};

struct CreditCharge
{
    bool whole = true; // "全部挂账"
    Currency payment;  // paid now with a partial credit
    enum class Way { Cash, Card, CreditCard, Voucher } way = Way::Cash;
};

// The member a money window is opened for, as the member screens show it.
struct MemberOnShow
{
    QString card;
    QString name;
    QString type;
    QString balanceText;
    QString phone;
};

// "会员交费" and "会员储值退费": what went onto (off) the card after a save, nullopt without one.
// The openers test their rights first.
inline core::EntryPoint<std::optional<Currency>(const MemberOnShow &)> topUpCard{u"会员交费"};
inline core::EntryPoint<std::optional<Currency>(const MemberOnShow &)> refundCard{u"会员储值退费"};

// "会员还款" for a member who owes `arrears`, with `balance` on the card: true once repaid. The
// window lists the member's open rows itself.
struct MemberArrears
{
    QString card;
    QString name;
    QString phone;
    Currency arrears;
    Currency balance;
};
inline core::EntryPoint<bool(const MemberArrears &)> repayMember{u"会员还款"};

// The member a package window is opened for: shown, and sent with the sale or refund.
struct PackageMember
{
    QString card;
    QString name;
    QString type;
    QString balanceText;
    int birthdayKind = 0; // Member.BirState
    QString birthday;     // "mm-dd"
    qint64 points = 0;
    Currency balance; // the card balance, the limit of the card part
    QString phone;
    QString plate;
};
// "会员套餐交费" for the member a screen shows: the card balance after the sale (the balance given
// less the card part), nullopt without a stored sale. The openers test their rights first.
inline core::EntryPoint<std::optional<Currency>(const PackageMember &)> sellPackage{u"会员套餐交费"};
// "会员套餐退费": the member's balances with something left, expired ones included; the card
// balance after a stored refund, nullopt without one. The openers test their rights first.
inline core::EntryPoint<std::optional<Currency>(const PackageMember &)> refundPackages{u"会员套餐退费"};

// "收费窗口" with the stored-value card (TF_xfsf).
inline core::EntryPoint<std::optional<SplitCharge>(const SplitRequest &)> chargeSplit{u"收费窗口"};
// "现金收费窗口" (TF_xjsf): the bill total.
inline core::EntryPoint<std::optional<CashCharge>(Currency)> chargeCash{u"现金收费窗口"};
// "会员挂账" (TF_gz): the bill total and the card balance.
inline core::EntryPoint<std::optional<CreditCharge>(Currency, Currency)> chargeOnCredit{u"会员挂账"};

} // namespace member_money
