// "收费窗口": a payment split over cash, the stored-value card, bank card, voucher, WeChat Pay and
// Alipay, with a discount and a possible debt. The card amount stays within the card balance
// except for a package refund; a debt needs the debt right and a confirmation.
#pragma once

#include "member_money/split_charge_window.h"

class TF_xfsf : public SplitChargeWindow
{
    Q_OBJECT

public:
    explicit TF_xfsf(QWidget *parent = nullptr);

    void Button1Click();
};
