// A change of a part's average cost in one warehouse by hand. The stock stays; the change is kept
// in CB_Change with the cost and quantity the server held just before it, whatever the client
// last saw.
#pragma once

#include "db/database.h"

#include <QDateTime>
#include <currency.h>

namespace posting {

struct CostChange
{
    QString partId;
    QString warehouse;
    Currency newCost;
    QString operatorName;
};

struct CostChanged
{
    Currency before;
    double quantity = 0;
};

// Refusals (nothing written): a negative cost; an unknown part, one not kept in stock, or an
// unknown warehouse; a part the warehouse has never held.
CostChanged changeAverageCost(db::SqlRunner &tx, const CostChange &change, const QDateTime &now);

} // namespace posting
