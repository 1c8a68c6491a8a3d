// The business figures of the daily, monthly and shift reports: stock received and issued by kind,
// sales and their cost, debts, repair and car-care takings, member payments, takings by payment
// kind, profit and turnover, summed per day, per month or over one span.
//
// Stock figures come from the ledger (StockChange): opening stock, receipts and purchase returns
// at dj × dzl × |sl|, every other kind at cb × |Unit_SL|; the cost of sales covers every part that
// left by a sale, a repair bill, a car-care bill or a member consumption. Debts are what each bill
// left owing when it was posted (YS − SS − YH − yfk). Member payments are the money of the top-up
// rows (refunds are negative there). The takings (fk_*) are the money the sales-side bills, the
// receipt vouchers and the member payment records other than top-ups took in; member consumptions
// count as car-care amount, so the profit's amounts cover the same bills as its cost.
//
// The warehouse list narrows the stock figures by the ledger row's warehouse, and every other
// figure by the warehouse of the bill's header; a bill whose header names none (a repair bill, a
// member consumption) counts where its ledger rows took the stock from, and one without either (a
// receipt voucher, a top-up, a service-only bill) in every warehouse. The branch narrows every figure.
#pragma once

#include "db/database.h"

#include <QStringList>
#include <data_packet.h>

namespace methods::business {

// ckmc as the client builds it: single-quoted names ('' inside a name is one quote) joined by
// commas. Throws Refusal for anything else, an empty list included.
QStringList warehouseList(const QString &ckmc);

enum class Grouping { Day, Month, Whole };

struct Scope
{
    // Half-open range of the date column: from <= date < until, as stored text.
    QString from, until;
    Grouping grouping = Grouping::Day;
    // The shift counts by entry time and one operator; the reports by the bills' own dates.
    bool byEntryTime = false;
    QStringList warehouses; // empty: every warehouse
    QString branchId;       // empty: every branch
    QString operatorName;   // empty: every operator
};

// One row per day or month with business (rq "yyyy-mm-dd" or "yyyy-mm"), in date order; for
// Grouping::Whole exactly one row, with rq empty, the discounts granted in yh_je and the sales
// returned at their price in th_je.
DataPacket figures(db::SqlRunner &tx, const Scope &scope);

// The money each account moved in the scope's dates: xm the account, je the net amount, bz
// "收入…，支出…", one row per account, by name.
DataPacket accountMovements(db::SqlRunner &tx, const Scope &scope);

} // namespace methods::business
