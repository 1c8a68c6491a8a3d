// The supplier payables screen "付款账务" without widgets: the SQL text of its four tabs, the
// details below them and the payment history of a bill.
#pragma once

#include <QString>

namespace purchasing {

// The filter bar. Dates are "yyyy-mm-dd"; an empty supplier or handler filters nothing.
struct PayablesFilter
{
    QString from;
    QString to;
    QString supplier;     // Provide_Name, or DW_Name of a movement line
    QString handler;      // Personnel_Name
    bool allTime = false; // "显示所有账务": the summary ignores dates and handler, its detail the dates
};

// Tab 0: per supplier of ProvideBasic the sums of its headers, the positive debts qk, the negative
// ones t_yf and the balance je = qk − t_yf + yfk.
QString payablesSummarySql(const PayablesFilter &filter);
// The headers of one supplier below the summary, newest first.
QString payablesDetailSql(const QString &supplierId, const PayablesFilter &filter);
// Tab 1: the headers of the suppliers of ProvideBasic with their debt split, newest first.
QString payablesLedgerSql(const PayablesFilter &filter);
// Tab 2: every column of the headers, newest first.
QString payablesVouchersSql(const PayablesFilter &filter);
// Tab 3: the receipt and return lines, newest first.
QString payablesStatementSql(const PayablesFilter &filter);
// The payments applied to one bill.
QString paymentHistorySql(const QString &billId);
// The movement lines of one purchase-side bill with the part's type and brand; quantities without
// sign and zje = dj × |sl| × dzl.
QString purchaseBillLinesSql(const QString &billId);

// The heading above the summary's detail.
QString payablesDetailHeading(const QString &supplierName, const PayablesFilter &filter);

} // namespace purchasing
