// A settled bill made from a few facts, for bills the server or its tools post themselves (the demo
// set, generated account sets) rather than receive from a client: every line at its full price, the
// due worked out as the client would, paid in cash.
#pragma once

#include "posting/bill.h"

namespace posting {

struct QuickLine
{
    QString partId;
    QString warehouse;
    Currency unitPrice;
    double quantity = 0;
};

// The bill of `counterpartyId` dated `date` with `lines`, of which `paidShare` (0 … 1) of the due
// is paid in cash; the rest stays owed. `returnedBillId` names the bill a return is made against.
Bill quickBill(const QString &counterpartyId, const QDateTime &date, const QList<QuickLine> &lines, double paidShare,
               const QString &returnedBillId = {});

} // namespace posting
