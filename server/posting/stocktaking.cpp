/*
 * Keeps the counting sheets of a warehouse in StockPD and turns a finished count into stock
 * movements. Two readers build the same Sheet from differently named packet fields; saving and
 * posting then share checkSheet, knownLines and writeRows. Posting locks the stock, compares it
 * with the counts, and sends the differences through postStockBill as at most one loss and one
 * surplus bill. The rows are stored last, since they carry the numbers of those bills. Lists built
 * per line keep the order of the sheet's lines, because they are matched by index.
 */
#include "stocktaking.h"

#include "bill.h"
#include "errors.h"
#include "month_end.h"
#include "packet_row.h"
#include "stock.h"
#include "stock_bill.h"
#include "stored_values.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <case_blind.h>
#include <money_rules.h>

using namespace Qt::Literals::StringLiterals;

namespace posting {

namespace {

constexpr int idWidth = 50;
constexpr int sheetIdWidth = 20;
constexpr int partNameWidth = 100;
// The values of PDZT. Rows are deleted only in the open state, so a posted sheet stays as the
// record of its count.
constexpr int open = 0;
constexpr int posted = 1;

void checkSheet(db::SqlRunner &tx, const Sheet &sheet)
{
    if (sheet.id.isEmpty()) {
        throw Refusal(u"请先新建盘点单！"_s);
    }
    if (sheet.warehouse.isEmpty()) {
        throw Refusal(u"盘点仓库不能为空，请先新建盘点单！"_s);
    }
    if (!warehouseExists(tx, sheet.warehouse)) {
        throw Refusal(u"仓库[%1]不存在！"_s.arg(sheet.warehouse));
    }
    if (sheet.lines.isEmpty()) {
        throw Refusal(u"请选择要盘点的商品信息！"_s);
    }
    for (const SheetLine &line : sheet.lines) {
        if (line.counted < 0) {
            throw Refusal(u"配件[%1]的盘点数量不能为负数！"_s.arg(line.partId));
        }
    }
    // A number without rows is a new sheet and passes. Otherwise the rows must be open and belong
    // to the operator who sends the sheet, letter case aside; this holds for posting as well as
    // for saving.
    QSqlQuery q = tx.exec(u"SELECT PDZT, U_Name FROM StockPD WHERE PD_ID = ?"_s, {sheet.id});
    while (q.next()) {
        if (q.value(0).toInt() != open) {
            throw Refusal(u"盘点单[%1]已经修正过库存，不能再次保存或修正！"_s.arg(sheet.id));
        }
        const QString owner = q.value(1).toString();
        if (!case_blind::same(owner, sheet.operatorName)) {
            throw Refusal(u"盘点单[%1]是操作员[%2]正在盘点的单据，不能覆盖！"_s.arg(sheet.id, owner));
        }
    }
}

// The part's name, unit and model as the catalogue has them; nothing for an unknown part.
std::optional<SheetLine> catalogued(db::SqlRunner &tx, const SheetLine &line)
{
    QSqlQuery q = tx.exec(u"SELECT P_Name, P_Unit, P_Type FROM PartBasic WHERE P_ID = ?"_s, {line.partId});
    if (!q.next()) {
        return std::nullopt;
    }
    SheetLine known = line;
    // Text that came with the line wins, and the catalogue fills in only what is empty. The unit
    // matters beyond display: postSheet uses it to find how many main units one counted unit
    // holds.
    known.partName = line.partName.isEmpty() ? q.value(0).toString() : line.partName;
    known.unit = line.unit.isEmpty() ? q.value(1).toString() : line.unit;
    known.model = line.model.isEmpty() ? q.value(2).toString() : line.model;
    return known;
}

// Replaces the sheet's open rows with the given lines, in either state. Run checkSheet first: the
// DELETE passes over posted rows, so without that check a posted sheet would get a second set of
// rows.
void writeRows(db::SqlRunner &tx, const Sheet &sheet, const QList<SheetLine> &lines, int state,
               const QStringList &billIds, const QDateTime &now)
{
    tx.exec(u"DELETE FROM StockPD WHERE PD_ID = ? AND PDZT = ?"_s, {sheet.id, open});
    for (int i = 0; i < lines.size(); ++i) {
        const SheetLine &l = lines[i];
        // An open sheet passes no bill numbers; value(i) then yields a null string where an index
        // operator would run past the end of the list.
        tx.exec(u"INSERT INTO StockPD (PD_ID, W_Name, P_ID, P_Name, P_Unit, P_Type, Part_SL, Part_CB, PD_SL, zt, PDZT, "
                "Date_Time, U_Name, Personnel_Name, Chain_ID, PD_Djid) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {sheet.id, sheet.warehouse, l.partId, l.partName, l.unit, l.model, storedQuantity(l.bookQuantity),
                 bound(l.unitCost), storedQuantity(l.counted), l.isCounted ? 1 : 0, state, storedDateTime(now),
                 sheet.operatorName, sheet.handler, sheet.branchId, billIds.value(i)});
    }
}

// Returns as many lines as the sheet has, in the same order, or refuses at the first part the
// catalogue lacks.
QList<SheetLine> knownLines(db::SqlRunner &tx, const Sheet &sheet)
{
    QList<SheetLine> lines;
    for (const SheetLine &line : sheet.lines) {
        const std::optional<SheetLine> known = catalogued(tx, line);
        if (!known) {
            throw Refusal(u"配件[%1]不存在！"_s.arg(line.partId));
        }
        lines << *known;
    }
    return lines;
}

} // namespace

