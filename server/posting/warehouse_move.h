// A warehouse move: the whole stock of one warehouse goes into another in one step. Every Stock
// row of the source with stock leaves at its average (a TransferOut ledger row) and joins the
// target's moving average at that cost (a TransferIn row), all under one transfer number, so that
// the transfer query and its reprint show the move as the transfer it is; the move itself
// is one Stock_Yk row with the totals worked out here, never taken from the client.
#pragma once

#include "db/database.h"

#include <QDateTime>
#include <currency.h>

namespace posting {

struct WarehouseMove
{
    QString source;
    QString target;
    QString handler;
    QString remark;
    QString operatorName;
};

struct MovedStock
{
    QString number; // the number of the ledger rows
    double quantity = 0;
    Currency value; // Σ quantity × average of the source
};

// Moves the stock, dated `now`, and records the move.
// Refusals (nothing written): no, an unknown or the same warehouse on either side; a part of the
// source below zero (a move takes stock out only); the present day inside a closed month.
MovedStock moveWarehouse(db::SqlRunner &tx, const WarehouseMove &move, const QDateTime &now);

} // namespace posting
