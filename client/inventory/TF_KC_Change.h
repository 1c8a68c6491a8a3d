// "库存调拔": moves parts from a sending into a receiving warehouse.
#pragma once

#include "inventory/stock_bill_screen.h"

class TF_KC_Change : public StockBillScreen
{
public:
    explicit TF_KC_Change(QWidget *parent = nullptr) : StockBillScreen(inventory::StockBillKind::Transfer, parent) {}
};
