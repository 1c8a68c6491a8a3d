// The checkout's arithmetic without widgets: the bill total as it is charged, the line ids, the
// payment choice and its refusals, the amounts each charge window leaves, and the payment text.
#pragma once

#include "member_money/member_money_entries.h"

#include <QString>
#include <currency.h>

namespace member_consumption {

// "0.00元": an amount of the totals labels.
QString yuanText(double amount);
// The bill total field's text: the sum rounded to `decimals` (U_Public::htxsw) decimals, halves
// away from zero, shown with 0, 1 or (any other value) 2 decimals. This is the amount charged.
QString billTotalText(double sum, int decimals);

// The ids of the lines of one checkout: 1, 2, 3, … in the order the lines are added, so that two
// lines (and their commission rows) never share one, whatever is deleted in between.
class LineIds
{
public:
    qint64 next() { return ++m_last; }

private:
    qint64 m_last = 0;
};

// The payments of "会员交费".
enum class Payment { Cash, StoredValue, CreditCard, Voucher, WeChat, Alipay, Split, OnCredit, Park };

// The refusal of "结账(F5)" before any window opens: the card balance too low for "储值卡", or
// "挂账" without the right to put a consumption on credit. Empty when the settlement may go on.
QString settlementRefusal(Payment payment, Currency total, Currency cardBalance, bool mayPutOnCredit);

// What a settlement charges, as the header carries it.
struct Settlement
{
    Currency ys;   // due
    Currency ss;   // paid now
    Currency yh;   // discount
    Currency xj;   // cash received
    Currency ssxj; // cash kept
    Currency czk;  // stored-value card
    Currency xyk;  // bank or credit card
    Currency djq;  // voucher
    Currency wx;
    Currency zfb;
    Currency zl; // change

    Currency debt() const { return ys - ss - yh; }
};

// Every payment starts here: due and paid the total, everything else 0.
Settlement wholeBill(Currency total);
// The payments that take the whole total by one method without a window.
Settlement paidBy(Payment payment, Currency total);
Settlement paidInCash(Currency total, const member_money::CashCharge &cash);
Settlement paidSplit(const member_money::SplitCharge &split);
Settlement paidOnCredit(Currency total, const member_money::CreditCharge &credit);

// What "联合结账" proposes: the card takes what it can of the total, cash the rest.
member_money::SplitRequest splitProposal(Currency total, Currency cardBalance);

// The bill's payment text: the first method with an amount (cash kept, card, voucher, bank card,
// WeChat Pay, Alipay), "现金" when there is none.
QString paymentText(const Settlement &s);

} // namespace member_consumption
