/*
 * Builds a bill in memory without posting it, filling the header with fixed values and summing the
 * due while the lines are copied.
 */
#include "quick_bill.h"

#include <money_rules.h>

using namespace Qt::Literals::StringLiterals;

namespace posting {

Bill quickBill(const QString &counterpartyId, const QDateTime &date, const QList<QuickLine> &lines, double paidShare,
               const QString &returnedBillId)
{
    Bill bill;
    BillHeader &h = bill.header;
    h.counterpartyId = counterpartyId;
    h.date = date;
    // The header takes the first line's warehouse; each line still keeps its own.
    h.warehouse = lines.isEmpty() ? QString() : lines.first().warehouse;
    h.handler = u"admin"_s;
    h.paymentMethod = u"现金"_s;
    h.operatorName = u"admin"_s;
    h.branchId = u"01"_s;
    h.returnedBillId = returnedBillId;
    for (const QuickLine &l : lines) {
        BillLine line;
        line.partId = l.partId;
        line.warehouse = l.warehouse;
        line.unitPrice = l.unitPrice;
        line.quantity = l.quantity;
        h.due += money::lineTotal(l.unitPrice, 1, l.quantity);
        bill.lines << line;
    }
    // A due of 200 with a share of 0.25 gives 50 paid; a product that yields no amount counts as
    // zero.
    h.paid = Currency::fromDouble(h.due.toDouble() * paidShare).value_or(Currency());
    return bill;
}

} // namespace posting
