// A small shop for the sales-side pickers: two warehouses the operator may use and one he may
// not, parts stocked in one, two or no warehouse, a stopped part, a category with a member rate,
// a customer, and members whose types do and do not pay member prices.
#pragma once

#include "pickers_fixture.h"

class SalesPickersTest : public PickersTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // n sales of `part` to `counterparty` (KhHyZt `kind`) at `price`, the newest last.
    void sales(const QString &part, const QString &counterparty, int kind, int n, double price = 10);

private:
    QStringList m_warehouses;
    int m_decimals = 2;
};
