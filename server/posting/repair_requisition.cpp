/*
 * Issues parts from stock against rows of the table lld, and later reprices, removes or settles
 * those rows. A packet is parsed into a Requisition, its lines are checked, transferred parts are
 * received, and stock is then locked, tested for shortage and issued under a new number. Deleting
 * and settling take the same path back: unsettledLines reads and locks the rows, and putBack
 * returns their parts to stock before dropping or marking them. Refusals are thrown, sometimes
 * after rows have been written, and nothing here undoes those writes, so the caller's transaction
 * must be rolled back.
 */
#include "repair_requisition.h"

#include "bill_number.h"
#include "errors.h"
#include "packet_row.h"
#include "repair_posting.h"
#include "short_stock.h"
#include "stock.h"
#include "stored_values.h"

#include <QSqlQuery>
#include <bill_kind.h>
#include <money_rules.h>

using namespace Qt::Literals::StringLiterals;

namespace posting {

namespace {

constexpr int unsettled = 0;              // lld.Jszt until the settlement takes the requisition
constexpr int requisitionLedgerKind = 11; // lld.Zt: what the stock-movement report lists as "领料单"
const QString requisitionKindText = u"维修领料"_s;

// Needs no database, so postRequisition runs it before its first write.
void checkLines(const Requisition &r)
{
    if (r.parts.isEmpty()) {
        throw Refusal(u"领料单没有配件明细，不能保存！"_s);
    }
    Currency sum;
    for (const RepairPartLine &p : r.parts) {
        const BillLine &l = p.line;
        if (l.quantity <= 0) {
            throw Refusal(u"配件[%1]的数量必须大于0！"_s.arg(l.partId));
        }
        if (l.discountRate <= 0 || l.discountRate > 1) {
            throw Refusal(u"配件[%1]的折扣率必须大于0且不大于1！"_s.arg(l.partId));
        }
        // Recomputed from price, rate and quantity: 100 at rate 0.9 for 2 pieces gives 180. A
        // total sent with the line is only compared with this figure.
        const Currency total = money::lineTotal(l.unitPrice, l.discountRate, l.quantity);
        if (l.hasSentTotal && !money::agrees(l.sentTotal, total)) {
            throw Refusal(u"配件[%1]的金额[%2]与单价×数量×折扣率[%3]不符！"_s.arg(l.partId, l.sentTotal.toString(2),
                                                                                  total.toString(2)));
        }
        // Adds the recomputed total, not the sent one, so the header amount below is tested
        // against figures worked out here.
        sum += total;
    }
    if (!money::agrees(r.header.partsTotal, sum)) {
        throw Refusal(
            u"领料单金额[%1]与配件明细合计[%2]不符！"_s.arg(r.header.partsTotal.toString(2), sum.toString(2)));
    }
    checkTransfers(r.parts);
}

// The stock of a line in the part's main unit, by the facts of its part; nothing for a part not
// kept in stock.
std::optional<double> unitsOf(const std::optional<PartFacts> &facts, const BillLine &line)
{
    if (!facts || !facts->keptInStock) {
        return std::nullopt;
    }
    // A line may be in a larger unit than the stock: 2 boxes with unitsPerLine 12 move 24 main
    // units.
    return storedQuantity(line.quantity * double(facts->unitsPerLine));
}

// Reads the part's facts for one line; putBack uses the other overload with facts it has fetched
// for all lines at once.
std::optional<double> unitsOf(db::SqlRunner &tx, const BillLine &line)
{
    return unitsOf(partFacts(tx, line), line);
}

// Keeps lld.pj_je of requisition `id` equal to its lines.
void updateTotal(db::SqlRunner &tx, const QString &id)
{
    // Every row of a requisition carries the same pj_je, so the sum is written to all of them.
    // Lines of 100 × 0.9 × 2 and 50 × 1 × 1 leave 230 on both rows. With no rows left, the update
    // matches nothing.
    QSqlQuery q = tx.exec(u"SELECT dj, dzl, sl FROM lld WHERE id = ?"_s, {id});
    Currency total;
    while (q.next()) {
        total += money::lineTotal(storedMoney(q.value(0)), q.value(1).toDouble(), std::abs(q.value(2).toDouble()));
    }
    tx.exec(u"UPDATE lld SET pj_je = ? WHERE id = ?"_s, {bound(total), id});
}

struct StoredLine
{
    qint64 autoId = 0;
    BillLine line;
    // The unit cost stored when the line was issued; putBack returns the part at this cost.
    Currency cost;
};

// The lines of the unsettled requisition `id` of `plate` (all, or the one `autoId`), locked on
// PostgreSQL. Refuses a settled requisition and one not there.
QList<StoredLine> unsettledLines(db::SqlRunner &tx, const QString &id, const QString &plate,
                                 std::optional<qint64> autoId = std::nullopt)
{
    const QString lock = rowLock(tx);
    QString sql = u"SELECT Auto_ID, P_ID, sl, cb, w_name, T_P_Unit, TempSpxx_Kc_SP, Jszt FROM lld WHERE id = ? "
                  "AND Car_NO = ?"_s;
    // The plate must match as well as the number, so a requisition of another vehicle is refused
    // as one that does not exist.
    QVariantList binds{id, plate};
    if (autoId) {
        sql += u" AND Auto_ID = ?"_s;
        binds << *autoId;
    }
    // The lock text has to end the statement, after ORDER BY; it is empty on SQLite.
    QSqlQuery q = tx.exec(sql + u" ORDER BY Auto_ID"_s + lock, binds);
    QList<StoredLine> lines;
    while (q.next()) {
        if (q.value(7).toInt() != unsettled) {
            throw Refusal(u"已结算的领料单不能修改或删除！"_s);
        }
        StoredLine s;
        s.autoId = q.value(0).toLongLong();
        // The flag decides, not the stored P_ID: a row flagged 1 gets the temporary part id.
        s.line.partId = q.value(6).toInt() == 1 ? bills::temporaryPartId.toString() : q.value(1).toString();
        s.line.quantity = std::abs(q.value(2).toDouble());
        s.cost = storedMoney(q.value(3));
        s.line.warehouse = q.value(4).toString();
        s.line.unit = q.value(5).toString();
        lines << s;
    }
    if (lines.isEmpty()) {
        throw Refusal(autoId ? u"领料单[%1]中没有该配件！"_s.arg(id)
                             : u"车辆[%2]的领料单[%1]不存在！"_s.arg(id, plate));
    }
    return lines;
}

enum class AfterPutBack { Delete, Settle };

// The lines' parts are read together, and the rows of the requisition go with the next read.
void putBack(db::SqlRunner &tx, const QList<StoredLine> &lines, AfterPutBack after = AfterPutBack::Delete)
{
    QList<BillLine> billLines;
    for (const StoredLine &s : lines) {
        billLines << s.line;
    }
    // Facts and units keep the index of their line, and the loops below rely on that.
    const QList<std::optional<PartFacts>> facts = partFacts(tx, billLines);
    QList<StockKey> keys;
    QList<std::optional<double>> units;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        units << unitsOf(facts[i], lines[i].line);
        // Only lines with units add a key, and the next loop skips the others, so each level it
        // looks up was locked first.
        if (units.last()) {
            keys << StockKey{lines[i].line.partId, lines[i].line.warehouse};
        }
    }
    LockedStock stock = lockStock(tx, keys);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!units[i]) {
            continue;
        }
        const StockKey key{lines[i].line.partId, lines[i].line.warehouse};
        // Taken by reference, so two lines of one part and warehouse work on the same level.
        StockLevel &level = stock[stockKeyText(key)];
        receiveStock(tx, key, level, *units[i], lines[i].cost, bills::LedgerKind::SalesReturn);
    }
    // Covers lines without stock too: their rows must also go or be marked.
    for (const StoredLine &s : lines) {
        if (after == AfterPutBack::Delete) {
            tx.execLater(u"DELETE FROM lld WHERE Auto_ID = ?"_s, {s.autoId});
        } else {
            tx.execLater(u"UPDATE lld SET Jszt = 1 WHERE Auto_ID = ?"_s, {s.autoId});
        }
    }
}

} // namespace

