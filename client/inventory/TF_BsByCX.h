// "报损报溢查询": the saved loss and surplus bills.
#pragma once

#include "inventory/stock_bill_query_screen.h"

class TF_BsByCX : public StockBillQueryScreen
{
public:
    explicit TF_BsByCX(QWidget *parent = nullptr) : StockBillQueryScreen(false, parent) {}
};
