// A large account set for benchmarks: parts spread over warehouses, customers, suppliers and days
// of bills posted through the posting core, so the books agree with themselves by construction.
// The size is a parameter: fullSize is a shop's year, smallSize keeps benchmarks and tests quick.
#pragma once

#include "db/database.h"

#include <QDate>

namespace bench {

struct SetSize
{
    int parts = 0;
    int warehouses = 1; // the first is the default warehouse of a new set
    int customers = 0;
    int suppliers = 0;
    int days = 0;
    int receiptsPerDay = 0;
    int salesPerDay = 0;
    int linesPerBill = 10;
};

inline constexpr SetSize fullSize{100000, 5, 5000, 500, 365, 40, 300};
inline constexpr SetSize smallSize{300, 2, 20, 5, 3, 3, 8};

QString partId(int index);
QString warehouseName(int index);
QString customerId(int index);
QString supplierId(int index);

struct GeneratedSet
{
    int bills = 0;
    int lines = 0;
};

// Inserts the master rows and posts the bills of `size.days` days from `firstDay` into a freshly
// seeded account set, inside the caller's transaction. Throws what the posting core throws.
GeneratedSet generateAccountSet(db::SqlRunner &tx, const SetSize &size, const QDate &firstDay);

// A stock ledger for the stock reports: `parts` parts (codes from ledgerPartId) in `warehouses`
// warehouses with `rows` ledger rows spread evenly over the parts, the warehouses and `days` days
// from `firstDay`, in a mix of kinds (receipts, sales, returns, losses, surpluses, transfers), and
// the Stock rows as their sums, so that the stock of every part and warehouse equals its ledger
// rows. Written by set-based SQL that runs unchanged on SQLite and PostgreSQL, straight into the
// account set's database.
struct StockLedgerSize
{
    int parts = 0;
    int warehouses = 1;
    int rows = 0;
    int days = 365;
};
inline constexpr StockLedgerSize fullStockLedger{100000, 5, 1000000, 365};

QString ledgerPartId(int index);
// The statements, in order.
QStringList stockLedgerSql(const StockLedgerSize &size, const QDate &firstDay);

} // namespace bench

namespace bench {

// A year of business for the finance and business reports: sales (10 lines each), purchase
// receipts, repair bills with a part and a service line, transfers, losses and surpluses, member
// payments, cash entries, expenses and other income, spread evenly over `days` days from
// `firstDay`, with every header and its lines agreeing. Written by set-based SQL that runs
// unchanged on SQLite and PostgreSQL, straight into the account set's database; the money rows
// carry no running balances, so the books check does not apply to the result.
struct FinanceYearSize
{
    int saleLines = 0;
    int receiptLines = 0;
    int repairBills = 0;
    int stockBillLines = 0; // transfers out and in, losses and surpluses
    int moneyRows = 0;      // of each kind: member payments, cash entries, expenses and income
    int days = 365;
};
inline constexpr FinanceYearSize fullFinanceYear{200000, 50000, 3000, 10000, 2000, 365};
inline constexpr int financeLinesPerBill = 10;

// The year of `saleLines` sale lines, the other kinds in their proportion to them as in the full year.
FinanceYearSize financeYearOf(int saleLines);

// The statements, in order.
QStringList financeYearSql(const FinanceYearSize &size, const QDate &firstDay);

} // namespace bench

namespace bench {

// What the sales reports read beside the year of financeYearSql: the parts its lines name (codes
// "F0" … in one category under the root), their stock in the main warehouse, the customers' codes
// on the sale lines, and the staff member who handled every bill, on tiered sales commission. Run
// after financeYearSql.
inline constexpr int financeParts = 5000;
QStringList salesYearMastersSql();

} // namespace bench

namespace bench {

// A year of a car-care counter's members for the member screens: `members` members ("HY0" …, one
// in 50 disabled, three types, balances, debts, expiry days and last visits spread over two years),
// `members` consumption bills of a service, a product and a package use (one in ten walk-in, one in
// eight left owing) with a payment record each, `members` / 2 top-ups with their payment records,
// `members` / 2 package balances (services and products, one in five used up), `members` / 5
// points changes by hand and member sales with their points, and `members` member sales lines,
// spread evenly over `days` days from `firstDay`. The services "MR0" … and products "MP0" … the
// lines name are written too. Set-based SQL that runs unchanged on SQLite and PostgreSQL.
struct MemberYearSize
{
    int members = 0;
    int days = 365;
};
inline constexpr MemberYearSize fullMemberYear{100000, 365};
inline constexpr int memberServices = 200;
inline constexpr int memberProducts = 1000;

QString memberId(int index);
// The statements, in order.
QStringList memberYearSql(const MemberYearSize &size, const QDate &firstDay);
// The statements that empty what memberYearSql wrote, so that another size can be written.
QStringList memberYearClearSql();

} // namespace bench
