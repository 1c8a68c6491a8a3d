// Opening stock: the quantity and unit cost of one part in one warehouse when the shop starts.
// An entry replaces the earlier opening of the part there, as long as nothing else has moved it.
#pragma once

#include "db/database.h"

#include <QDateTime>
#include <currency.h>

namespace posting {

struct OpeningStock
{
    QString warehouse;
    QString partId;
    Currency unitCost;
    double quantity = 0; // 0 takes the opening back
    QString operatorName;
    QString unit;
    QString barcode;
    QString branchId;
};

// Writes one opening row (kind 1, number "QC…", dated now) in place of the earlier ones and sets
// the stock, its cost and Begin_SL to it. Returns the number, '' when the quantity is 0.
// Refusals (nothing written): a negative quantity or cost; an unknown warehouse; an unknown part
// or one not kept in stock; any other movement of the part in the warehouse; an earlier opening or
// today inside a closed month.
QString postOpeningStock(db::SqlRunner &tx, const OpeningStock &entry, const QDateTime &now);

} // namespace posting