Requisition readRequisition(const DataPacket &header, const DataPacket &lines)
{
    // The header packet must hold a single row. Only the form of the data is tested here;
    // quantities, amounts and stock are left to postRequisition.
    const PacketRow row = PacketRow::onlyRow(header, u"领料单表头");
    Requisition r;
    RequisitionHeader &h = r.header;
    h.date = row.dateTime(u"Date_Time", Need::Required);
    h.counterpartyId = row.text(u"Provide_id", 20);
    h.counterpartyName = row.text(u"Provide_Name", 100);
    const qint64 kind = row.integer(u"KhHyZt");
    if (kind != int(bills::Counterparty::Customer) && kind != int(bills::Counterparty::Member)) {
        throw BadParameters(u"字段 KhHyZt 只能是 0 或 1"_s);
    }
    h.counterpartyKind = int(kind);
    h.plate = row.text(u"CarNO", 50);
    h.carType = row.text(u"Car_Type", 100);
    h.handler = row.text(u"Personnel_Name", 50);
    h.remark = row.text(u"bz", 100);
    h.operatorName = row.text(u"U_Name", 50);
    h.branchId = row.text(u"Chain_ID", 50);
    h.quotationId = row.text(u"Quotations_ID", 20);
    h.partsTotal = row.money(u"pj_je");
    h.engineNo = row.text(u"fdjh", 50);
    h.vin = row.text(u"cjh", 50);
    r.parts = readPartLines(lines);
    return r;
}

