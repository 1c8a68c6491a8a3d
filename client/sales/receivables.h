// The customer receivables screen "收款账务" without widgets: the SQL text of its four tabs, the
// summary's detail, a bill's service and part lines, the receipts applied to a bill, the customer
// list of the filter bar, and the rules for previewing and deleting a row.
#pragma once

#include <QString>
#include <QStringList>

namespace sales {

// The filter bar. Dates are "yyyy-mm-dd"; an empty customer, handler or type filters nothing.
struct ReceivablesFilter
{
    QString from;
    QString to;
    QString customer;       // C_Name of a header or DW_Name of a movement line, compared trimmed
    QString handler;        // Personnel_Name
    QString customerTypes;  // SelectKHID: ",'code','code'…" as U_Public::GetString builds it
    bool allTime = false;   // "显示所有账务": the summary and its detail ignore the dates
    bool owingOnly = false; // "显示所有欠款单据": the ledger lists every bill with a debt, any date
};

// Tab 0: per customer of CustomerBasic the sums of its headers, the positive debts qk, the
// negative ones t_yf and the balance je = qk − t_yf + yfk.
QString receivablesSummarySql(const ReceivablesFilter &filter);
// The customer's headers below the summary, newest first.
QString receivablesDetailSql(const QString &customerId, const ReceivablesFilter &filter);
// Tab 1: the customers' headers with their debt split, newest first.
QString receivablesLedgerSql(const ReceivablesFilter &filter);
// Tab 2: every column of the customers' headers, newest first.
QString receivableBillsSql(const ReceivablesFilter &filter);
// Tab 3: the part lines of sales, returns and repair bills and the service lines of repair bills,
// of every counterparty, newest first (lines of one moment in the order they were written).
QString receivablesStatementSql(const ReceivablesFilter &filter);
// The service lines of one bill, quantities and totals without sign.
QString billServiceLinesSql(const QString &billId);
// The part lines of one bill, the temporary parts after the others with their own names and units.
QString billPartLinesSql(const QString &billId);
// The receipts applied to one bill.
QString receiptHistorySql(const QString &billId);
// The customers not stopped, as the customer box lists them: id, mc, lx, dh, dz. `search` keeps
// those whose number, name, short name, phone or plate contains it; `categories` (",'code'…") keeps
// those of these categories.
QString receivableCustomersSql(const QString &search, const QString &categories);

// The heading above the summary's detail; the dates as they are shown.
QString receivablesDetailHeading(const QString &customerName, const ReceivablesFilter &filter);

// Which saved document "查看单据" previews.
enum class BillPreview { None, Sale, SalesReturn, Receipt, Repair };
// A header by its Dj_zt: 1 sale, 2 return, 3 receipt voucher, 4 repair bill; 5 and others none.
BillPreview previewOfHeader(int Dj_zt);
// A movement line by its zt: 4 sale, 5 return, 6 repair bill; 46 and others none.
BillPreview previewOfLine(int zt);
// A receipt applied to a bill by the KHFk row's zt: 1 sale, 2 return, 3 receipt voucher.
BillPreview previewOfReceipt(int zt);

// Why a row of the receivable bills may not be deleted as a receipt voucher; empty when it may.
QString receiptDeletionRefusal(int Dj_zt, const QString &sm);

} // namespace sales
