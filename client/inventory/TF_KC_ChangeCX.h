// "库存调拔查询": the saved transfers between warehouses.
#pragma once

#include "inventory/stock_bill_query_screen.h"

class TF_KC_ChangeCX : public StockBillQueryScreen
{
public:
    explicit TF_KC_ChangeCX(QWidget *parent = nullptr) : StockBillQueryScreen(true, parent) {}
};
