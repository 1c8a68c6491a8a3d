// Stock per part and warehouse (the Stock table) and the ledger rows that explain it (StockChange).
// Stock is changed only together with a ledger row (invariants 1 and 2 of posting.h).
#pragma once

#include "bill.h"
#include "db/database.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <bill_kind.h>
#include <currency.h>
#include <optional>
#include <span>

namespace posting {

struct StockKey
{
    QString partId;
    QString warehouse;
};

struct StockLevel
{
    double quantity = 0; // Part_SL
    Currency unitCost;   // Part_CB, the moving average
};

// What the catalogue says about the part of a line.
struct PartFacts
{
    bool keptInStock = true; // PartBasic.Kc_SP 0
    qint64 unitsPerLine = 1; // Unit_Connec when the line is in the part's second unit
};
// The facts of a catalogue part for a line in `unit`; nothing for an unknown part.
std::optional<PartFacts> partFacts(db::SqlRunner &tx, const QString &partId, const QString &unit);
bool warehouseExists(db::SqlRunner &tx, const QString &name);
// Which of `names` are warehouses, as lower-case names, asked a few dozen per statement, for
// SqlRunner::execTogether: the statements (none for no names), then the warehouses as the results
// of those statements tell. A name missing there is asked again by warehouseExists before a
// refusal, which then reads as before.
QList<db::PendingStatement> warehouseReads(const QStringList &names);
QSet<QString> knownWarehouses(std::span<QSqlQuery> rows);

// The stock of locked rows by stockKeyText, as the bill holding the locks keeps it up to date.
using LockedStock = QHash<QString, StockLevel>;
QString stockKeyText(const StockKey &key);
// Makes the missing Stock rows of `keys` and, on PostgreSQL, locks them all, in the order of
// part and warehouse (the locking order of posting.h); returns their stock as the lock read it.
// Call before any other lock of the bill. The rows that exist are read and locked a few dozen per
// statement; the missing ones are made afterwards, in the same order, and then locked.
LockedStock lockStock(db::SqlRunner &tx, QList<StockKey> keys);
// The same for the keys that `locked` does not hold yet, added to it.
LockedStock lockStock(db::SqlRunner &tx, QList<StockKey> keys, LockedStock locked);
// lockStock in two halves, for SqlRunner::execTogether with the reads that tell which lines are
// kept in stock: on PostgreSQL the statements that make the missing rows of those `keys` whose
// catalogue part is kept in stock and lock them in lockStock's order (none on SQLite, whose writer
// holds the whole database), and the stock as their rows tell. lockStock with the keys of the
// lines kept in stock then takes any row they missed.
QList<db::PendingStatement> stockLocks(const db::SqlRunner &tx, QList<StockKey> keys);
LockedStock lockedStock(std::span<QSqlQuery> rows);
StockLevel stockLevel(db::SqlRunner &tx, const StockKey &key);
// Whether the account set lets stock fall below zero (Sys_Setup.Fkc).
bool negativeStockAllowed(db::SqlRunner &tx);

// The same for a bill line: a temporary part is not kept in stock.
std::optional<PartFacts> partFacts(db::SqlRunner &tx, const BillLine &line);
// The same for every line of a bill, in the lines' order, read a few dozen parts per statement.
QList<std::optional<PartFacts>> partFacts(db::SqlRunner &tx, const QList<BillLine> &lines);
// That in two halves, for SqlRunner::execTogether: its statements (none for temporary parts only),
// and the facts as their rows tell.
QList<db::PendingStatement> partFactReads(db::Backend backend, const QList<BillLine> &lines);
QList<std::optional<PartFacts>> partFacts(std::span<QSqlQuery> rows, const QList<BillLine> &lines);

// Adds `quantity` (> 0) at `unitCost` into the moving average and returns the stock after it.
// Opening stock also raises Begin_SL, a sales return lowers Xssl.
double receiveStock(db::SqlRunner &tx, const StockKey &key, double quantity, Currency unitCost, bills::LedgerKind kind);
// Takes `quantity` (> 0) out at the current average, which stays; returns the stock after it.
// Sales raise Xssl. The caller has checked that the stock suffices when it must.
double issueStock(db::SqlRunner &tx, const StockKey &key, double quantity, bills::LedgerKind kind);
// The same on the stock as the caller holds it under its lock (lockStock, stockLevel), without
// reading it again; `level` becomes the stock after the change.
double receiveStock(db::SqlRunner &tx, const StockKey &key, StockLevel &level, double quantity, Currency unitCost,
                    bills::LedgerKind kind);
double issueStock(db::SqlRunner &tx, const StockKey &key, StockLevel &level, double quantity, bills::LedgerKind kind);
// Puts the stock and its average back as a reversal finds them right.
void setStock(db::SqlRunner &tx, const StockKey &key, double quantity, Currency unitCost, double beginChange,
              double salesChange);

// One StockChange row, filled by the bill that writes it.
struct LedgerRow
{
    QString billId;
    bills::LedgerKind kind = bills::LedgerKind::Sale;
    QString dateTime; // the bill's date
    QString entryTime;
    QString partId;
    double quantity = 0;  // signed by the bill's direction (returns negative)
    double mainUnits = 0; // the same in the part's main unit
    Currency unitPrice;
    double discountRate = 1;
    Currency unitCost;
    double stockAfter = 0;
    QString warehouse;
    QString transferWarehouse;
    QString counterpartyId;
    QString counterpartyName;
    int counterpartyKind = 0;
    QString handler;
    QString operatorName;
    QString paymentMethod;
    QString remark;
    QString invoiceNo;
    QString branchId;
    QString unit;
    QString barcode;
    QString usefulLife;
    bool temporaryPart = false;
    QString temporaryPartName;
};
void writeLedgerRow(db::SqlRunner &tx, const LedgerRow &row);

// The Stock rows and ledger rows of a bill's lines, written together at the end in a few statements
// however many lines the bill has (flush), instead of two statements a line. A line changes the
// stock the bill holds under its lock (lockStock) in memory, as receiveStock and issueStock do;
// flush then writes each changed Stock row once and the ledger rows in the lines' order.
class StockWrites
{
public:
    // As receiveStock and issueStock, on a row that lockStock made and holds.
    double receive(const StockKey &key, StockLevel &level, double quantity, Currency unitCost, bills::LedgerKind kind);
    double issue(const StockKey &key, StockLevel &level, double quantity, bills::LedgerKind kind);
    void add(const LedgerRow &row) { m_rows << row; }
    // Writes what was noted and forgets it, as SqlRunner::execLater: the writes reach the
    // database with the next statement that reads, or with the commit.
    void flush(db::SqlRunner &tx);
    // The same in two steps: the Stock rows, then the ledger rows, which take `billId` when one is
    // given (a bill numbered after its stock moved).
    void flushStock(db::SqlRunner &tx);
    void flushLedger(db::SqlRunner &tx, const QString &billId = {});
    // flushLedger with the bill's number as an SQL term (countedNumberTerm).
    void flushLedger(db::SqlRunner &tx, const db::PendingStatement &billIdTerm);

private:
    struct Change
    {
        StockKey key;
        double quantity = 0;
        Currency unitCost;
        double beginChange = 0;
        double salesChange = 0;
    };
    void note(const StockKey &key, double quantity, Currency unitCost, double beginChange, double salesChange);

    QList<Change> m_changes;
    QHash<QString, qsizetype> m_changeAt; // by stockKeyText
    QList<LedgerRow> m_rows;
};

} // namespace posting
