// The footer of the quick repair order: parts, labour and other charges with a management fee and
// a tax on their sum make the total; the total is paid, discounted, deducted from a prepayment or
// card balance, or owed. Each rule runs when its own field changes and runs the rules of the fields
// it sets, as the edits of the screen fire them. No widgets.
#pragma once

#include <currency.h>

namespace repair {

struct RepairAmounts
{
    Currency parts;      // 配件费用
    Currency labour;     // 工时费用
    Currency other;      // 其它费用
    double feeRate = 0;  // 管理费%
    double taxRate = 0;  // 税  金%
    Currency fee;        // the management fee amount, two decimals
    Currency tax;        // the tax amount, two decimals
    Currency total;      // 合计费用
    Currency paid;       // 实收金额
    Currency discount;   // 优惠金额
    double billRate = 1; // 优惠折扣
    Currency debt;       // 欠款金额
    Currency deduction;  // beside "扣除预付款：" / "储值卡付款："
    Currency balance;    // the prepayment or card balance that may be deducted
    bool deductionEnabled = false;
    bool deductionTicked = false;
    bool onAccount = false; // the payment method's sales-side on-account flag
};

// Parts, labour or other charges changed: fee and tax from their rates on the sum, then the total.
void setCharges(RepairAmounts &a, Currency parts, Currency labour, Currency other);
// A rate changed: its amount, then the total.
void setRates(RepairAmounts &a, double feeRate, double taxRate);
// Fee and tax amounts read back from a temporary bill, then the total.
void setFeeAndTax(RepairAmounts &a, Currency fee, Currency tax);
// The operator typed the paid amount.
void setPaid(RepairAmounts &a, Currency paid);
// The operator typed the discount.
void setDiscount(RepairAmounts &a, Currency discount);
// The operator typed the bill discount rate.
void setBillRate(RepairAmounts &a, double rate);
// The deduction box was clicked into `ticked`.
void setDeductionTicked(RepairAmounts &a, bool ticked);
// Another payment method was chosen.
void setPaymentMethod(RepairAmounts &a, bool onAccount);
// The counterparty changed: its balance, and whether the deduction box may be used; unticked.
void setBalance(RepairAmounts &a, Currency balance, bool deductionEnabled);

} // namespace repair
