// "报损单": writes parts off the stock of one warehouse.
#pragma once

#include "inventory/stock_bill_screen.h"

class TF_Bsd : public StockBillScreen
{
public:
    explicit TF_Bsd(QWidget *parent = nullptr) : StockBillScreen(inventory::StockBillKind::Loss, parent) {}
};
