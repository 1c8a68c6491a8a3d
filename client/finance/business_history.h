// The SQL text of the business history: every bill that moved stock in a period, one row per bill
// and line kind, from the sales side (PJ_CK), the purchase side (PJ_RK) and the stock bills
// without money (transfers, losses, surpluses and ledger kinds 11 to 14).
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <data_packet.h>

namespace finance {

// The entries of "单据类型：", in order; index 0 "所有单据".
QStringList businessHistoryKinds();

struct BusinessHistoryFilter
{
    QDate from, to;            // both days included
    int kind = 0;              // index into businessHistoryKinds()
    QStringList warehouses;    // the chosen warehouse, or every permitted one under "所有仓库"
    bool allWarehouses = true; // "所有仓库": also the lines without a warehouse (service items)
    QString handler;           // empty: every handler
    QString branchId;          // empty: every branch
    QString number;            // contained in the bill number or invoice number; empty: any
    QString counterparty;      // the exact name; empty: any
};

// id, zt, ztsm, Date_Time, U_Name, W_Name, DW_Name, Personnel_Name, Settlement, bz, ys, ss, yh_je,
// yfk_je, qkje, wx_zt, bill, by date and bill; bill is the bill number as the database lowers it.
// Every row carries its bill's amounts: the list is shown once keepEachBillsAmountsOnItsFirstRow()
// has done its part.
QString businessHistorySql(const BusinessHistoryFilter &filter);

// Turns the rows of businessHistorySql() into the list shown: a bill listed on several rows (a
// repair bill's service items and parts, a transfer's outgoing and incoming lines) keeps its
// amounts on its first listed row only, the further rows showing 0, so that the column sums count
// each bill once; the bill column goes. Throws PacketError when the rows are not of that SQL.
void keepEachBillsAmountsOnItsFirstRow(DataPacket &rows);

// Active suppliers, customers and members as id, mc, lx ("供货商", "客户", "会员"), dh, dz, in that
// order; with `search` only those whose number, name, short code or phone contains it.
QString counterpartySql(const QString &search);

} // namespace finance
