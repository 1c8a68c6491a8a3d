// The parts of a sale that their warehouses cannot supply. The lines' quantities (in the part's
// main unit) are summed per part and warehouse and set against the stock, so two lines of one part
// that each fit but together do not are caught. Temporary parts, parts not kept in stock
// (PartBasic.Kc_SP) and unknown parts are not counted; nothing is short where the account set
// lets stock fall below zero (Sys_Setup.Fkc).
//
// Select_Fkcxs lists these rows for the sale screen, and the settled sale refuses itself with them
// before it touches the stock, so the screen and the save judge a bill alike.
#pragma once

#include "bill.h"
#include "db/database.h"
#include "stock.h"

#include <QList>

namespace posting {

struct Shortage
{
    QString partId;
    QString warehouse;
    double held = 0;   // Stock.Part_SL
    double wanted = 0; // Σ quantity of the bill's lines
};

// In the order the lines first name each part and warehouse. `locked` is the stock the calling
// bill already holds under its lock (lockStock); a key missing there is read from the database.
// `facts` are the lines' part facts (partFacts) when the caller has read them, `negativeAllowed`
// the account set's setting (negativeStockAllowed) likewise; with it set, nothing is short.
QList<Shortage> shortStock(db::SqlRunner &tx, const QList<BillLine> &lines, const LockedStock *locked = nullptr,
                           const QList<std::optional<PartFacts>> *facts = nullptr,
                           std::optional<bool> negativeAllowed = std::nullopt);

// The sale screen's box: "以下配件库存数量小于出库数量：", then one line per shortage
// "配件编号[…]，库存数量[…]，出库数量[…]", each ending in a carriage return.
QString shortStockText(const QList<Shortage> &shortages);

} // namespace posting
