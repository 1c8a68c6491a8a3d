// Temporary bills and orders (TempSheet): one row per line with the header repeated, no stock or
// money effect of their own. A sheet saved again keeps its number and replaces its rows.
#pragma once

#include "bill.h"
#include "db/database.h"

#include <QDateTime>
#include <bill_kind.h>

namespace posting {

struct TempSheetHeader
{
    bills::TempSheetKind kind = bills::TempSheetKind::Sale;
    QString counterpartyId;
    QString counterpartyName;
    int counterpartyKind = 0; // KhHyZt
    QDateTime date;
    QString handler;
    QString account;
    QString remark;
    QString operatorName;
    QString branchId;
    QString linkedId;   // DD_ID: the order a bill completes, or the sale a return is made against
    QDate deliveryDate; // JhRQ of an order
    Currency deposit;   // yfje of an order
};

// The number under which a sheet is stored: `replacedId` when it names an open sheet of the same
// kind, whose rows are removed here (locked first on PostgreSQL), else a new number of `numbering`.
// Refusals: the sheet named is already posted, or is a sheet of another kind.
QString takeSheetNumber(db::SqlRunner &tx, const QString &replacedId, bills::TempSheetKind kind,
                        bills::BillKind numbering, const QDate &day);

// Writes the rows of the sheet. Line totals are worked out here (dj × dzl × sl), never taken
// from the packet; a part's stock flag comes from the catalogue.
void writeTempSheet(db::SqlRunner &tx, const QString &id, const TempSheetHeader &header, const QList<BillLine> &lines,
                    const QDateTime &now);

// The order behind `sheetId`: the sheet itself when it is an order, else the order named in its
// DD_ID; empty when there is none.
QString orderBehind(db::SqlRunner &tx, const QString &sheetId);

// The bill a temporary return `sheetId` was saved against (its DD_ID: a sale for a sales return,
// a goods receipt for a purchase return put back by a reversal); empty for any other sheet.
QString billBehindTemporaryReturn(db::SqlRunner &tx, const QString &sheetId);

// The kind (zt) of the open temporary bill `id`, its rows locked first on PostgreSQL. Refusals: no
// sheet of that number; an order (deleted with its deposit, order_deletion.h); a sheet already
// posted, whose bill has taken its place.
int openTemporaryKind(db::SqlRunner &tx, const QString &id);

// Removes every row of the sheet `id`.
void deleteTempSheet(db::SqlRunner &tx, const QString &id);

} // namespace posting
