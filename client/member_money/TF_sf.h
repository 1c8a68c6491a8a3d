// "收费窗口" of the stored value: the top-up and the refund of a card take the amount through cash,
// bank card, voucher, WeChat Pay and Alipay, with a remark. The whole amount goes onto (or off)
// the card, so the window takes neither a discount nor a debt.
#pragma once

#include "member_money/split_charge_window.h"

class TF_sf : public SplitChargeWindow
{
    Q_OBJECT

public:
    explicit TF_sf(QWidget *parent = nullptr);

    QLineEdit *AdvEdit9 = nullptr; // 备注：

    void Button1Click();
};
