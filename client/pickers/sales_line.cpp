/*
 * Decides whether a sales line may be taken and builds the query for the part's earlier sales;
 * both functions work from their arguments alone.
 */
#include "pickers/sales_line.h"

#include <bill_kind.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace pickers {

QString salesLineRefusal(const SalesLineEntry &line)
{
    if (const QString why = master_data::rateRefusal(line.rate); !why.isEmpty()) {
        return why;
    }
    return line.warehouse.isEmpty() ? QString::fromUtf16(noWarehouse) : QString();
}

QString salesHistorySql(SalesCounterparty counterparty, const QString &counterpartyId, const QString &partId)
{
    using bills::LedgerKind;
    const QString kinds =
        bills::kindsSql({LedgerKind::Sale, LedgerKind::SalesReturn, LedgerKind::RepairSale, LedgerKind::CarCareSale});
    // None is queried as Customer too; Member alone gives the member value.
    const bills::Counterparty party =
        counterparty == SalesCounterparty::Member ? bills::Counterparty::Member : bills::Counterparty::Customer;
    // The five texts go in with one arg() call, so a %1 inside an id is not taken for a
    // placeholder.
    return u"SELECT id, dj AS Dj, sl, Date_Time, T_P_Unit, dj * dzl * sl AS zje FROM StockChange "
           "WHERE DW_ID = %1 AND P_ID = %2 AND zt IN (%3) AND KhHyZt = %4 ORDER BY Auto_ID DESC LIMIT %5"_s.arg(
               sql::quoted(counterpartyId), sql::quoted(partId), kinds, QString::number(int(party)),
               QString::number(master_data::historyLimit));
}

} // namespace pickers