QString postRequisition(db::SqlRunner &tx, const Requisition &r, const QDateTime &now)
{
    checkLines(r);
    const RequisitionHeader &h = r.header;
    BillHeader asBill; // what a transferred part's receipt takes of the header
    asBill.date = h.date;
    asBill.handler = h.handler;
    asBill.operatorName = h.operatorName;
    asBill.branchId = h.branchId;
    // Receipts come before the stock is locked and tested, so the parts brought in count as
    // available. With none on hand, 5 received and 3 issued passes and leaves 2; in the other
    // order the line would be refused as short.
    for (const RepairPartLine &p : r.parts) {
        if (p.transfer) {
            receiveTransfer(tx, asBill, p, now);
        }
    }
    QList<BillLine> lines;
    QList<StockKey> keys;
    for (const RepairPartLine &p : r.parts) {
        lines << p.line;
        // A temporary part needs no catalogue entry or warehouse and locks no stock, though its
        // line is still passed to shortStock.
        if (p.line.isTemporaryPart()) {
            continue;
        }
        if (!partFacts(tx, p.line)) {
            throw Refusal(u"配件[%1]不存在！"_s.arg(p.line.partId));
        }
        if (!warehouseExists(tx, p.line.warehouse)) {
            throw Refusal(u"仓库[%1]不存在！"_s.arg(p.line.warehouse));
        }
        keys << StockKey{p.line.partId, p.line.warehouse};
    }
    LockedStock stock = lockStock(tx, keys);
    if (const QList<Shortage> shortages = shortStock(tx, lines, &stock); !shortages.isEmpty()) {
        throw Refusal(shortStockText(shortages));
    }
    const QString number = nextBillNumber(tx, bills::BillKind::Requisition, h.date.date());
    // Can still refuse, when the quotation is missing or settled; an empty id does nothing.
    advanceQuotation(tx, h.quotationId, JobState::PartsIssued);
    const QString entered = storedDateTime(now);
    for (const RepairPartLine &p : r.parts) {
        const BillLine &l = p.line;
        // Stands only for a line without stock units. A stocked part takes the warehouse's unit
        // cost below, even when it was transferred in at another price.
        Currency cost = p.transfer ? p.transfer->unitCost : l.typedCost;
        if (const std::optional<double> units = unitsOf(tx, l)) {
            const StockKey key{l.partId, l.warehouse};
            StockLevel &level = stock[stockKeyText(key)];
            // Read before issueStock is handed the level, so the row records the cost the part
            // leaves at.
            cost = level.unitCost;
            issueStock(tx, key, level, *units, bills::LedgerKind::RepairSale);
        }
        const bool temporary = l.isTemporaryPart();
        // One row per line, each repeating the header fields; the lines are held together by id
        // alone.
        tx.exec(u"INSERT INTO lld (id, Zt, Ztsm, Date_Time, lld_jrrq, DW_ID, DW_Name, KhHyZt, Car_NO, CType, "
                "Personnel_Name, pj_je, fdjh, cjh, U_name, Chain_ID, Jszt, bz, P_ID, dj, dzl, sl, cb, w_name, wx_zt, "
                "T_P_Unit, TempSpxx_Kc_SP, TempSpxx_Spmc, TempSpxx_Cb, Quotations_ID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?)"_s,
                {number,
                 requisitionLedgerKind,
                 requisitionKindText,
                 storedDateTime(h.date),
                 entered,
                 h.counterpartyId,
                 h.counterpartyName,
                 h.counterpartyKind,
                 h.plate,
                 h.carType,
                 h.handler,
                 bound(h.partsTotal),
                 h.engineNo,
                 h.vin,
                 h.operatorName,
                 h.branchId,
                 unsettled,
                 l.remark.isEmpty() ? h.remark : l.remark,
                 l.partId,
                 bound(l.unitPrice),
                 l.discountRate,
                 storedQuantity(l.quantity),
                 bound(cost),
                 l.warehouse,
                 l.unit,
                 temporary ? 1 : 0,
                 temporary ? l.partName : QString(),
                 bound(temporary ? l.typedCost : Currency()),
                 h.quotationId});
    }
    return number;
}

