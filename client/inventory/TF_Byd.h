// "报溢单": books parts found in excess into one warehouse.
#pragma once

#include "inventory/stock_bill_screen.h"

class TF_Byd : public StockBillScreen
{
public:
    explicit TF_Byd(QWidget *parent = nullptr) : StockBillScreen(inventory::StockBillKind::Surplus, parent) {}
};
