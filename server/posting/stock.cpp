// The stock ledger. Every change of stock is one ledger row, written by the bill that caused it
// and inside that bill's transaction; Stock per warehouse is a cache of these rows.
#include "stock.h"

#include "batched_statements.h"
#include "stored_values.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <case_blind.h>
#include <money_rules.h>

using namespace Qt::Literals::StringLiterals;

namespace posting {

namespace {

// The suffix that makes a SELECT lock its rows until the transaction ends. Other backends get an
// empty string and so a plain read.
QString forUpdate(const db::SqlRunner &tx)
{
    return tx.backend() == db::Backend::PostgreSQL ? u" FOR UPDATE"_s : QString();
}

// The kinds whose issues raise Xssl. An issue of another kind lowers the stock and leaves Xssl
// alone.
bool countsAsSale(bills::LedgerKind kind)
{
    return kind == bills::LedgerKind::Sale || kind == bills::LedgerKind::RepairSale ||
           kind == bills::LedgerKind::CarCareSale;
}

// Part_SL and Part_CB are overwritten while Begin_SL and Xssl are added to, so the caller must
// have worked out the new stock from the current level. A missing Stock row is not created: the
// UPDATE then matches nothing, so the row has to exist beforehand.
void updateStock(db::SqlRunner &tx, const StockKey &key, double quantity, Currency unitCost, double beginChange,
                 double salesChange)
{
    tx.exec(u"UPDATE Stock SET Part_SL = ?, Part_CB = ?, Begin_SL = Begin_SL + ?, Xssl = Xssl + ? "
            "WHERE P_ID = ? AND W_Name = ?"_s,
            {storedQuantity(quantity), bound(unitCost), beginChange, salesChange, key.partId, key.warehouse});
}

// What a line does to a Stock row: the stock and average after it, and what it adds to Begin_SL
// and Xssl.
struct StockMove
{
    StockLevel after;
    double beginChange = 0;
    double salesChange = 0;
};

// Into the moving average; opening stock also raises Begin_SL, a sales return lowers Xssl.
StockMove received(const StockLevel &level, double quantity, Currency unitCost, bills::LedgerKind kind)
{
    // The average is worked out from the level before the receipt, together with the incoming
    // quantity and cost. A sales return of 2 onto a stock of 10 gives 12 and a salesChange of -2.
    const double after = storedQuantity(level.quantity + quantity);
    const Currency average = money::movingAverage(level.quantity, level.unitCost, quantity, unitCost);
    const double begin = kind == bills::LedgerKind::OpeningStock ? quantity : 0;
    const double sales = kind == bills::LedgerKind::SalesReturn ? -quantity : 0;
    return {{after, average}, begin, sales};
}

// Out at the current average, which stays; sales raise Xssl.
StockMove issued(const StockLevel &level, double quantity, bills::LedgerKind kind)
{
    // Selling 3 from 10 at cost 4.00 leaves 7 at 4.00 and adds 3 to Xssl. Nothing here stops the
    // result from going below zero; that check belongs before this call.
    return {{storedQuantity(level.quantity - quantity), level.unitCost}, 0, countsAsSale(kind) ? quantity : 0};
}

// PartBasic's Kc_SP, P_A_Unit and Unit_Connec of a part.
struct CatalogueUnits
{
    // 0 means kept in stock. A null also reads as 0, which matches the COALESCE in stockLocks.
    int kcSp = 0;
    QString secondUnit;
    qint64 perSecondUnit = 0;
};

// `first` is the column where Kc_SP stands: 0 when the query selects only these three, 1 when P_ID
// comes before them.
CatalogueUnits catalogueUnits(const QSqlQuery &q, int first)
{
    return {q.value(first).toInt(), q.value(first + 1).toString(), q.value(first + 2).toLongLong()};
}

// The facts of the part for a line in `unit`.
PartFacts factsOf(const CatalogueUnits &part, const QString &unit)
{
    PartFacts facts;
    facts.keptInStock = part.kcSp == 0;
    // With a second unit that holds 12, a line of 3 in that unit counts as 36 main units. A line
    // in another unit, or a factor of 0 or 1, keeps the default of PartFacts. The unit text must
    // match exactly, case included.
    if (!part.secondUnit.isEmpty() && unit == part.secondUnit && part.perSecondUnit > 1) {
        facts.unitsPerLine = part.perSecondUnit;
    }
    return facts;
}

// Runs those statements one after another.
template <typename Each>
void inBatches(db::SqlRunner &tx, const QString &sql, const QString &term, const QString &separator,
               const QList<QVariantList> &values, Each &&each)
{
    for (const db::PendingStatement &s : batchedStatements(sql, term, separator, values)) {
        QSqlQuery q = tx.exec(s.sql, s.binds);
        while (q.next()) {
            each(q);
        }
    }
}

// A temporary part has no catalogue row to ask, so its facts are fixed: it is not kept in stock.
PartFacts temporaryPartFacts()
{
    PartFacts facts;
    facts.keptInStock = false;
    return facts;
}

// For statements whose rows nobody reads: they are handed to execLater instead of exec, so no
// result is available here.
void inExactBatches(db::SqlRunner &tx, const QString &sql, const QString &term, const QList<QVariantList> &values)
{
    for (const db::PendingStatement &s : exactBatchStatements(sql, term, values)) {
        tx.execLater(s.sql, s.binds);
    }
}

// The columns, the term and ledgerValues must keep one order. wx_zt and LldYjzt are written as
// literal 0 in the term and therefore have no entry in ledgerValues. The id has to stay first,
// because one flushLedger replaces the first placeholder and drops the first value.
const QString ledgerColumns =
    u"id, zt, ztsm, wx_zt, Date_Time, jrrq, P_ID, sl, Unit_SL, dj, dzl, cb, KC_sl, W_Name, w_name_kcdb, DW_ID, "
    "DW_Name, KhHyZt, Personnel_Name, U_Name, Settlement, bz, InvoiceNO, Chain_ID, T_P_Unit, T_P_Tm, Useful_Life, "
    "TempSpxx_Kc_SP, TempSpxx_Spmc, LldYjzt"_s;
const QString ledgerTerm =
    u"(?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"_s;

QVariantList ledgerValues(const LedgerRow &r)
{
    return {r.billId,
            int(r.kind),
            bills::ledgerKindText(r.kind),
            r.dateTime,
            r.entryTime,
            r.partId,
            storedQuantity(r.quantity),
            storedQuantity(r.mainUnits),
            bound(r.unitPrice),
            r.discountRate,
            bound(r.unitCost),
            storedQuantity(r.stockAfter),
            r.warehouse,
            r.transferWarehouse,
            r.counterpartyId,
            r.counterpartyName,
            r.counterpartyKind,
            r.handler,
            r.operatorName,
            r.paymentMethod,
            r.remark,
            r.invoiceNo,
            r.branchId,
            r.unit,
            r.barcode,
            r.usefulLife,
            r.temporaryPart ? 1 : 0,
            r.temporaryPartName};
}

} // namespace

// An unknown part gives nullopt, which callers can tell apart from a known part that is not kept
// in stock.
std::optional<PartFacts> partFacts(db::SqlRunner &tx, const QString &partId, const QString &unit)
{
    QSqlQuery q = tx.exec(u"SELECT Kc_SP, P_A_Unit, Unit_Connec FROM PartBasic WHERE P_ID = ?"_s, {partId});
    if (!q.next()) {
        return std::nullopt;
    }
    return factsOf(catalogueUnits(q, 0), unit);
}

// Builds the reads without running them, so a caller can send them along with others. Temporary
// parts are left out, and ids differing only in case, such as "ab1" and "AB1", are asked once. The
// rows go to the partFacts overload that takes a span.
QList<db::PendingStatement> partFactReads(db::Backend backend, const QList<BillLine> &lines)
{
    QList<QVariantList> parts;
    QSet<QString> asked;
    for (const BillLine &line : lines) {
        if (!line.isTemporaryPart() && !asked.contains(case_blind::key(line.partId))) {
            asked.insert(case_blind::key(line.partId));
            parts << QVariantList{line.partId};
        }
    }
    const CaseBlindIn id = caseBlindIn(backend, u"P_ID"_s);
    return batchedStatements(u"SELECT P_ID, Kc_SP, P_A_Unit, Unit_Connec FROM PartBasic WHERE "_s + id.condition,
                             id.term, u", "_s, parts);
}

// The result has one entry per line in the order of the lines, so callers may index both alike.
// Two lines of one part can differ, because the unit of each line decides its unitsPerLine. A part
// without a row gives nullopt.
QList<std::optional<PartFacts>> partFacts(std::span<QSqlQuery> rows, const QList<BillLine> &lines)
{
    QHash<QString, CatalogueUnits> found; // by lower-case P_ID
    eachRow(rows,
            [&](const QSqlQuery &q) { found.insert(case_blind::key(q.value(0).toString()), catalogueUnits(q, 1)); });
    QList<std::optional<PartFacts>> facts;
    for (const BillLine &line : lines) {
        if (line.isTemporaryPart()) {
            facts << temporaryPartFacts();
            continue;
        }
        const auto row = found.constFind(case_blind::key(line.partId));
        facts << (row == found.cend() ? std::nullopt : std::optional(factsOf(*row, line.unit)));
    }
    return facts;
}

QList<std::optional<PartFacts>> partFacts(db::SqlRunner &tx, const QList<BillLine> &lines)
{
    // There is nothing to read when the bill has no lines or only temporary parts. The result list
    // is still filled from the lines in that case.
    const QList<db::PendingStatement> reads = partFactReads(tx.backend(), lines);
    QList<QSqlQuery> rows = reads.isEmpty() ? QList<QSqlQuery>() : tx.execTogether(reads);
    return partFacts(std::span(rows.data(), std::size_t(rows.size())), lines);
}

bool warehouseExists(db::SqlRunner &tx, const QString &name)
{
    return tx.scalar(u"SELECT COUNT(*) FROM WareBasic WHERE W_Name = ?"_s, {name}).toInt() > 0;
}

// Empty names are skipped and names that differ only in case are asked once, so the list of
// statements may cover fewer names than were passed.
QList<db::PendingStatement> warehouseReads(const QStringList &names)
{
    QList<QVariantList> asked;
    QSet<QString> seen;
    for (const QString &name : names) {
        if (!name.isEmpty() && !seen.contains(case_blind::key(name))) {
            seen.insert(case_blind::key(name));
            asked << QVariantList{name};
        }
    }
    return batchedStatements(u"SELECT W_Name FROM WareBasic WHERE W_Name IN (%1)"_s, u"?"_s, u", "_s, asked);
}

// The set holds case_blind keys, not the stored spelling, so a name must go through
// case_blind::key before it is looked up here.
QSet<QString> knownWarehouses(std::span<QSqlQuery> rows)
{
    QSet<QString> known;
    eachRow(rows, [&](const QSqlQuery &q) { known.insert(case_blind::key(q.value(0).toString())); });
    return known;
}

// The separator keeps the two parts of the key apart: without it, part "A1" in warehouse "B" and
// part "A" in warehouse "1B" would give the same text. Each lookup in a LockedStock has to use
// this form.
QString stockKeyText(const StockKey &key)
{
    return case_blind::key(key.partId) + u'\x1f' + case_blind::key(key.warehouse);
}

namespace {

// The keys in the locking order of posting.h (part, then warehouse, without case), each once,
// without those `held` has.
QList<QVariantList> lockOrder(QList<StockKey> keys, const LockedStock &held = {})
{
    // Two bills that share parts must lock them in the same sequence, or each could hold a row the
    // other waits for. Sorting by the case-blind comparison keeps that sequence independent of how
    // a bill spells or orders its lines.
    std::sort(keys.begin(), keys.end(), [](const StockKey &a, const StockKey &b) {
        const int byPart = case_blind::compare(a.partId, b.partId);
        return byPart != 0 ? byPart < 0 : case_blind::compare(a.warehouse, b.warehouse) < 0;
    });
    QList<QVariantList> wanted;
    QSet<QString> asked;
    for (const StockKey &key : std::as_const(keys)) {
        const QString text = stockKeyText(key);
        if (!asked.contains(text) && !held.contains(text)) {
            asked.insert(text);
            wanted << QVariantList{key.partId, key.warehouse};
        }
    }
    return wanted;
}

// Relies on the column order P_ID, W_Name, Part_SL, Part_CB, which the locking SELECTs of
// lockStock and stockLocks share. The key is built from the spelling in the row, and stockKeyText
// makes it match the caller's spelling.
void takeLocked(LockedStock &locked, const QSqlQuery &q)
{
    const StockKey key{q.value(0).toString(), q.value(1).toString()};
    locked.insert(stockKeyText(key), {q.value(2).toDouble(), storedMoney(q.value(3))});
}

} // namespace

LockedStock lockStock(db::SqlRunner &tx, QList<StockKey> keys)
{
    return lockStock(tx, std::move(keys), {});
}

// Keys already in `locked` are neither read nor locked again, so their levels stay as the caller
// passed them. The rest are added, and the returned map covers both.
LockedStock lockStock(db::SqlRunner &tx, QList<StockKey> keys, LockedStock locked)
{
    const QList<QVariantList> wanted = lockOrder(std::move(keys), locked);
    if (wanted.isEmpty()) {
        return locked;
    }
    if (tx.backend() == db::Backend::PostgreSQL) {
        // Rows that do not exist yet are made before any is locked. Made after the ordered lock, a
        // new row would be locked out of order: a save that already saw it would hold it and wait
        // for a row this one holds. An existing row is neither changed nor locked here.
        // They go to the server together with the lock below.
        inExactBatches(tx, u"INSERT INTO Stock (P_ID, W_Name) VALUES %1 ON CONFLICT (P_ID, W_Name) DO NOTHING"_s,
                       u"(?, ?)"_s, wanted);
    }
    // ORDER BY: PostgreSQL locks the rows as the sort hands them on, so every save takes them in
    // one order.
    inBatches(tx, u"SELECT P_ID, W_Name, Part_SL, Part_CB FROM Stock WHERE %1 ORDER BY P_ID, W_Name"_s + forUpdate(tx),
              u"(P_ID = ? AND W_Name = ?)"_s, u" OR "_s, wanted, [&](const QSqlQuery &q) { takeLocked(locked, q); });
    // Picks up the keys the SELECT above did not return. On a backend other than PostgreSQL this
    // is where a missing Stock row is first created; afterwards each requested key has an entry in
    // the map.
    const QString lock = u"SELECT Part_SL, Part_CB FROM Stock WHERE P_ID = ? AND W_Name = ?"_s + forUpdate(tx);
    for (const QVariantList &key : std::as_const(wanted)) {
        const QString text = stockKeyText({key[0].toString(), key[1].toString()});
        if (locked.contains(text)) {
            continue;
        }
        // A row another save makes at the same moment: the insert waits for it, and the lock
        // then finds it.
        tx.exec(u"INSERT INTO Stock (P_ID, W_Name) VALUES (?, ?) ON CONFLICT (P_ID, W_Name) DO NOTHING"_s, key);
        QSqlQuery q = tx.exec(lock, key);
        q.next();
        locked.insert(text, {q.value(0).toDouble(), storedMoney(q.value(1))});
    }
    return locked;
}

QList<db::PendingStatement> stockLocks(const db::SqlRunner &tx, QList<StockKey> keys)
{
    // An empty list means nothing was locked ahead, and the caller has to get its rows from
    // lockStock.
    if (tx.backend() != db::Backend::PostgreSQL) {
        return {};
    }
    // The part's row is asked as partFacts reads it (a missing Kc_SP counts as kept in stock), so
    // that these rows are the ones lockStock is given once the facts are known. A subquery of each
    // row, not a join: the planner would drive a join from the whole catalogue.
    const QString keptInStock = u"(SELECT COALESCE(b.Kc_SP, 0) FROM PartBasic b WHERE b.P_ID = %1) = 0"_s;
    // For an unknown part the subquery yields null, the comparison with 0 is not true, and no
    // Stock row is made or locked for it.
    const QList<QVariantList> wanted = lockOrder(std::move(keys));
    // The inserts must run before the locking SELECTs, for the same reason as in lockStock. The
    // casts give the bare parameters the type citext, so the comparison with PartBasic.P_ID
    // ignores case.
    QList<db::PendingStatement> statements =
        exactBatchStatements(u"INSERT INTO Stock (P_ID, W_Name) SELECT v.p, v.w FROM (VALUES %1) AS v (p, w) WHERE "_s +
                                 keptInStock.arg(u"v.p"_s) + u" ON CONFLICT (P_ID, W_Name) DO NOTHING"_s,
                             u"(?::citext, ?::citext)"_s, wanted);
    statements << batchedStatements(u"SELECT P_ID, W_Name, Part_SL, Part_CB FROM Stock WHERE (%1) AND "_s +
                                        keptInStock.arg(u"Stock.P_ID"_s) + u" ORDER BY P_ID, W_Name FOR UPDATE"_s,
                                    u"(P_ID = ? AND W_Name = ?)"_s, u" OR "_s, wanted);
    return statements;
}

// Turns the rows of the stockLocks statements into the map that lockStock accepts as already held.
// A key without a row is simply absent, and lockStock then takes it.
LockedStock lockedStock(std::span<QSqlQuery> rows)
{
    LockedStock locked;
    eachRow(rows, [&](const QSqlQuery &q) { takeLocked(locked, q); });
    return locked;
}

// A plain read without a lock; a missing row gives a default level and is not created. Use
// lockStock when the value will be the basis of a write.
StockLevel stockLevel(db::SqlRunner &tx, const StockKey &key)
{
    QSqlQuery q =
        tx.exec(u"SELECT Part_SL, Part_CB FROM Stock WHERE P_ID = ? AND W_Name = ?"_s, {key.partId, key.warehouse});
    if (!q.next()) {
        return {};
    }
    return {q.value(0).toDouble(), storedMoney(q.value(1))};
}

// A null Fkc reads as 0, so negative stock is then refused.
bool negativeStockAllowed(db::SqlRunner &tx)
{
    return tx.scalar(u"SELECT Fkc FROM Sys_Setup"_s).toInt() != 0;
}

std::optional<PartFacts> partFacts(db::SqlRunner &tx, const BillLine &line)
{
    if (line.isTemporaryPart()) {
        return temporaryPartFacts();
    }
    return partFacts(tx, line.partId, line.unit);
}

// Reads the level itself, without a lock, so the caller should already hold the row. For several
// lines of one part the overload taking a level saves the repeated read.
double receiveStock(db::SqlRunner &tx, const StockKey &key, double quantity, Currency unitCost, bills::LedgerKind kind)
{
    StockLevel level = stockLevel(tx, key);
    return receiveStock(tx, key, level, quantity, unitCost, kind);
}

// `level` goes in as the stock before the line and comes out as the stock after it, so calls can
// be chained: from 10, receiving 5 and then 3 returns 15 and 18. The returned value is the figure
// a ledger row records as stockAfter.
double receiveStock(db::SqlRunner &tx, const StockKey &key, StockLevel &level, double quantity, Currency unitCost,
                    bills::LedgerKind kind)
{
    const StockMove move = received(level, quantity, unitCost, kind);
    updateStock(tx, key, move.after.quantity, move.after.unitCost, move.beginChange, move.salesChange);
    level = move.after;
    return level.quantity;
}

double issueStock(db::SqlRunner &tx, const StockKey &key, double quantity, bills::LedgerKind kind)
{
    StockLevel level = stockLevel(tx, key);
    return issueStock(tx, key, level, quantity, kind);
}

// The caller decides beforehand whether the stock suffices: issuing 5 from a level of 3 writes -2.
// The unit cost in `level` is unchanged, so it is still the cost at which the goods left.
double issueStock(db::SqlRunner &tx, const StockKey &key, StockLevel &level, double quantity, bills::LedgerKind kind)
{
    const StockMove move = issued(level, quantity, kind);
    updateStock(tx, key, move.after.quantity, move.after.unitCost, move.beginChange, move.salesChange);
    level = move.after;
    return level.quantity;
}

// Writes the given stock and cost as they are, with no averaging, while the last two arguments are
// added to Begin_SL and Xssl. The row must already exist.
void setStock(db::SqlRunner &tx, const StockKey &key, double quantity, Currency unitCost, double beginChange,
              double salesChange)
{
    updateStock(tx, key, quantity, unitCost, beginChange, salesChange);
}

// Inserts one row at once. StockWrites collects rows instead and inserts them in batches through
// flushLedger.
void writeLedgerRow(db::SqlRunner &tx, const LedgerRow &r)
{
    tx.exec(u"INSERT INTO StockChange (%1) VALUES %2"_s.arg(ledgerColumns, ledgerTerm), ledgerValues(r));
}

// Works out the same move as receiveStock but only notes it. The Stock row keeps its old values
// until flushStock, so later lines of the same part must continue from `level` and not from a
// fresh read.
double StockWrites::receive(const StockKey &key, StockLevel &level, double quantity, Currency unitCost,
                            bills::LedgerKind kind)
{
    const StockMove move = received(level, quantity, unitCost, kind);
    note(key, move.after.quantity, move.after.unitCost, move.beginChange, move.salesChange);
    level = move.after;
    return level.quantity;
}

// The counterpart of issueStock with the write put off in the same way; it does not check for
// negative stock either.
double StockWrites::issue(const StockKey &key, StockLevel &level, double quantity, bills::LedgerKind kind)
{
    const StockMove move = issued(level, quantity, kind);
    note(key, move.after.quantity, move.after.unitCost, move.beginChange, move.salesChange);
    level = move.after;
    return level.quantity;
}

// Keeps one Change per part and warehouse: the last quantity and cost win, while the Begin_SL and
// Xssl changes add up. Selling 2 and then 3 from 10 leaves quantity 5 and salesChange 5. One entry
// per key is required, since PostgreSQL rejects an ON CONFLICT DO UPDATE that hits the same row
// twice in one statement.
void StockWrites::note(const StockKey &key, double quantity, Currency unitCost, double beginChange, double salesChange)
{
    const QString text = stockKeyText(key);
    auto at = m_changeAt.constFind(text);
    if (at == m_changeAt.cend()) {
        at = m_changeAt.insert(text, m_changes.size());
        m_changes << Change{key, 0, {}, 0, 0};
    }
    Change &change = m_changes[*at];
    change.quantity = quantity;
    change.unitCost = unitCost;
    change.beginChange += beginChange;
    change.salesChange += salesChange;
}

void StockWrites::flushStock(db::SqlRunner &tx)
{
    // Every row exists (lockStock made the missing ones), so the insert always turns into the
    // update of that row: one statement writes many rows with the values of each.
    QList<QVariantList> stock;
    for (const Change &c : std::as_const(m_changes)) {
        stock << QVariantList{c.key.partId,      c.key.warehouse, storedQuantity(c.quantity),
                              bound(c.unitCost), c.beginChange,   c.salesChange};
    }
    inExactBatches(tx,
                   u"INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB, Begin_SL, Xssl) VALUES %1 ON CONFLICT (P_ID, "
                   "W_Name) DO UPDATE SET Part_SL = excluded.Part_SL, Part_CB = excluded.Part_CB, Begin_SL = "
                   "Stock.Begin_SL + excluded.Begin_SL, Xssl = Stock.Xssl + excluded.Xssl"_s,
                   u"(?, ?, ?, ?, ?, ?)"_s, stock);
    // Begin_SL and Xssl are added to, so changes left here would be counted twice by the next
    // flush. The index map must go with the list, because it holds positions in it.
    m_changes.clear();
    m_changeAt.clear();
}

// A given billId is put on each collected row, which lets rows be collected before the number is
// known. With an empty one the rows keep the id they carry.
void StockWrites::flushLedger(db::SqlRunner &tx, const QString &billId)
{
    QList<QVariantList> rows;
    for (LedgerRow &r : m_rows) {
        if (!billId.isEmpty()) {
            r.billId = billId;
        }
        rows << ledgerValues(r);
    }
    inExactBatches(tx, u"INSERT INTO StockChange ("_s + ledgerColumns + u") VALUES %1"_s, ledgerTerm, rows);
    m_rows.clear();
}

// For an id that the database works out while inserting: `billIdTerm` is an SQL expression with
// its own binds and takes the place of the first placeholder in each row. Its binds therefore come
// first, and sliced(1) drops the billId of the row, which is not used here.
void StockWrites::flushLedger(db::SqlRunner &tx, const db::PendingStatement &billIdTerm)
{
    QList<QVariantList> rows;
    for (const LedgerRow &r : std::as_const(m_rows)) {
        rows << billIdTerm.binds + ledgerValues(r).sliced(1);
    }
    // Cuts the leading "(?, " off the common term and puts the expression there, so "(?, ?, ?, 0,
    // ..." becomes "(expression, ?, ?, 0, ...".
    const QString term = u"(%1, "_s.arg(billIdTerm.sql) + ledgerTerm.sliced(u"(?, "_s.size());
    inExactBatches(tx, u"INSERT INTO StockChange ("_s + ledgerColumns + u") VALUES %1"_s, term, rows);
    m_rows.clear();
}

void StockWrites::flush(db::SqlRunner &tx)
{
    flushStock(tx);
    flushLedger(tx);
}

} // namespace posting