void deleteRequisition(db::SqlRunner &tx, const QString &id, const QString &plate)
{
    putBack(tx, unsettledLines(tx, id, plate));
}

void deleteRequisitionLine(db::SqlRunner &tx, const QString &id, const QString &plate, qint64 autoId)
{
    putBack(tx, unsettledLines(tx, id, plate, autoId));
    // The row's deletion is only queued by putBack; the read that opens updateTotal sends it, so
    // the removed line is not counted.
    updateTotal(tx, id);
}

void settleRequisition(db::SqlRunner &tx, const QString &id, const QString &plate)
{
    // The rows stay, marked 1, but the parts return to stock, because a settled repair bill issues
    // its own part lines; otherwise they would leave stock twice.
    putBack(tx, unsettledLines(tx, id, plate), AfterPutBack::Settle);
}

void repriceRequisitionLine(db::SqlRunner &tx, qint64 autoId, Currency price, double rate)
{
    if (price < Currency()) {
        throw Refusal(u"单价不能为负数！"_s);
    }
    if (rate < 0 || rate > 1) {
        throw Refusal(u"折扣率必须在0到1之间！"_s);
    }
    const QString lock = rowLock(tx);
    QSqlQuery q = tx.exec(u"SELECT id, Jszt FROM lld WHERE Auto_ID = ?"_s + lock, {autoId});
    if (!q.next()) {
        throw Refusal(u"领料单中没有该配件！"_s);
    }
    if (q.value(1).toInt() != unsettled) {
        throw Refusal(u"已结算的领料单不能修改价格！"_s);
    }
    const QString id = q.value(0).toString();
    // Only price and rate change; quantity, cost and stock stay as issued, so nothing has to be
    // put back.
    tx.exec(u"UPDATE lld SET dj = ?, dzl = ? WHERE Auto_ID = ?"_s, {bound(price), rate, autoId});
    updateTotal(tx, id);
}

} // namespace posting