Sheet readOpenSheet(const DataPacket &lines, const DataPacket &header)
{
    const PacketRow h = PacketRow::onlyRow(header, u"盘点单表头");
    Sheet sheet;
    sheet.id = h.text(u"pd_id", sheetIdWidth);
    sheet.warehouse = h.text(u"w_name", idWidth);
    sheet.handler = h.text(u"Personnel_Name", idWidth);
    sheet.operatorName = h.text(u"U_name", idWidth);
    sheet.branchId = h.text(u"Chain_ID", idWidth);
    for (int i = 0; i < lines.rowCount(); ++i) {
        const PacketRow r(lines, i);
        SheetLine line;
        line.partId = r.text(u"spid", idWidth, Need::Required);
        line.partName = r.text(u"spmc", partNameWidth);
        line.unit = r.text(u"dw", idWidth);
        line.model = r.text(u"gg", idWidth);
        line.bookQuantity = r.number(u"kcsl");
        line.unitCost = r.money(u"dj");
        line.counted = r.number(u"pdsl");
        line.isCounted = r.number(u"zt") != 0;
        sheet.lines << line;
    }
    return sheet;
}

Sheet readPostedSheet(const DataPacket &lines, const DataPacket &header)
{
    const BillHeader h = readBillHeader(header);
    Sheet sheet;
    sheet.id = h.orderId;
    sheet.warehouse = h.warehouse;
    sheet.handler = h.handler;
    sheet.operatorName = h.operatorName;
    sheet.branchId = h.branchId;
    sheet.remark = h.remark;
    for (int i = 0; i < lines.rowCount(); ++i) {
        const PacketRow r(lines, i);
        SheetLine line;
        line.partId = r.text(u"P_ID", idWidth, Need::Required);
        line.unit = r.text(u"dw", idWidth);
        line.bookQuantity = r.number(u"kcsl");
        // The cost comes from kccb where the packet has that field, else from dj.
        line.unitCost = r.has(u"kccb") ? r.money(u"kccb") : r.money(u"dj");
        // Required here, unlike in readOpenSheet, because posting moves the stock to this number.
        line.counted = r.number(u"pdsl", Need::Required);
        line.isCounted = true;
        sheet.lines << line;
    }
    return sheet;
}

// The checks and the catalogue lookups finish before writeRows deletes anything. A part listed
// twice is accepted at this stage; postSheet refuses it.
void saveOpenSheet(db::SqlRunner &tx, const Sheet &sheet, const QDateTime &now)
{
    checkSheet(tx, sheet);
    writeRows(tx, sheet, knownLines(tx, sheet), open, {}, now);
}

void deleteOpenSheet(db::SqlRunner &tx, const QString &sheetId)
{
    // An aggregate without GROUP BY returns one row even when nothing matches. MAX is then null
    // and would read as 0, the open state, so the count has to be tested first. With rows present,
    // a single posted one is enough to refuse.
    QSqlQuery q = tx.exec(u"SELECT MAX(PDZT), COUNT(*) FROM StockPD WHERE PD_ID = ?"_s, {sheetId});
    q.next();
    if (q.value(1).toInt() == 0) {
        throw Refusal(u"盘点单[%1]不存在！"_s.arg(sheetId));
    }
    if (q.value(0).toInt() != open) {
        throw Refusal(u"盘点单[%1]已经修正过库存，不能删除！"_s.arg(sheetId));
    }
    tx.exec(u"DELETE FROM StockPD WHERE PD_ID = ? AND PDZT = ?"_s, {sheetId, open});
}

