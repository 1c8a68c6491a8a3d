// Stocktaking sheets (StockPD): a counting list of one warehouse, saved open (PDZT 0) while the
// count goes on, and posted once. Posting sets the stock of every line to its counted quantity:
// the difference against the stock at the time of posting goes out on a loss bill or in on a
// surplus bill (stock_bill.h), both dated on the day of posting, and the sheet's rows are stored
// posted (PDZT 1) with the number of the bill that carried their difference in PD_Djid.
#pragma once

#include "db/database.h"

#include <QDateTime>
#include <QList>
#include <currency.h>
#include <data_packet.h>

namespace posting {

struct SheetLine
{
    QString partId; // spid / P_ID
    QString partName;
    QString unit;
    QString model;           // gg
    double bookQuantity = 0; // kcsl: the stock when the sheet was made
    Currency unitCost;       // dj / kccb
    double counted = 0;      // pdsl
    bool isCounted = false;  // zt
};

struct Sheet
{
    QString id; // PD_ID
    QString warehouse;
    QString handler;
    QString operatorName;
    QString branchId;
    QString remark;
    QList<SheetLine> lines;
};

// The open sheet: the counting list and the one-row header (w_name, Personnel_Name, U_name,
// Chain_ID, pd_id). Throws BadParameters for bad packets.
Sheet readOpenSheet(const DataPacket &lines, const DataPacket &header);
// The posting: the counted lines and the standard bill header, whose DD_ID names the sheet.
Sheet readPostedSheet(const DataPacket &lines, const DataPacket &header);

// Stores the open sheet in place of its earlier open rows.
// Refusals: no sheet number; no or an unknown warehouse; no lines; an unknown part; a negative
// count; a sheet already posted; an open sheet of that number that belongs to another operator.
void saveOpenSheet(db::SqlRunner &tx, const Sheet &sheet, const QDateTime &now);

// Deletes the open sheet. Refusals: no such open sheet; a posted sheet.
void deleteOpenSheet(db::SqlRunner &tx, const QString &sheetId);

// Posts the sheet and returns the number of its loss bill, else of its surplus bill, else ''.
// Refusals: as saveOpenSheet, and a part counted twice, a part not kept in stock, today inside a
// closed month.
QString postSheet(db::SqlRunner &tx, const Sheet &sheet, const QDateTime &now);

} // namespace posting
