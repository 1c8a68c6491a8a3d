/*
 * Posts, voids and parks consumption bills. Posting checks the lines, payment, items and package
 * balances, locks the stock, works out issues and costs, and moves the card, totals, points and
 * balances. It takes the bill number last and queues the rows that carry it. A ProductIssue
 * collects the locked stock, ledger rows and shortages from product to product. Voiding hides the
 * bill row and then reverses what posting moved. Both can refuse after they have written, so the
 * caller must roll back on a Refusal. Parking only stores a draft.
 */
#include "member_consumption.h"

#include "account_book.h"
#include "bill_number.h"
#include "bill_stock_undo.h"
#include "consumption_points.h"
#include "errors.h"
#include "month_end.h"
#include "stock.h"
#include "stored_values.h"

#include <PYIndexUnit.h>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <case_blind.h>
#include <money_rules.h>
#include <package_validity.h>

using namespace Qt::Literals::StringLiterals;

namespace posting {

namespace {

constexpr int consumptionRow = 2; // Member_Account.Consumption_ZT
// A voided bill keeps its row under this value, which is how a second void can be told from an
// unknown number.
constexpr int voidedRow = 0;
constexpr int shownDecimalsAtMost = 4;

// What the stored balance of a package use says.
struct StoredUse
{
    PackageUse use;
    QString item;
    QString name;
    bool product = false;
    Currency unitPrice;
    qint64 leftAfter = 0;
    // Filled only when `product` is true; a service use has no stock to look up.
    PartFacts facts;
};

// The due may be the lines' total rounded to the decimals the counter shows (0 to 4).
bool dueMatches(Currency due, Currency linesTotal)
{
    // A lines' total of 12.34 accepts a due of 12, 12.3 or 12.34, since each of them is that total
    // rounded to some number of decimals.
    for (int decimals = 0; decimals <= shownDecimalsAtMost; ++decimals) {
        if (money::agrees(due, linesTotal.rounded(decimals))) {
            return true;
        }
    }
    return false;
}

// Checks that need no database, so a malformed bill is refused before anything is read or locked.
// Later steps rely on them: quantities and counts are above zero, and line ids and balance ids are
// unique.
void checkLines(const Consumption &c)
{
    if (c.services.isEmpty() && c.products.isEmpty() && c.uses.isEmpty()) {
        throw Refusal(u"本单没有消费项目，不能保存！"_s);
    }
    QSet<qint64> lineIds;
    Currency total;
    // Services and products share one set of ids, because a commission finds its line by id in one
    // table built from both lists. A repeated id would replace another line there and give the
    // commission the wrong base.
    for (const QList<ConsumptionLine> *lines : {&c.services, &c.products}) {
        for (const ConsumptionLine &line : *lines) {
            if (line.quantity <= 0) {
                throw Refusal(u"“%1”的数量必须大于0！"_s.arg(line.name.isEmpty() ? line.item : line.name));
            }
            // The total sent by the client must follow from its price and quantity: 2 at 30 must
            // come to 60. The due, the points and the commissions are all built on these lines.
            if (!money::agrees(line.total, money::lineTotal(line.unitPrice, 1, line.quantity))) {
                throw Refusal(u"“%1”的金额%2元不等于单价乘以数量"_s.arg(line.item, line.total.toString(2)));
            }
            if (lineIds.contains(line.id)) {
                throw Refusal(u"消费明细的行号%1重复"_s.arg(line.id));
            }
            lineIds.insert(line.id);
            total += line.total;
        }
    }
    QSet<qint64> balances;
    for (const PackageUse &use : c.uses) {
        if (use.count <= 0) {
            throw Refusal(u"套餐项目的消费次数必须大于0！"_s);
        }
        // readUses compares each use with the balance on its own. Two uses of 3 from a balance of
        // 5 would each pass there, so a balance may be named once per bill.
        if (balances.contains(use.balanceId)) {
            throw Refusal(u"套餐项目%1重复"_s.arg(use.balanceId));
        }
        balances.insert(use.balanceId);
    }
    const MemberPayment &p = c.payment;
    refuseUnsoundPayment(p);
    // Package uses are not part of the total, so a bill made up of uses alone has a total of 0.
    if (!dueMatches(p.due, total)) {
        throw Refusal(u"应收金额%1元与消费明细合计%2元不一致"_s.arg(p.due.toString(2), total.toString(2)));
    }
    // The walk-in card stands for no particular member, so it has no stored value, no packages and
    // nobody to owe the rest. Paid plus discount must therefore equal the due exactly.
    if (p.card == walkInCard) {
        if (!p.split.card.isZero()) {
            throw Refusal(u"散客不能使用储值卡付款！"_s);
        }
        if (!c.uses.isEmpty()) {
            throw Refusal(u"散客不能使用套餐！"_s);
        }
        if (p.paid + p.discount != p.due) {
            throw Refusal(u"散客消费不能挂账或欠款！"_s);
        }
    }
}

void refuseUnknownWarehouse(db::SqlRunner &tx, const QString &warehouse, const QString &item)
{
    if (warehouse.isEmpty()) {
        throw Refusal(u"产品“%1”没有选择仓库！"_s.arg(item));
    }
    if (!warehouseExists(tx, warehouse)) {
        throw Refusal(u"仓库[%1]不存在！"_s.arg(warehouse));
    }
}

// The catalogue facts of each product line's part, its warehouse checked, in the order of the lines.
// The parts and warehouses are read in one round trip; a warehouse not found there is asked again
// before its refusal, and the temporary part's code is looked up in the catalogue as any other.
QList<PartFacts> checkItems(db::SqlRunner &tx, const Consumption &c)
{
    for (const ConsumptionLine &line : c.services) {
        if (!tx.scalar(u"SELECT R_ID FROM RepairBasic WHERE R_ID = ?"_s, {line.item}).isValid()) {
            throw Refusal(u"服务项目“%1”不存在"_s.arg(line.item));
        }
    }
    QList<BillLine> parts;
    QStringList warehouses;
    for (const ConsumptionLine &line : c.products) {
        BillLine part;
        part.partId = line.item;
        part.unit = line.unit;
        parts << part;
        warehouses << line.warehouse;
    }
    // The warehouse reads go first and the part reads after them. `partsAt` marks the border, and
    // the results are cut at the same place below, so the two groups must stay in this order.
    QList<db::PendingStatement> reads = warehouseReads(warehouses);
    const qsizetype partsAt = reads.size();
    reads << partFactReads(tx.backend(), parts);
    // Without products there may be nothing to read, and an empty batch is not sent.
    QList<QSqlQuery> rows = reads.isEmpty() ? QList<QSqlQuery>() : tx.execTogether(reads);
    const QSet<QString> knownWarehouses = posting::knownWarehouses(std::span(rows.data(), std::size_t(partsAt)));
    const QList<std::optional<PartFacts>> found =
        partFacts(std::span(rows.data() + partsAt, std::size_t(rows.size() - partsAt)), parts);
    QList<PartFacts> facts;
    for (int i = 0; i < c.products.size(); ++i) {
        const ConsumptionLine &line = c.products[i];
        // `found` runs parallel to `parts`, which runs parallel to c.products, so one index serves
        // all three. A temporary part does not use its batch result and is looked up singly.
        const std::optional<PartFacts> known =
            parts[i].isTemporaryPart() ? partFacts(tx, line.item, line.unit) : found[i];
        if (!known) {
            throw Refusal(u"产品“%1”不存在"_s.arg(line.item));
        }
        // Names are compared by their case-blind key. A miss here is not yet a refusal:
        // refuseUnknownWarehouse asks the database again and throws only if the warehouse is empty
        // or really not there.
        if (line.warehouse.isEmpty() || !knownWarehouses.contains(case_blind::key(line.warehouse))) {
            refuseUnknownWarehouse(tx, line.warehouse, line.item);
        }
        facts << *known;
    }
    return facts;
}

bool expired(const QString &purchased, qint64 days, const QDate &today)
{
    return !packages::usableOn(packages::startDayOf(purchased), days, today);
}

// Loads the balance behind each use and refuses one that belongs to another card, has too few uses
// left or has expired. Item, kind and price come from the stored balance, not from the client. The
// result keeps the order of c.uses. Nothing is deducted yet; postConsumption does that later with
// a condition of its own.
QList<StoredUse> readUses(db::SqlRunner &tx, const Consumption &c, const QDate &today)
{
    QList<StoredUse> stored;
    for (const PackageUse &use : c.uses) {
        QSqlQuery q = tx.exec(u"SELECT Member_ID, s_id, Package_LX, Package_SYCS, Package_dj, Member_Package_Yxts, "
                              "Member_Package_Jrrq FROM Member_Package WHERE id = ?"_s,
                              {use.balanceId});
        if (!q.next() || !case_blind::same(q.value(0).toString(), c.payment.card)) {
            throw Refusal(u"该会员没有编号为%1的套餐项目"_s.arg(use.balanceId));
        }
        StoredUse s{use};
        s.item = q.value(1).toString();
        s.product = q.value(2).toInt() == 1;
        s.unitPrice = storedMoney(q.value(4));
        const qint64 left = q.value(3).toLongLong();
        if (use.count > left) {
            throw Refusal(u"套餐项目“%1”剩余%2次，不能消费%3次"_s.arg(s.item).arg(left).arg(use.count));
        }
        if (expired(q.value(6).toString(), q.value(5).toLongLong(), today)) {
            throw Refusal(u"套餐项目“%1”已经过期，不能消费！"_s.arg(s.item));
        }
        // Only a product use leaves a warehouse, so only here are the part's facts and the
        // warehouse needed. A service use needs just its name.
        if (s.product) {
            const std::optional<PartFacts> known = partFacts(tx, s.item, QString());
            if (!known) {
                throw Refusal(u"产品“%1”不存在"_s.arg(s.item));
            }
            refuseUnknownWarehouse(tx, use.warehouse, s.item);
            s.facts = *known;
            s.name = tx.scalar(u"SELECT P_Name FROM PartBasic WHERE P_ID = ?"_s, {s.item}).toString();
        } else {
            s.name = tx.scalar(u"SELECT R_Name FROM RepairBasic WHERE R_ID = ?"_s, {s.item}).toString();
        }
        stored << s;
    }
    return stored;
}

// The name the ledger rows of a consumption show as their counterparty: the member's, or for a
// walk-in customer the name the counter took down.
QString partyName(db::SqlRunner &tx, const Consumption &c)
{
    if (c.payment.card == walkInCard) {
        return c.prospect.name;
    }
    return tx.scalar(u"SELECT M_Name FROM Member WHERE M_ID = ?"_s, {c.payment.card}).toString();
}

// What the products of one consumption share on their way out: the stock the consumption holds
// under its lock, the rows to write, the counterparty name of its ledger rows.
struct ProductIssue
{
    LockedStock held;
    StockWrites writes;
    QString partyName;
    // Set by refuseClosedDate in postConsumption, before the first product is issued.
    bool mayGoNegative = false;
    // One text per short product. They are gathered so that a single refusal can name all of them.
    QStringList shortages;
};

// One product out of its warehouse: the ledger row of kind 46 and the stock, at the current
// average cost, which is returned per line unit. A shortage is added to `out.shortages`.
Currency issue(ProductIssue &out, const Consumption &c, const QDateTime &now, const QString &part, const QString &unit,
               double quantity, Currency unitPrice, const QString &warehouse, const PartFacts &facts)
{
    // Stock is counted in main units and the bill in line units. With 12 main units per line unit,
    // a quantity of 2 takes 24 from stock.
    const double units = storedQuantity(quantity * facts.unitsPerLine);
    LedgerRow row; // its billId once the consumption has its number
    row.kind = bills::LedgerKind::CarCareSale;
    row.dateTime = storedDateTime(now);
    row.entryTime = row.dateTime;
    row.partId = part;
    row.quantity = quantity;
    row.mainUnits = units;
    row.unitPrice = unitPrice;
    row.warehouse = warehouse;
    row.counterpartyId = c.payment.card;
    row.counterpartyName = out.partyName;
    row.counterpartyKind = int(bills::Counterparty::Member);
    row.operatorName = c.payment.operatorName;
    row.paymentMethod = c.payment.account;
    row.remark = c.payment.remark;
    row.branchId = c.payment.branchId;
    row.unit = unit;
    Currency unitCost;
    // A part not kept in stock still gets its ledger row, but touches no stock and has a cost of
    // zero.
    if (facts.keptInStock) {
        const StockKey key{part, warehouse};
        StockLevel &level = out.held[stockKeyText(key)]; // locked by postConsumption
        unitCost = level.unitCost;
        row.stockAfter = out.writes.issue(key, level, units, row.kind);
        if (row.stockAfter < 0 && !out.mayGoNegative) {
            // Adding the units back gives the stock as it was before this line. With 3 in stock
            // and 5 going out, stockAfter is -2 and the message shows 3 and 5.
            out.shortages << u"产品编号[%1]，库存数量[%2]，出库数量[%3]"_s.arg(part)
                                 .arg(storedQuantity(row.stockAfter + units))
                                 .arg(units);
        }
    }
    // The average cost is per main unit, the ledger and the bill line want it per line unit: 5 per
    // main unit with 12 units per line becomes 60.
    row.unitCost = unitCost * facts.unitsPerLine;
    out.writes.add(row);
    return row.unitCost;
}

void insertLine(db::SqlRunner &tx, const Consumption &c, const QString &number, const QDateTime &now,
                ConsumptionLineKind kind, const QString &item, const QString &name, Currency unitPrice, double quantity,
                Currency cost, qint64 left, const QString &staff, const QString &warehouse)
{
    // Queued rather than run at once, since nothing in postConsumption reads these rows back.
    // `cost` is per line unit, and `left` is what remains of a package balance, 0 for an ordinary
    // line. The staff names are cut to 200 characters.
    tx.execLater(
        u"INSERT INTO Member_Consumption (Consumption_id, Member_ID, Date_Time, zt, T_ID, T_Name, dj, sl, cb, "
        "SYCS, tcyg, W_Name, CpNO, Chain_ID, Chain_Name) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
        {number, c.payment.card, storedDateTime(now), int(kind), item, name, bound(unitPrice), storedQuantity(quantity),
         bound(cost), left, staff.left(200), warehouse, c.plate, c.payment.branchId, c.payment.branchName});
}

// The line a commission belongs to: its item, name and total.
struct CommissionBase
{
    QString item;
    QString name;
    Currency total;
};

// The commission rows of a consumption, checked: every one names a line of the bill and a known
// member of staff, and none is negative. Written under the bill's number by writeCommissions.
QList<QVariantList> checkedCommissions(db::SqlRunner &tx, const Consumption &c, const QList<StoredUse> &uses,
                                       const QDateTime &now)
{
    QHash<qint64, CommissionBase> lines;
    for (const QList<ConsumptionLine> *list : {&c.services, &c.products}) {
        for (const ConsumptionLine &line : *list) {
            lines.insert(line.id, {line.item, line.name, line.total});
        }
    }
    // Uses are kept in a table of their own, keyed by balance id, because a balance id may equal
    // the id of an ordinary line. Their base is the package price times the count: 3 uses at 40
    // give 120.
    QHash<qint64, CommissionBase> useLines;
    for (const StoredUse &s : uses) {
        useLines.insert(s.use.balanceId, {s.item, s.name, s.unitPrice * s.use.count});
    }
    QList<QVariantList> rows;
    for (const LineCommission &lc : c.commissions) {
        const QHash<qint64, CommissionBase> &pool = lc.lineKind == ConsumptionLineKind::ServiceUse ? useLines : lines;
        const auto base = pool.constFind(lc.lineId);
        if (base == pool.constEnd()) {
            throw Refusal(u"员工“%1”的提成没有对应的消费明细"_s.arg(lc.staff));
        }
        if (!tx.scalar(u"SELECT Personnel_Name FROM PersonnelBasic WHERE Personnel_Name = ?"_s, {lc.staff}).isValid()) {
            throw Refusal(u"员工“%1”不存在"_s.arg(lc.staff));
        }
        if (lc.amount < Currency() || lc.rate < 0) {
            throw Refusal(u"员工“%1”的提成不能为负数"_s.arg(lc.staff));
        }
        // The rate is in percent: 5 on a line of 200 gives 200 × 0.05 = 10. Otherwise the amount
        // is taken as entered. A commission that comes to zero writes no row.
        const Currency amount = lc.percentage ? base->total.multipliedBy(lc.rate / 100) : lc.amount;
        if (amount.isZero()) {
            continue;
        }
        rows << QVariantList{lc.staff,
                             storedDateTime(now),
                             base->item,
                             base->name,
                             c.payment.card,
                             bound(base->total),
                             bound(amount),
                             c.payment.operatorName,
                             lc.percentage ? u"按百分比提成"_s : u"按固定金额提成"_s,
                             QString(), // djid, the bill's number
                             lc.percentage ? 3 : 2,
                             lc.rate};
    }
    return rows;
}

void writeCommissions(db::SqlRunner &tx, QList<QVariantList> rows, const QString &number)
{
    // The position of djid in the rows built by checkedCommissions. It must move along with the
    // columns there and in the INSERT below.
    constexpr int numberAt = 9;
    for (QVariantList &row : rows) {
        row[numberAt] = number;
        tx.execLater(u"INSERT INTO ygtcjl (ygmc, Date_Time, t_id, t_name, m_id, xfje, tcje, u_name, bz, djid, tclx, "
                     "tcbl) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                     row);
    }
}

// A member whose type upgrades by itself takes the type whose consumption band holds its new total.
void upgradeType(db::SqlRunner &tx, const QString &card)
{
    // postConsumption calls this after adding the bill to M_Consume, so the band is chosen with
    // this bill included. A zdsj of 0 leaves the member's type alone.
    QSqlQuery q = tx.exec(u"SELECT zdsj, M_Consume FROM Member WHERE M_ID = ?"_s, {card});
    if (!q.next() || q.value(0).toInt() == 0) {
        return;
    }
    const QVariant consumed = q.value(1);
    // Both limits are inclusive, so bands may touch. With bands 0 to 1000 and 1000 to 5000, a
    // total of 1000 fits both, and the one with the higher lower limit wins. If no band fits, the
    // type stays as it is.
    const QVariant type = tx.scalar(u"SELECT M_T_Name FROM Member_Type WHERE sx <= ? AND ? <= xx AND xx > 0 "
                                    "ORDER BY sx DESC LIMIT 1"_s,
                                    {consumed, consumed});
    if (type.isValid()) {
        tx.execLater(u"UPDATE Member SET M_Type = ? WHERE M_ID = ?"_s, {type, card});
    }
}

// The uses of a voided bill go back to the member's balances of the same item and kind, the
// newest purchase first, each up to what it had used.
void giveUsesBack(db::SqlRunner &tx, const QString &card, const QString &number)
{
    QSqlQuery used = tx.exec(u"SELECT T_ID, zt, sl FROM Member_Consumption WHERE Consumption_id = ? AND zt IN (?, ?)"_s,
                             {number, int(ConsumptionLineKind::ServiceUse), int(ConsumptionLineKind::ProductUse)});
    while (used.next()) {
        const int kind = used.value(1).toInt() == int(ConsumptionLineKind::ProductUse) ? 1 : 0;
        qint64 count = qRound64(used.value(2).toDouble());
        QSqlQuery balances = tx.exec(u"SELECT id, Package_Used FROM Member_Package WHERE Member_ID = ? AND s_id = ? "
                                     "AND Package_LX = ? AND Package_Used > 0 ORDER BY id DESC"_s,
                                     {card, used.value(0), kind});
        // For 5 uses to return, with 3 used on the newest balance and 4 on the one before, the
        // newest gets 3 and the older one 2. What is left rises by as much as what is used falls,
        // so their sum stays the same.
        while (count > 0 && balances.next()) {
            const qint64 back = std::min(count, balances.value(1).toLongLong());
            tx.exec(u"UPDATE Member_Package SET Package_SYCS = Package_SYCS + ?, Package_Used = Package_Used - ? "
                    "WHERE id = ?"_s,
                    {back, back, balances.value(0)});
            count -= back;
        }
    }
}

} // namespace

QString postConsumption(db::SqlRunner &tx, const Consumption &c, const QDateTime &now)
{
    checkLines(c);
    const MemberPayment &p = c.payment;
    const bool walkIn = p.card == walkInCard;
    if (!walkIn) {
        refuseUnusableCard(tx, p.card);
    }
    // `facts` matches c.products and `uses` matches c.uses by position. The loops below depend on
    // that.
    const QList<PartFacts> facts = checkItems(tx, c);
    const QList<StoredUse> uses = readUses(tx, c, now.date());
    ProductIssue out;
    // Also fills in whether stock may fall below zero, which issue() needs to decide what counts
    // as a shortage.
    refuseClosedDate(tx, now, &out.mayGoNegative);

    // Collects the stock of ordinary products and of product uses, so that all of it is locked in
    // one call. issue() looks its level up in `held`, so each part kept in stock must be listed
    // here.
    QList<StockKey> keys;
    for (int i = 0; i < c.products.size(); ++i) {
        if (facts[i].keptInStock) {
            keys << StockKey{c.products[i].item, c.products[i].warehouse};
        }
    }
    for (const StoredUse &s : uses) {
        if (s.product && s.facts.keptInStock) {
            keys << StockKey{s.item, s.use.warehouse};
        }
    }
    out.held = lockStock(tx, keys);
    if (!c.products.isEmpty() || !uses.isEmpty()) {
        out.partyName = partyName(tx, c);
    }
    Currency cost;
    // One cost per product line, in the order of the lines, kept until the bill lines are written
    // after the number is known.
    QList<Currency> productCosts;
    for (int i = 0; i < c.products.size(); ++i) {
        const ConsumptionLine &line = c.products[i];
        const Currency unitCost =
            issue(out, c, now, line.item, line.unit, line.quantity, line.unitPrice, line.warehouse, facts[i]);
        productCosts << unitCost;
        cost += money::stockValue(line.quantity, unitCost);
    }
    QList<Currency> useCosts;
    for (const StoredUse &s : uses) {
        // Stays zero for a service use, which still adds an entry so that useCosts matches `uses`
        // by position.
        Currency unitCost;
        if (s.product) {
            unitCost =
                issue(out, c, now, s.item, QString(), double(s.use.count), s.unitPrice, s.use.warehouse, s.facts);
            cost += unitCost * s.use.count;
        }
        useCosts << unitCost;
    }
    // Checked only after every product has been through issue(), so the message lists all
    // shortages together, and before any stock is written.
    if (!out.shortages.isEmpty()) {
        throw Refusal(u"以下产品库存数量小于出库数量：\r"_s + out.shortages.join(u"\r"_s));
    }
    out.writes.flushStock(tx);

    qint64 points = 0;
    if (!walkIn) {
        // The card can refuse here if its balance is too small. A walk-in customer has no card
        // balance, totals or points, so the whole block is skipped.
        moveCardBalance(tx, p.card, -p.split.card, u"卡内金额不足，请选择其它付款方式！"_s);
        raiseMemberTotals(tx, p.card, p.due, p.paid, p.discount);
        points = consumptionPoints(tx, p.card, c.services, c.products, now.date());
        // The discount does not count as consumption: a due of 100 with a discount of 10 raises
        // M_Consume by 90. voidConsumption takes off the same difference.
        tx.execLater(u"UPDATE Member SET M_Consume = M_Consume + ?, M_Integral = M_Integral + ?, End_Rq = ? "
                     "WHERE M_ID = ?"_s,
                     {bound(p.due - p.discount), points, storedDateTime(now), p.card});
        upgradeType(tx, p.card);
    }
    QList<qint64> left;
    for (const StoredUse &s : uses) {
        // readUses saw the balance earlier, and another bill may have used it since. The condition
        // in the UPDATE lets the deduction through only if enough uses are still there, and
        // RETURNING gives the remainder to store on the bill line.
        QSqlQuery q = tx.exec(u"UPDATE Member_Package SET Package_SYCS = Package_SYCS - ?, "
                              "Package_Used = Package_Used + ? WHERE id = ? AND Package_SYCS >= ? "
                              "RETURNING Package_SYCS"_s,
                              {s.use.count, s.use.count, s.use.balanceId, s.use.count});
        if (!q.next()) {
            throw Refusal(u"套餐项目“%1”的剩余次数不足，不能消费%2次"_s.arg(s.item).arg(s.use.count));
        }
        left << q.value(0).toLongLong();
    }
    // Checked here because it reads the staff table; the rows wait for their number until
    // writeCommissions.
    const QList<QVariantList> commissions = checkedCommissions(tx, c, uses, now);
    std::optional<BookedMemberPayment> payment;
    // A bill left wholly unpaid, or one of package uses alone, has no payment to book. Otherwise
    // the money is booked now and the record written once the number is known. Only the part
    // outside the card goes to the account.
    if (!p.paid.isZero() || !p.discount.isZero()) {
        payment = bookMemberPayment(tx, p, MemberPaymentKind::Consumption, p.paid, p.discount, p.split,
                                    p.split.outsideCard(), now);
    }

    // The number last: every consumption of the day waits for the counter row until this one
    // commits, and from here on nothing is read, so the rest goes to the server with the commit.
    const QString number = nextBillNumber(tx, bills::BillKind::MemberConsumption, now.date());
    out.writes.flushLedger(tx, number);
    // Written for every bill, even with nothing due, because voidConsumption finds the bill, its
    // amounts and its points through this row.
    writeMemberAccountRow(tx, p, {number, consumptionRow, p.due, p.paid, p.discount, p.split}, now,
                          {{u"Consumption_Integral"_s, points},
                           {u"CpNO"_s, c.plate},
                           {u"Temp_M_Name"_s, c.prospect.name},
                           {u"Temp_M_Tel"_s, c.prospect.phone},
                           {u"Temp_M_Add"_s, c.prospect.address},
                           {u"xscb"_s, bound(cost)}});
    for (const ConsumptionLine &line : c.services) {
        insertLine(tx, c, number, now, ConsumptionLineKind::Service, line.item, line.name, line.unitPrice,
                   line.quantity, Currency(), 0, line.staff, QString());
    }
    for (int i = 0; i < c.products.size(); ++i) {
        const ConsumptionLine &line = c.products[i];
        insertLine(tx, c, number, now, ConsumptionLineKind::Product, line.item, line.name, line.unitPrice,
                   line.quantity, productCosts[i], 0, line.staff, line.warehouse);
    }
    for (int i = 0; i < uses.size(); ++i) {
        const StoredUse &s = uses[i];
        insertLine(tx, c, number, now, s.product ? ConsumptionLineKind::ProductUse : ConsumptionLineKind::ServiceUse,
                   s.item, s.name, s.unitPrice, double(s.use.count), useCosts[i], left[i], s.use.staff,
                   s.product ? s.use.warehouse : QString());
    }
    if (payment) {
        writeMemberPaymentRecord(tx, *payment, number);
    }
    writeCommissions(tx, commissions, number);
    // A walk-in customer who left a name is kept as a prospect in Member_Temp. Without a name
    // there is nothing to keep.
    if (walkIn && !c.prospect.name.isEmpty()) {
        tx.execLater(u"INSERT INTO Member_Temp (Member_Name, Member_Name_Code, Member_Tel, Member_Add, Staff_Name, bz, "
                     "Member_JoinDate, Chain_ID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                     {c.prospect.name, PYIndexUnit::GetStrPYIndex(c.prospect.name), c.prospect.phone,
                      c.prospect.address, p.operatorName, c.prospect.remark, now.date().toString(u"yyyy-MM-dd"_s),
                      p.branchId});
    }
    if (!walkIn) {
        // The draft parked for this member is settled by the bill. Walk-in drafts are not looked
        // for.
        tx.execLater(u"DELETE FROM TempSave_Consumption WHERE Member_ID = ?"_s, {p.card});
    }
    return number;
}

void voidConsumption(db::SqlRunner &tx, const QString &card, const QString &number, const QString &operatorName,
                     const QDateTime &now)
{
    // Voided rows are read as well, so that a bill voided before gets its own message instead of
    // being reported as missing.
    QSqlQuery q = tx.exec(u"SELECT id, Member_ID, Consumption_ZT, Date_Time, YS, SS, YH, czk, Consumption_Integral "
                          "FROM Member_Account WHERE DJ_ID = ? AND Consumption_ZT IN (?, ?)"_s,
                          {number, voidedRow, consumptionRow});
    // Other kinds of documents also have rows in Member_Account, so the number must carry the
    // prefix of a consumption bill.
    if (!q.next() || !number.startsWith(bills::numberPrefix(bills::BillKind::MemberConsumption))) {
        throw Refusal(u"消费单[%1]不存在！"_s.arg(number));
    }
    const qint64 row = q.value(0).toLongLong();
    const QString owner = q.value(1).toString();
    if (!case_blind::same(owner, card)) {
        throw Refusal(u"消费单[%1]不是会员“%2”的单据"_s.arg(number, card));
    }
    if (q.value(2).toInt() == voidedRow) {
        throw Refusal(u"消费单[%1]已经作废！"_s.arg(number));
    }
    const QString until = closedUntil(tx);
    // Compares the date part of the bill's time, its first ten characters, as text with the
    // closing date. A bill made on the closing day itself is already closed, and an empty closing
    // date closes nothing.
    if (!until.isEmpty() && q.value(3).toString().left(10) <= until) {
        throw Refusal(u"消费单[%1]所在月份已经月结，不能作废！"_s.arg(number));
    }
    const Currency due = storedMoney(q.value(4));
    const Currency paid = storedMoney(q.value(5));
    const Currency discount = storedMoney(q.value(6));
    const Currency fromCard = storedMoney(q.value(7));
    const qint64 points = q.value(8).toLongLong();

    // Hidden first: a second void of the same bill waits here on PostgreSQL and then finds it gone.
    if (tx.exec(u"UPDATE Member_Account SET Consumption_ZT = ? WHERE id = ? AND Consumption_ZT = ? RETURNING id"_s,
                {voidedRow, row, consumptionRow})
            .next() == false) {
        throw Refusal(u"消费单[%1]已经作废！"_s.arg(number));
    }
    undoBillStock(tx, number);
    if (owner != walkInCard) {
        // `fromCard` is the row's czk, the card money recorded on this bill. It goes back onto the
        // card, and the totals are reversed by the amounts stored on the row.
        moveCardBalance(tx, owner, fromCard, {});
        raiseMemberTotals(tx, owner, -due, -paid, -discount);
        // The points the bill earned must still be there. If it earned 50 and the member has 30
        // left, no row matches and the void is refused. The bill is already marked and its stock
        // returned by then, so this refusal depends on the rollback.
        QSqlQuery m = tx.exec(u"UPDATE Member SET M_Consume = M_Consume - ?, M_Integral = M_Integral - ? "
                              "WHERE M_ID = ? AND M_Integral >= ? RETURNING M_ID"_s,
                              {bound(due - discount), points, owner, points});
        if (!m.next()) {
            throw Refusal(u"本单的%1积分已经使用，不能作废！"_s.arg(points));
        }
    }
    giveUsesBack(tx, owner, number);
    QSqlQuery record = tx.exec(
        u"SELECT id, Settlement, Account_Seq, Account_Je FROM Member_Account_FKJL WHERE DJ_ID = ? AND Fk_zt = ?"_s,
        {number, int(MemberPaymentKind::Consumption)});
    while (record.next()) {
        const QString account = record.value(1).toString();
        // A payment record without an account moved none, so there is only the record to delete.
        // Otherwise the account entry is taken out first, using the sequence and amount the record
        // holds.
        if (!account.isEmpty()) {
            removeFromAccount(tx, account, record.value(2).toLongLong(), storedMoney(record.value(3)));
        }
        tx.exec(u"DELETE FROM Member_Account_FKJL WHERE id = ?"_s, {record.value(0)});
    }
    // djid holds the bill's number, put there by writeCommissions, so this removes every
    // commission of the bill.
    tx.exec(u"DELETE FROM ygtcjl WHERE djid = ?"_s, {number});
    // The payment records and commissions are deleted, so this entry keeps who voided the bill,
    // when, and for which amounts.
    tx.exec(u"INSERT INTO UseLog (Date_Time, U_Name, Content) VALUES (?, ?, ?)"_s,
            {storedDateTime(now), operatorName,
             u"作废会员消费单%1，会员%2，应收%3，实收%4"_s.arg(number, owner, due.toString(2), paid.toString(2))});
}

void parkConsumption(db::SqlRunner &tx, const QString &card, const QString &operatorName,
                     const QList<ConsumptionLine> &services, const QList<ConsumptionLine> &products,
                     const QList<PackageUse> &uses, const QDateTime &now)
{
    refuseUnknownMember(tx, card);
    // A member has one draft at a time: parking again replaces the earlier lines, and parking
    // empty lists just clears them.
    tx.exec(u"DELETE FROM TempSave_Consumption WHERE Member_ID = ?"_s, {card});
    // One row layout serves all four kinds of line. Services pass no warehouse, and ordinary lines
    // pass balance id 0, as only a package use refers to a balance. Quantities, prices and stock
    // are not checked here; that happens when the bill is posted.
    const auto park = [&](ConsumptionLineKind kind, const QString &item, const QString &name, Currency unitPrice,
                          double quantity, Currency total, const QString &staff, const QString &warehouse,
                          qint64 balanceId) {
        tx.exec(u"INSERT INTO TempSave_Consumption (Member_ID, zt, T_ID, T_Name, dj, sl, zje, tcbz, W_Name, "
                "Date_Time, U_Name, Package_ID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {card, int(kind), item, name, bound(unitPrice), storedQuantity(quantity), bound(total), staff.left(200),
                 warehouse, storedDateTime(now), operatorName, balanceId});
    };
    for (const ConsumptionLine &l : services) {
        park(ConsumptionLineKind::Service, l.item, l.name, l.unitPrice, l.quantity, l.total, l.staff, {}, 0);
    }
    for (const ConsumptionLine &l : products) {
        park(ConsumptionLineKind::Product, l.item, l.name, l.unitPrice, l.quantity, l.total, l.staff, l.warehouse, 0);
    }
    for (const PackageUse &u : uses) {
        // A use carries no total of its own, so it is worked out from price and count: 2 uses at
        // 30 are parked as 60.
        park(u.product ? ConsumptionLineKind::ProductUse : ConsumptionLineKind::ServiceUse, u.item, u.name, u.unitPrice,
             double(u.count), u.unitPrice * u.count, u.staff, u.warehouse, u.balanceId);
    }
}

} // namespace posting
