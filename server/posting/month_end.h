// Month-end closings (Stock_Yj): per part and warehouse the opening, the movements and the closing
// of a period. A closed period is final: nothing dated on or before the last closed day posts.
#pragma once

#include "db/database.h"

#include <QDate>
#include <QDateTime>

namespace posting {

// The last day of the latest closing ("yyyy-mm-dd", '' when none). On PostgreSQL it is read under
// a share lock on the Sys_Setup row, which a closing takes exclusively before it reads the ledger:
// a posting that has read it commits before a closing starts, and one that reads it after a
// closing sees that closing. Postings do not wait for each other on it. With `negativeStockAllowed`,
// the same read also gives Sys_Setup.Fkc (posting::negativeStockAllowed) there.
QString closedUntil(db::SqlRunner &tx, bool *negativeStockAllowed = nullptr);
// Refuses a posting dated on or before the last day of the latest closing.
void refuseClosedDate(db::SqlRunner &tx, const QDateTime &date, bool *negativeStockAllowed = nullptr);
// refuseClosedDate in two halves, for SqlRunner::execTogether: its statement, which leaves the
// share lock of closedUntil waiting to go before it, and the refusal as its rows tell.
db::PendingStatement closingRead(db::SqlRunner &tx);
void refuseClosedDate(QSqlQuery &closing, const QDateTime &date, bool *negativeStockAllowed = nullptr);

struct ClosingRequest
{
    QString month; // Yj_Yf, "yyyy-mm"
    QDate first;   // Yj_Ksrq
    QDate last;    // Yj_Jzrq
    QString operatorName;
    QDateTime now;
};

// Stores the closing. Every amount is worked out from the ledger (|sl| × cb per row), so that
// the value of stock carries forward: closing value = opening value + in − out, and the unit
// costs are those values over the quantities. The opening is the previous closing's end; the
// first closing opens with everything the ledger holds before the period.
// Refusals: a month already closed or before the latest; a month other than the one of the last
// day; a period that ends before it starts or after today; a first day that is not the day after
// the previous closing (no gaps, no overlaps); a period with no stock to close.
void closeMonth(db::SqlRunner &tx, const ClosingRequest &request);

// Deletes the closing of `month`, which must be the latest one.
void deleteLatestClosing(db::SqlRunner &tx, const QString &month);

} // namespace posting
