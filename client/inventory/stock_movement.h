// The stock movement report "进销存变动情况" without widgets: for every part of a filter the opening
// stock, what came in and went out by kind and the closing stock, in quantities and amounts.
// The closing stock is the current stock rolled back over everything after the range (ledger rows
// and unsettled requisitions); the opening stock is the closing rolled back over the range.
// Every movement is valued at its line's unit cost (StockChange.cb), so that opening value + in −
// out = closing value holds for the amounts as it does for the quantities.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <data_packet.h>

namespace inventory {

// The filter record of the report, five texts in this order.
struct TStockBD
{
    QString rq1;  // first day, "yyyy-mm-dd"
    QString rq2;  // last day, "yyyy-mm-dd"
    QString ckmc; // warehouse; empty for every warehouse
    QString spmc; // part text, untrimmed; empty for no part text filter
    QString splx; // class filter ",'code',…" (used without its first character); empty for all
};

// spid, spmc, dw, then per column group a quantity (Float) and an amount (Currency): qc, cg, xt,
// by, dr, cfrk, kbrk, rkz, xs, ct, bs, dc, cfck, kbck, ckz, qm.
QList<FieldDef> movementReportFields();

// The parts of the report: P_ID, p_name, P_Unit, P_Type, P_Brand.
QString movementPartsSql(const TStockBD &filter);
// Per part after the last day: rsl, csl (quantities in and out), rcb, ccb (their values).
QString movementsAfterSql(const TStockBD &filter);
// Per part and column group inside the range: p_id, g (the group's number: cg, xt, by, dr, cfrk,
// kbrk, then xs, ct, bs, dc, cfck, kbck from 0), sl and je (its quantity and amount).
QString movementRangeSql(const TStockBD &filter);
// Per part now: kcsl, kcje (quantity and value of stock).
QString currentStockSql(const TStockBD &filter);
// Per part: sl and zje of the unsettled requisitions inside the range (`after` false) or after
// it (`after` true).
QString requisitionsSql(const TStockBD &filter, bool after);

// The results of the six queries, each keyed by its p_id column.
struct MovementSources
{
    DataPacket parts, after, range, stock, requisitions, requisitionsAfter;
};
// One row per part of `sources.parts`, in its order, merged from the other results.
DataPacket mergeMovements(const MovementSources &sources);

} // namespace inventory