QString postSheet(db::SqlRunner &tx, const Sheet &sheet, const QDateTime &now)
{
    checkSheet(tx, sheet);
    refuseClosedDate(tx, now);
    const QList<SheetLine> lines = knownLines(tx, sheet);
    QList<StockKey> keys;
    QSet<QString> seen;
    QList<qint64> perLine;
    for (const SheetLine &line : lines) {
        // The differences are all taken before any bill is posted, so a repeated part would be
        // booked twice: with 10 in stock and 8 counted on two lines, two losses of 2 would leave
        // 6.
        if (seen.contains(case_blind::key(line.partId))) {
            throw Refusal(u"配件[%1]在盘点单中重复！"_s.arg(line.partId));
        }
        seen.insert(case_blind::key(line.partId));
        // knownLines has already refused unknown parts, which is why the result is used without a
        // test.
        const std::optional<PartFacts> facts = partFacts(tx, line.partId, line.unit);
        if (!facts->keptInStock) {
            throw Refusal(u"配件[%1]不做库存管理，不能盘点！"_s.arg(line.partId));
        }
        perLine << facts->unitsPerLine;
        keys << StockKey{line.partId, sheet.warehouse};
    }
    // Locked before the stock is read below, so that on PostgreSQL no other bill can change it
    // between the comparison and the posting. postStockBill asks for the same rows again within
    // the same transaction.
    lockStock(tx, keys);

    BillHeader header;
    header.date = now;
    header.warehouse = sheet.warehouse;
    header.handler = sheet.handler;
    header.operatorName = sheet.operatorName;
    header.branchId = sheet.branchId;
    header.remark = sheet.remark.isEmpty() ? u"库存盘点"_s : sheet.remark;
    Bill loss{header, {}};
    Bill surplus{header, {}};
    QList<int> carriedBy; // per line: 0 none, 1 loss, 2 surplus
    for (int i = 0; i < lines.size(); ++i) {
        const SheetLine &l = lines[i];
        // The stock is brought into the line's unit: 30 pieces at 12 per box are 2.5 boxes. A
        // count of 2 gives -0.5, the loss bill takes out 6 pieces, and 24 remain, which is 2
        // boxes. The sheet's bookQuantity plays no part in this.
        const double current = stockLevel(tx, {l.partId, sheet.warehouse}).quantity / double(perLine[i]);
        const double difference = storedQuantity(l.counted - current);
        BillLine line;
        line.partId = l.partId;
        line.partName = l.partName;
        line.unit = l.unit;
        // A surplus bill uses this price as the cost when the warehouse holds none of the part.
        line.unitPrice = l.unitCost;
        line.quantity = std::abs(difference);
        line.warehouse = sheet.warehouse;
        // The sign is taken from the quantity at four decimals, so a remainder such as 0.00003
        // from the division counts as no difference. Such a line goes on no bill, where its zero
        // quantity would be refused.
        if (money::quantityUnits(difference) < 0) {
            loss.lines << line;
            carriedBy << 1;
        } else if (money::quantityUnits(difference) > 0) {
            surplus.lines << line;
            carriedBy << 2;
        } else {
            carriedBy << 0;
        }
    }
    // postStockBill refuses a bill without lines, so an empty side is skipped and its number stays
    // empty.
    const QString lossNumber = loss.lines.isEmpty() ? QString() : postStockBill(tx, lossBill, loss, now);
    const QString surplusNumber = surplus.lines.isEmpty() ? QString() : postStockBill(tx, surplusBill, surplus, now);
    QStringList billIds;
    for (int by : carriedBy) {
        billIds << (by == 1 ? lossNumber : by == 2 ? surplusNumber : QString());
    }
    writeRows(tx, sheet, lines, posted, billIds, now);
    // When both bills exist the caller gets the loss number; the surplus number is then found in
    // PD_Djid of its rows.
    return lossNumber.isEmpty() ? surplusNumber : lossNumber;
}

} // namespace posting
