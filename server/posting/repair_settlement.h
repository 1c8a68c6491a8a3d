// The cost settlement of a vehicle's job (Save_Wxjsd): one settled repair bill, posted as a quick
// repair order is (repair_posting.h), that closes exactly the documents it took. The header names
// the open dispatches and requisitions it settles; each requisitioned part line names its
// requisition line.
//   - the dispatches leave pgd and Pgd_Items_Ygtc;
//   - every requisition named or that a billed line came from is settled (Jszt 1): its issued
//     stock comes back at its issue cost and the bill issues what it bills, so a line billed as
//     requisitioned moves the stock once in all, a changed quantity moves only the difference and a
//     dropped line comes back whole, also when it was the requisition's only line; the bill's
//     ledger rows of requisitioned lines carry LldYjzt 1;
//   - the first dispatch taken is kept in the bill's DD_ID, which a reverse settlement reads;
//   - the quotation reaches job state 3 with the bill's number (the header's, else the one the
//     taken dispatches or requisitions were made from); the temporary bill is posted.
#pragma once

#include "db/database.h"
#include "repair_bill.h"

#include <QDateTime>
#include <optional>

namespace posting {

struct RepairJob
{
    RepairBill bill;
    QStringList dispatches;                     // ids of the open dispatches taken
    QStringList requisitions;                   // ids of the open requisitions taken, lines billed or not
    QList<std::optional<qint64>> requisitioned; // per part line: the lld Auto_ID it was issued under
};

// Returns the bill's number. Refuses, with nothing written, every refusal of postRepairBill and: a
// transferred part; a requisition line named twice, gone, settled, of another plate or of another
// part; a requisition or dispatch named that is gone, settled or of another plate.
QString settleRepairJob(db::SqlRunner &tx, const RepairJob &job, const QDateTime &now);

// Whether the dispatch `id` is still open (in pgd), its rows locked on PostgreSQL; its plate.
std::optional<QString> openDispatchPlate(db::SqlRunner &tx, const QString &id);
// Removes the open dispatch `id` with its commissions.
void removeDispatch(db::SqlRunner &tx, const QString &id);

} // namespace posting
