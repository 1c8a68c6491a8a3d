#include "bill_posting.h"

#include "account_book.h"
#include "balances.h"
#include "bill_number.h"
#include "consumption_points.h"
#include "errors.h"
#include "member_payment.h"
#include "month_end.h"
#include "order_deposit.h"
#include "short_stock.h"
#include "stock.h"
#include "stored_values.h"
#include "temp_sheet.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <case_blind.h>
#include <money_rules.h>

using namespace Qt::Literals::StringLiterals;

namespace posting {

const BillRules goodsReceipt{bills::BillKind::GoodsReceipt,
                             Side::Purchase,
                             int(bills::PurchaseBillKind::Receipt),
                             u"进货单",
                             bills::LedgerKind::PurchaseReceipt,
                             1,
                             true};
const BillRules purchaseReturn{bills::BillKind::PurchaseReturn,
                               Side::Purchase,
                               int(bills::PurchaseBillKind::Return),
                               u"进货退货单",
                               bills::LedgerKind::PurchaseReturn,
                               -1,
                               false};
const BillRules partsSale{.numbering = bills::BillKind::Sale,
                          .side = Side::Sales,
                          .headerKind = int(bills::SalesBillKind::Sale),
                          .kindText = u"销售单",
                          .ledgerKind = bills::LedgerKind::Sale,
                          .direction = 1,
                          .negativeDebtIsPrepayment = false,
                          .shortStockPerPart = true,
                          .memberPaysByCard = true,
                          .memberEarnsPoints = true};
const BillRules salesReturn{.numbering = bills::BillKind::SalesReturn,
                            .side = Side::Sales,
                            .headerKind = int(bills::SalesBillKind::SalesReturn),
                            .kindText = u"销售退货单",
                            .ledgerKind = bills::LedgerKind::SalesReturn,
                            .direction = -1,
                            .negativeDebtIsPrepayment = false,
                            .memberPaysByCard = true,
                            .memberEarnsPoints = true};
const BillRules salesExchange{.numbering = bills::BillKind::Exchange,
                              .side = Side::Sales,
                              .headerKind = int(bills::SalesBillKind::Sale),
                              .kindText = u"销售换货单",
                              .ledgerKind = bills::LedgerKind::Sale,
                              .direction = 1,
                              .negativeDebtIsPrepayment = true,
                              .takenBackKind = bills::LedgerKind::SalesReturn,
                              .memberPaysByCard = true,
                              .memberEarnsPoints = true};
const BillRules repairBill{bills::BillKind::RepairBill,
                           Side::Sales,
                           int(bills::SalesBillKind::RepairBill),
                           u"快修单",
                           bills::LedgerKind::RepairSale,
                           1,
                           false,
                           std::nullopt,
                           true,
                           true,
                           true};

namespace {

// How one line moves stock: its ledger kind and the sign of its stored quantities.
struct LineRule
{
    bills::LedgerKind kind;
    int direction;
};

LineRule lineRule(const BillRules &rules, const BillLine &line)
{
    if (line.takenBack && rules.takenBackKind) {
        return {*rules.takenBackKind, -1};
    }
    return {rules.ledgerKind, rules.direction};
}

// The lines that return stock against an earlier bill: every line of a return, the taken-back
// lines of an exchange.
bool returnsStock(const BillRules &rules, const BillLine &line)
{
    return rules.takenBackKind ? line.takenBack : rules.direction < 0;
}

bills::LedgerKind returnKind(const BillRules &rules)
{
    return rules.takenBackKind.value_or(rules.ledgerKind);
}

// The bill a return is made against: per part what it brought and at what unit cost, less what
// earlier returns took back.
struct ReturnedBill
{
    QHash<QString, double> returnable;
    QHash<QString, Currency> unitCost; // per main unit
};

struct Posting
{
    db::SqlRunner &tx;
    const BillRules &rules;
    const Bill &bill;
    const QDateTime &now;
    QList<std::optional<PartFacts>> facts; // per line, every one known once checkMasters passed
    LockedStock stock;                     // the bill's Stock rows under its lock, kept up to date line by line
    StockWrites writes;                    // the lines' stock and ledger rows, written as the bill goes on
    bool mayGoNegative = false;            // Sys_Setup.Fkc, read once
    QString order;                         // the order behind the replaced temporary bill, read once
    Currency deposit;                      // that order's deposit (bookedDeposit), for a bill, not a return
    std::optional<ReturnedBill> returned;
    QString number;
    Currency costTotal; // Σ cost of the lines, for XS_CB
    // +1 unless an exchange pays the customer back: the sign its header amounts share.
    int sign = 1;
    // A member bill's card amount as stored (FK_czk, Member_Account.czk): the deduction taken off
    // the card less the refund put onto it, so negative for a refund.
    Currency card;
    Currency accountPaid; // the paid amount in the packet's sign, less what of it went onto the card
    qint64 points = 0;    // what the member's points moved by (PJ_CK.jf)
    // Set where the bill takes its number with the commit (postBillNumberedAtCommit): the
    // counter's upsert, whose row gives the number once the commit has reached the database.
    std::shared_ptr<QSqlQuery> counted = {};
};

// A bill of a customer or supplier on a database a round trip away takes its number, and books
// its account, with the commit: the counter and account rows every such bill locks are then held
// for that one trip only. The rows written with the number take it from the counter row in SQL.
bool numbersAtCommit(const Posting &p)
{
    return p.counted != nullptr;
}

QString partyWord(Side side)
{
    return side == Side::Sales ? u"客户"_s : u"供货商"_s;
}

Party partyOf(Side side)
{
    return side == Side::Sales ? Party::Customer : Party::Supplier;
}

QString headerTable(Side side)
{
    return side == Side::Sales ? u"PJ_CK"_s : u"PJ_RK"_s;
}

Currency negativeOf(Currency amount, int direction)
{
    return direction < 0 ? -amount : amount;
}

// A refund onto the card is the part of what a member's return or exchange pays back that goes
// onto the card instead of through the account.
void checkCardRefund(const BillRules &rules, const BillHeader &h, int sign)
{
    if (h.cardRefund.isZero()) {
        return;
    }
    if (h.cardRefund < Currency()) {
        throw Refusal(u"退回储值卡金额不能为负数！"_s);
    }
    if (h.counterparty != bills::Counterparty::Member) {
        throw Refusal(u"只有会员单据才能退回储值卡！"_s);
    }
    if (rules.direction > 0 && sign > 0) {
        throw Refusal(u"%1不能退回储值卡！"_s.arg(QString::fromUtf16(rules.kindText)));
    }
    const Currency paidBack = negativeOf(h.paid, sign);
    if (h.cardRefund > paidBack) {
        throw Refusal(
            u"退回储值卡金额[%1]超过本单实付金额[%2]！"_s.arg(h.cardRefund.toString(2), paidBack.toString(2)));
    }
}

// Checks the amounts and returns the sign the header amounts share.
int checkAmounts(const BillRules &rules, const Bill &bill)
{
    const BillHeader &h = bill.header;
    if (bill.lines.isEmpty() && !rules.partLinesOptional) {
        throw Refusal(u"单据没有配件明细，不能保存！"_s);
    }
    if (h.courierFee < Currency()) {
        throw Refusal(u"快递费用不能为负数！"_s);
    }
    if (h.counterparty == bills::Counterparty::Member && !rules.memberPaysByCard) {
        throw Refusal(u"会员单据的储值卡结算暂不能在此过账，请按客户开单！"_s);
    }
    Currency issued;
    Currency takenBack;
    for (const BillLine &line : bill.lines) {
        if (line.quantity <= 0) {
            throw Refusal(u"配件[%1]的数量必须大于0！"_s.arg(line.partId));
        }
        if (line.unitPrice < Currency()) {
            throw Refusal(u"配件[%1]的单价不能为负数！"_s.arg(line.partId));
        }
        if (line.discountRate <= 0 || line.discountRate > 1) {
            throw Refusal(u"配件[%1]的折扣率必须大于0且不大于1！"_s.arg(line.partId));
        }
        const Currency total = money::lineTotal(line.unitPrice, line.discountRate, line.quantity);
        if (line.hasSentTotal && !money::agrees(line.sentTotal, total)) {
            throw Refusal(u"配件[%1]的金额[%2]与单价×数量×折扣率[%3]不符！"_s.arg(
                line.partId, line.sentTotal.toString(2), total.toString(2)));
        }
        (line.takenBack ? takenBack : issued) += total;
    }
    const Currency due = issued - takenBack + h.charges;
    if (!money::agrees(h.due, due)) {
        throw Refusal(u"单据应付金额[%1]与明细合计[%2]不符！"_s.arg(h.due.toString(2), due.toString(2)));
    }
    const int sign = rules.takenBackKind && takenBack > issued ? -1 : 1;
    if (negativeOf(h.paid, sign) < Currency() || negativeOf(h.discount, sign) < Currency() ||
        h.prepaymentUsed < Currency()) {
        throw Refusal(u"实付、优惠和预付款扣除金额不能为负数！"_s);
    }
    const Currency debt = due - h.paid - h.discount - h.prepaymentUsed;
    if (debt < Currency() && !rules.negativeDebtIsPrepayment) {
        throw Refusal(u"欠款金额不能为负数，请调整后再保存！"_s);
    }
    const bool member = h.counterparty == bills::Counterparty::Member;
    if (member && !debt.isZero()) {
        throw Refusal(u"会员消费不能欠款！"_s);
    }
    if (rules.direction < 0 && !h.prepaymentUsed.isZero()) {
        throw Refusal(u"退货单不能扣除预付款！"_s);
    }
    // A member's exchange that collects the difference may take it off the card.
    if (rules.takenBackKind && !h.prepaymentUsed.isZero() && !(member && sign > 0)) {
        throw Refusal(u"换货单不能扣除预付款！"_s);
    }
    checkCardRefund(rules, h, sign);
    return sign;
}

// A member bill's card amount, in the stored sign, and what its account moves.
void cardAmounts(Posting &p)
{
    const BillHeader &h = p.bill.header;
    if (h.counterparty != bills::Counterparty::Member) {
        p.accountPaid = h.paid;
        return;
    }
    p.card = h.prepaymentUsed - h.cardRefund;
    p.accountPaid = h.paid - h.cardRefund * p.sign;
}

// The masters' reads go to the database together, in one round trip where it is one away, and
// are judged in the order of their refusals. On PostgreSQL the stock rows of the lines go with
// them, made and locked (stockLocks), so that the bill holds them for that one round trip less.
void checkMasters(Posting &p)
{
    const BillHeader &h = p.bill.header;
    const QString party = partyWord(p.rules.side);
    if (h.counterpartyId.isEmpty()) {
        throw Refusal(u"请选择%1！"_s.arg(party));
    }
    const bool member = h.counterparty == bills::Counterparty::Member;
    if (member) {
        refuseUnusableCard(p.tx, h.counterpartyId);
    }
    const QString table = p.rules.side == Side::Sales ? u"CustomerBasic"_s : u"ProvideBasic"_s;
    const QString key = p.rules.side == Side::Sales ? u"C_ID"_s : u"Provide_id"_s;
    QStringList warehouses{h.warehouse};
    for (const BillLine &line : p.bill.lines) {
        warehouses << line.warehouse;
    }
    QList<db::PendingStatement> reads;
    if (!member) {
        reads << db::PendingStatement{u"SELECT COUNT(*) FROM %1 WHERE %2 = ?"_s.arg(table, key), {h.counterpartyId}};
    }
    const qsizetype closingAt = reads.size();
    reads << closingRead(p.tx);
    const qsizetype warehousesAt = reads.size();
    reads << warehouseReads(warehouses);
    const qsizetype accountAt = reads.size();
    if (!h.paymentMethod.isEmpty()) {
        reads << accountCount(h.paymentMethod);
    }
    const qsizetype partsAt = reads.size();
    reads << partFactReads(p.tx.backend(), p.bill.lines);
    QList<StockKey> keys;
    for (const BillLine &line : p.bill.lines) {
        if (!line.isTemporaryPart()) {
            keys << StockKey{line.partId, line.warehouse};
        }
    }
    const qsizetype locksAt = reads.size();
    reads << stockLocks(p.tx, keys);
    QList<QSqlQuery> rows = p.tx.execTogether(reads);
    const auto span = [&](qsizetype from, qsizetype to) {
        return std::span(rows.data() + from, std::size_t(to - from));
    };
    p.stock = lockedStock(span(locksAt, rows.size()));
    if (!member && (!rows[0].next() || rows[0].value(0).toInt() == 0)) {
        throw Refusal(u"%1[%2]不存在！"_s.arg(party, h.counterpartyId));
    }
    refuseClosedDate(rows[closingAt], h.date, &p.mayGoNegative);
    QSet<QString> knownWarehouses = posting::knownWarehouses(span(warehousesAt, accountAt));
    const auto isWarehouse = [&](const QString &name) {
        return knownWarehouses.contains(case_blind::key(name)) || warehouseExists(p.tx, name);
    };
    if (!h.warehouse.isEmpty() && !isWarehouse(h.warehouse)) {
        throw Refusal(u"仓库[%1]不存在！"_s.arg(h.warehouse));
    }
    if (h.paymentMethod.isEmpty() ? !h.paid.isZero() : !accountExists(rows[accountAt])) {
        throw Refusal(u"付款方式[%1]不存在！"_s.arg(h.paymentMethod));
    }
    const QList<std::optional<PartFacts>> facts = partFacts(span(partsAt, locksAt), p.bill.lines);
    for (int i = 0; i < p.bill.lines.size(); ++i) {
        const BillLine &line = p.bill.lines[i];
        if (line.warehouse.isEmpty()) {
            throw Refusal(u"配件[%1]没有选择仓库！"_s.arg(line.partId));
        }
        if (!knownWarehouses.contains(case_blind::key(line.warehouse))) {
            if (!isWarehouse(line.warehouse)) {
                throw Refusal(u"仓库[%1]不存在！"_s.arg(line.warehouse));
            }
            knownWarehouses.insert(case_blind::key(line.warehouse));
        }
        if (!facts[i]) {
            throw Refusal(u"配件[%1]不存在！"_s.arg(line.partId));
        }
        p.facts << facts[i];
    }
}

// The stock rows of the bill, as lockStock wants them.
QList<StockKey> stockKeys(const Posting &p)
{
    QList<StockKey> keys;
    for (int i = 0; i < p.bill.lines.size(); ++i) {
        if (p.facts[i]->keptInStock) {
            keys << StockKey{p.bill.lines[i].partId, p.bill.lines[i].warehouse};
        }
    }
    return keys;
}

// Reads the bill returned against and checks this return's quantities against it.
void checkReturnedBill(Posting &p)
{
    const BillHeader &h = p.bill.header;
    if (h.returnedBillId.isEmpty()) {
        return;
    }
    const bool sales = p.rules.side == Side::Sales;
    const QString table = headerTable(p.rules.side);
    const QString party = sales ? u"C_id"_s : u"Provide_id"_s;
    const int originalKind = sales ? int(bills::SalesBillKind::Sale) : int(bills::PurchaseBillKind::Receipt);
    const QString kindAndCard = sales ? u"KhHyZt, FK_czk"_s : u"0, 0"_s;
    QSqlQuery header = p.tx.exec(u"SELECT %1, %2 FROM %3 WHERE id = ? AND Dj_zt = ?"_s.arg(party, kindAndCard, table),
                                 {h.returnedBillId, originalKind});
    if (!header.next()) {
        throw Refusal(u"原单据[%1]不存在！"_s.arg(h.returnedBillId));
    }
    if (!case_blind::same(header.value(0).toString(), h.counterpartyId) ||
        header.value(1).toInt() != int(h.counterparty)) {
        throw Refusal(u"退货的%1与原单据[%2]不符！"_s.arg(partyWord(p.rules.side), h.returnedBillId));
    }
    if (h.cardRefund > Currency()) {
        // Earlier refunds against the bill are stored negative.
        const Currency refunded = storedMoney(
            p.tx.scalar(u"SELECT COALESCE(SUM(FK_czk), 0) FROM PJ_CK WHERE TH_ID = ?"_s, {h.returnedBillId}));
        const Currency left = storedMoney(header.value(2)) + refunded;
        if (h.cardRefund > left) {
            throw Refusal(u"退回储值卡金额[%1]超过原单据[%2]用储值卡支付的可退金额[%3]！"_s.arg(
                h.cardRefund.toString(2), h.returnedBillId, std::max(left, Currency()).toString(2)));
        }
    }
    const bills::LedgerKind originalLedger = sales ? bills::LedgerKind::Sale : bills::LedgerKind::PurchaseReceipt;
    ReturnedBill returned;
    QSqlQuery lines =
        p.tx.exec(u"SELECT P_ID, Unit_SL, cb, sl FROM StockChange WHERE id = ? AND zt = ? ORDER BY Auto_ID"_s,
                  {h.returnedBillId, int(originalLedger)});
    while (lines.next()) {
        const QString part = lines.value(0).toString();
        const double units = std::abs(lines.value(1).toDouble());
        returned.returnable[part] += units;
        if (!returned.unitCost.contains(part)) {
            const double typed = std::abs(lines.value(3).toDouble());
            const qint64 perLine = typed > 0 ? qRound64(units / typed) : 1;
            returned.unitCost[part] = money::share(storedMoney(lines.value(2)), perLine);
        }
    }
    QSqlQuery earlier = p.tx.exec(u"SELECT c.P_ID, c.Unit_SL FROM StockChange c JOIN %1 h ON h.id = c.id "
                                  "WHERE h.TH_ID = ? AND c.zt = ?"_s.arg(table),
                                  {h.returnedBillId, int(returnKind(p.rules))});
    while (earlier.next()) {
        returned.returnable[earlier.value(0).toString()] -= std::abs(earlier.value(1).toDouble());
    }
    QHash<QString, double> asked;
    for (int i = 0; i < p.bill.lines.size(); ++i) {
        const BillLine &line = p.bill.lines[i];
        if (!returnsStock(p.rules, line)) {
            continue;
        }
        if (!returned.returnable.contains(line.partId)) {
            throw Refusal(u"配件[%1]不在原单据[%2]中！"_s.arg(line.partId, h.returnedBillId));
        }
        asked[line.partId] += line.quantity * p.facts[i]->unitsPerLine;
    }
    for (auto it = asked.cbegin(); it != asked.cend(); ++it) {
        const double left = returned.returnable.value(it.key());
        if (money::quantityUnits(it.value()) > money::quantityUnits(left)) {
            throw Refusal(u"配件[%1]的退货数量[%2]超过原单据可退数量[%3]！"_s.arg(it.key())
                              .arg(it.value())
                              .arg(storedQuantity(left)));
        }
    }
    p.returned = std::move(returned);
}

// The unit cost (per main unit) at which a line brings stock in.
Currency inflowCost(const Posting &p, bills::LedgerKind kind, const BillLine &line, const PartFacts &facts,
                    const StockLevel &level)
{
    switch (kind) {
    case bills::LedgerKind::PurchaseReceipt:
        return money::share(money::discountedPrice(line.unitPrice, line.discountRate), facts.unitsPerLine);
    case bills::LedgerKind::SalesReturn:
        // Back at what the sale took out, so that the sale and its return cancel in the books.
        if (p.returned) {
            return p.returned->unitCost.value(line.partId);
        }
        return level.unitCost;
    default:
        return level.unitCost;
    }
}

void postLines(Posting &p)
{
    const BillHeader &h = p.bill.header;
    StockWrites &writes = p.writes;
    QStringList shortages;
    for (int i = 0; i < p.bill.lines.size(); ++i) {
        const BillLine &line = p.bill.lines[i];
        const PartFacts &facts = *p.facts[i];
        const LineRule rule = lineRule(p.rules, line);
        const bool inflow = bills::bringsStockIn(rule.kind);
        const double units = storedQuantity(line.quantity * facts.unitsPerLine);
        LedgerRow row; // its billId once the bill has its number (writeLedger)
        row.kind = rule.kind;
        row.dateTime = storedDateTime(h.date);
        row.entryTime = storedDateTime(p.now);
        row.partId = line.partId;
        row.quantity = line.quantity * rule.direction;
        row.mainUnits = units * rule.direction;
        row.unitPrice = line.unitPrice;
        row.discountRate = line.discountRate;
        row.warehouse = line.warehouse;
        row.counterpartyId = h.counterpartyId;
        row.counterpartyName = h.counterpartyName;
        row.counterpartyKind = int(h.counterparty);
        row.handler = h.handler;
        row.operatorName = h.operatorName;
        row.paymentMethod = h.paymentMethod;
        row.remark = line.remark;
        row.invoiceNo = h.invoiceNo;
        row.branchId = h.branchId;
        row.unit = line.unit;
        row.barcode = line.barcode;
        row.usefulLife = line.usefulLife;
        Currency unitCost; // per main unit
        if (line.isTemporaryPart()) {
            row.temporaryPart = true;
            row.temporaryPartName = line.partName;
            unitCost = line.typedCost;
        } else if (facts.keptInStock) {
            const StockKey key{line.partId, line.warehouse};
            auto held = p.stock.find(stockKeyText(key));
            if (held == p.stock.end()) {
                held = p.stock.insert(stockKeyText(key), stockLevel(p.tx, key));
            }
            const StockLevel before = *held;
            if (inflow) {
                unitCost = inflowCost(p, rule.kind, line, facts, before);
                row.stockAfter = writes.receive(key, *held, units, unitCost, rule.kind);
            } else {
                unitCost = before.unitCost;
                row.stockAfter = writes.issue(key, *held, units, rule.kind);
                if (row.stockAfter < 0 && !p.mayGoNegative) {
                    shortages << u"配件编号[%1]，库存数量[%2]，出库数量[%3]"_s.arg(line.partId)
                                     .arg(storedQuantity(before.quantity))
                                     .arg(units);
                }
            }
        }
        row.unitCost = unitCost * facts.unitsPerLine;
        // Kept in the bill's direction: an exchange's taken-back lines lower its cost.
        p.costTotal += money::stockValue(units, unitCost) * (rule.direction * p.rules.direction);
        writes.add(row);
    }
    if (!shortages.isEmpty()) {
        throw Refusal(u"以下配件库存数量小于出库数量：\r"_s + shortages.join(u"\r"_s));
    }
    writes.flushStock(p.tx);
}

// A bill made from an order with a deposit consumes the deposit: it deducts from the prepayment
// as much of the deposit as the prepayment still holds and the bill can take.
void checkDepositConsumed(Posting &p, Currency prepayment)
{
    const BillHeader &h = p.bill.header;
    if (p.rules.direction < 0) {
        return;
    }
    const QString &order = p.order;
    const Currency deposit = p.deposit;
    if (deposit.isZero()) {
        return;
    }
    const Currency payable = std::max(h.due - h.discount, Currency());
    const Currency required = std::min({deposit, prepayment, payable});
    if (h.prepaymentUsed < required) {
        throw Refusal(u"订单[%1]有预付订金%2元，本单须从预付款中扣除%3元！"_s.arg(order, deposit.toString(2),
                                                                                  required.toString(2)));
    }
}

constexpr int consumptionRow = 2; // Member_Account.Consumption_ZT of a bill the member paid

// The points a member's bill moves: its issued lines earn them by the points scheme, lines that
// come back give back what they would earn today, as far as the member still holds points.
qint64 postMemberPoints(Posting &p)
{
    const BillHeader &h = p.bill.header;
    QList<ConsumptionLine> issued;
    QList<ConsumptionLine> cameBack;
    for (const BillLine &line : p.bill.lines) {
        ConsumptionLine c;
        c.item = line.partId;
        c.quantity = line.quantity;
        c.unitPrice = line.unitPrice;
        c.total = money::lineTotal(line.unitPrice, line.discountRate, line.quantity);
        (returnsStock(p.rules, line) ? cameBack : issued) << c;
    }
    const QDate day = h.date.date();
    qint64 change = consumptionPoints(p.tx, h.counterpartyId, {}, issued, day) -
                    consumptionPoints(p.tx, h.counterpartyId, {}, cameBack, day);
    if (change < 0) {
        const qint64 held =
            p.tx.scalar(u"SELECT M_Integral FROM Member WHERE M_ID = ?"_s, {h.counterpartyId}).toLongLong();
        change = -std::min(-change, std::max<qint64>(held, 0));
    }
    if (change != 0) {
        p.tx.execLater(u"UPDATE Member SET M_Integral = M_Integral + ? WHERE M_ID = ?"_s, {change, h.counterpartyId});
    }
    return change;
}

// A member's bill as its Member_Account row and the member's totals count it: due, settled and
// discount in the stored sign.
struct MemberAmounts
{
    Currency due;
    Currency settled;
    Currency discount;
};

MemberAmounts memberAmounts(const Posting &p)
{
    const BillHeader &h = p.bill.header;
    const int d = p.rules.direction;
    return {negativeOf(h.due, d), negativeOf(h.paid + h.prepaymentUsed, d), negativeOf(h.discount, d)};
}

// A member leaves no debt: the card gives the deduction and takes the refund in one conditional
// update, recorded as the member's bill row (invariants 10, 14 and 20; writeMemberRow, once the
// bill has its number); the points move with it (invariant 11).
void postMemberCard(Posting &p)
{
    const BillHeader &h = p.bill.header;
    moveCardBalance(p.tx, h.counterpartyId, -p.card, u"储值卡扣除金额[%1]超过卡内余额！"_s.arg(p.card.toString(2)));
    const MemberAmounts m = memberAmounts(p);
    raiseMemberTotals(p.tx, h.counterpartyId, m.due, m.settled, m.discount);
    if (p.rules.memberEarnsPoints) {
        p.points = postMemberPoints(p);
    }
}

// The member's bill row, under the bill's number.
void writeMemberRow(Posting &p)
{
    const BillHeader &h = p.bill.header;
    if (h.counterparty != bills::Counterparty::Member) {
        return;
    }
    MemberPayment payment;
    payment.card = h.counterpartyId;
    payment.remark = h.remark;
    payment.content = QString::fromUtf16(p.rules.kindText);
    payment.operatorName = h.operatorName;
    payment.branchId = h.branchId;
    const MemberAmounts m = memberAmounts(p);
    const PaymentSplit split{negativeOf(p.accountPaid, p.rules.direction), p.card, {}, {}, {}, {}};
    writeMemberAccountRow(p.tx, payment, {p.number, consumptionRow, m.due, m.settled, m.discount, split}, p.now);
}

// The balance change of the counterparty, after checking the prepayment it uses; `before` is
// the balance before the change (balanceBefore).
void checkBalance(Posting &p, const std::optional<Currency> &before)
{
    const BillHeader &h = p.bill.header;
    if (!before) {
        throw Refusal(u"%1[%2]不存在！"_s.arg(partyWord(p.rules.side), h.counterpartyId));
    }
    const Currency prepayment = *before < Currency() ? -*before : Currency();
    if (h.prepaymentUsed > prepayment) {
        throw Refusal(u"预付款扣除金额[%1]超过%2的预付款余额[%3]！"_s.arg(
            h.prepaymentUsed.toString(2), partyWord(p.rules.side), prepayment.toString(2)));
    }
    checkDepositConsumed(p, prepayment);
}

// The counterparty's balance, the paid amount through the account and the bill's number, in one
// round trip where the database is one away: the three rows every such bill locks, held from here
// to the commit. Returns the header's place among the account's money rows and the balance after
// it (its dqje). A member's card moves before, on its own, since its refusals read more.
AccountEntry postMoneyAndNumber(Posting &p)
{
    const BillHeader &h = p.bill.header;
    const bool member = h.counterparty == bills::Counterparty::Member;
    if (member) {
        postMemberCard(p);
    }
    QList<db::PendingStatement> statements;
    // Moved at once: a refusal below rolls the move back with the rest of the bill.
    const Currency balanceChange = negativeOf(h.due - h.paid - h.discount, p.rules.direction);
    if (!member) {
        statements << balanceMove(partyOf(p.rules.side), h.counterpartyId, balanceChange);
    }
    const bool booked = !h.paymentMethod.isEmpty();
    // Money comes in on a sale and goes out on a receipt; a return turns either round.
    const Currency paid = negativeOf(p.accountPaid, p.rules.direction);
    const db::PendingStatement booking = accountBooking(h.paymentMethod, p.rules.side == Side::Sales ? paid : -paid);
    const db::PendingStatement numbering = billNumbering(p.rules.numbering, p.now.date());
    if (numbersAtCommit(p)) {
        checkBalance(p, balanceBefore(p.tx.execTogether(statements)[0], balanceChange));
        if (booked) {
            p.tx.execLater(booking.sql, booking.binds);
        }
        p.counted = p.tx.execKept(numbering.sql, numbering.binds);
        return {};
    }
    if (booked) {
        statements << booking;
    }
    statements << numbering;
    QList<QSqlQuery> rows = p.tx.execTogether(statements);
    qsizetype at = 0;
    if (!member) {
        checkBalance(p, balanceBefore(rows[at++], balanceChange));
    }
    const AccountEntry entry = booked ? bookedEntry(rows[at++], h.paymentMethod) : AccountEntry{};
    p.number = billNumberOf(rows[at], p.rules.numbering, p.now.date());
    return entry;
}

// The order the bill completes, kept on the header so that a reversal can reopen it.
QString completedOrder(Posting &p)
{
    return p.order.isEmpty() && p.rules.side == Side::Purchase ? p.bill.header.orderId : p.order;
}

// Inserts the header: `values` in the order of `columns`, which start with the number (id) and
// name the account's balance after the bill and its place (dqje, Account_Seq). A bill that numbers
// at commit takes these three from the counter and account rows in SQL.
void writeHeader(Posting &p, const QString &table, const QString &columns, const QVariantList &values)
{
    const QStringList names = columns.split(u", "_s);
    const bool booked = !p.bill.header.paymentMethod.isEmpty();
    const db::PendingStatement number = countedNumberTerm(p.rules.numbering, p.now.date());
    QStringList terms;
    QVariantList binds;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (numbersAtCommit(p) && i == 0) {
            terms << number.sql;
            binds << number.binds;
        } else if (numbersAtCommit(p) && booked && (names[i] == u"dqje" || names[i] == u"Account_Seq")) {
            terms << u"(SELECT %1 FROM Settlement WHERE Settlement = ?)"_s.arg(names[i] == u"dqje" ? u"dqje"_s
                                                                                                   : u"Last_Seq"_s);
            binds << p.bill.header.paymentMethod;
        } else {
            terms << u"?"_s;
            binds << values[i];
        }
    }
    p.tx.execLater(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(table, columns, terms.join(u", "_s)), binds);
}

void writeSalesHeader(Posting &p, const AccountEntry &entry)
{
    const BillHeader &h = p.bill.header;
    const int d = p.rules.direction;
    const Currency paid = negativeOf(h.paid, d);
    const Currency throughAccount = negativeOf(p.accountPaid, d);
    writeHeader(
        p, u"PJ_CK"_s,
        u"id, Dj_zt, sm, C_id, C_Name, KhHyZt, Date_Time, ck_jrrq, W_Name, InvoiceNO, Personnel_Name, Settlement, "
        "bz, u_name, Chain_ID, YS_je, SS_je, YH_je, yfk_je, ss, FK_xj, FK_czk, jf, XS_CB, dqje, Account_Seq, Kdmc, "
        "Kdje, Kddh, TH_ID, DD_ID"_s,
        {p.number,
         p.rules.headerKind,
         QString::fromUtf16(p.rules.kindText),
         h.counterpartyId,
         h.counterpartyName,
         int(h.counterparty),
         storedDateTime(h.date),
         storedDateTime(p.now),
         h.warehouse,
         h.invoiceNo,
         h.handler,
         h.paymentMethod,
         h.remark,
         h.operatorName,
         h.branchId,
         bound(negativeOf(h.due, d)),
         bound(paid),
         bound(negativeOf(h.discount, d)),
         bound(h.prepaymentUsed),
         bound(throughAccount),
         bound(throughAccount),
         bound(p.card),
         p.points,
         bound(negativeOf(p.costTotal + h.courierFee, d)),
         bound(entry.balanceAfter),
         entry.seq,
         h.courier,
         bound(h.courierFee),
         h.waybill,
         h.returnedBillId,
         completedOrder(p)});
}

void writePurchaseHeader(Posting &p, const AccountEntry &entry)
{
    const BillHeader &h = p.bill.header;
    const int d = p.rules.direction;
    const Currency paid = negativeOf(h.paid, d);
    writeHeader(p, u"PJ_RK"_s,
                u"id, Dj_zt, sm, Date_Time, rk_jrrq, Provide_id, Provide_Name, W_Name, InvoiceNO, Personnel_Name, "
                "Settlement, bz, u_name, Chain_ID, YF_je, SF_je, YH_je, yfk_je, sf, dqje, Account_Seq, DD_ID, TH_ID"_s,
                {p.number,
                 p.rules.headerKind,
                 QString::fromUtf16(p.rules.kindText),
                 storedDateTime(h.date),
                 storedDateTime(p.now),
                 h.counterpartyId,
                 h.counterpartyName,
                 h.warehouse,
                 h.invoiceNo,
                 h.handler,
                 h.paymentMethod,
                 h.remark,
                 h.operatorName,
                 h.branchId,
                 bound(negativeOf(h.due, d)),
                 bound(paid),
                 bound(negativeOf(h.discount, d)),
                 bound(h.prepaymentUsed),
                 bound(paid),
                 bound(entry.balanceAfter),
                 entry.seq,
                 completedOrder(p),
                 h.returnedBillId});
}

// The temporary bill or order the bill replaces is posted now; so is an order behind a temporary bill.
void markReplaced(Posting &p)
{
    const QString &id = p.bill.header.replacedId;
    if (id.isEmpty()) {
        return;
    }
    QSqlQuery q = p.tx.exec(u"SELECT SaveZT, DD_ID FROM TempSheet WHERE id = ? LIMIT 1"_s, {id});
    if (!q.next()) {
        throw Refusal(u"临时单据或订单[%1]不存在！"_s.arg(id));
    }
    if (q.value(0).toInt() != bills::tempSheetOpen) {
        throw Refusal(u"临时单据或订单[%1]已经过账，不能再次过账！"_s.arg(id));
    }
    const QString order = q.value(1).toString();
    const QString mark = u"UPDATE TempSheet SET SaveZT = ? WHERE id = ? AND SaveZT = ?"_s;
    p.tx.execLater(mark, {bills::tempSheetPosted, id, bills::tempSheetOpen});
    if (!order.isEmpty()) {
        p.tx.execLater(mark, {bills::tempSheetPosted, order, bills::tempSheetOpen});
    }
}

void markReturnedAgainst(Posting &p)
{
    const QString &id = p.bill.header.returnedBillId;
    if (id.isEmpty()) {
        return;
    }
    const QString column = p.rules.side == Side::Sales ? u"th_zt"_s : u"TH_Zt"_s;
    p.tx.execLater(u"UPDATE %1 SET %2 = 1 WHERE id = ?"_s.arg(headerTable(p.rules.side), column), {id});
}

// A receipt tells the part its latest purchase price (per line unit, after the discount).
void notePurchasePrices(Posting &p)
{
    if (p.rules.ledgerKind != bills::LedgerKind::PurchaseReceipt) {
        return;
    }
    for (const BillLine &line : p.bill.lines) {
        if (!line.isTemporaryPart()) {
            p.tx.execLater(u"UPDATE PartBasic SET Lately_PurchasePrice = ? WHERE P_ID = ?"_s,
                           {bound(money::discountedPrice(line.unitPrice, line.discountRate)), line.partId});
        }
    }
}

} // namespace

namespace {

// A return kept as a temporary bill against a sale or receipt goes against that bill when it is
// posted, even though the reopened form no longer names it: else the same goods could be taken
// back and refunded again from the original, which would still read as not returned.
Bill tiedToItsOriginal(db::SqlRunner &tx, const BillRules &rules, const Bill &sent)
{
    Bill bill = sent;
    const bool isReturn =
        rules.ledgerKind == bills::LedgerKind::SalesReturn || rules.ledgerKind == bills::LedgerKind::PurchaseReturn;
    if (isReturn && bill.header.returnedBillId.isEmpty()) {
        bill.header.returnedBillId = billBehindTemporaryReturn(tx, bill.header.replacedId);
    }
    return bill;
}

} // namespace

namespace {

void post(Posting &p)
{
    db::SqlRunner &tx = p.tx;
    const BillRules &rules = p.rules;
    const Bill &bill = p.bill;
    cardAmounts(p);
    checkMasters(p);
    p.stock = lockStock(tx, stockKeys(p), std::move(p.stock));
    if (rules.shortStockPerPart) {
        const QList<Shortage> shortages = shortStock(tx, bill.lines, &p.stock, &p.facts, p.mayGoNegative);
        if (!shortages.isEmpty()) {
            throw Refusal(shortStockText(shortages));
        }
    }
    checkReturnedBill(p);
    p.order = orderBehind(tx, bill.header.replacedId);
    if (rules.direction > 0) {
        p.deposit = bookedDeposit(tx, rules.side, p.order);
    }
    postLines(p);
    markReplaced(p);
    // The number last, with the balance and the account: every save of the kind waits for the
    // counter row until this one commits, and from here on nothing is read, so the rest goes to
    // the server with the commit.
    const AccountEntry entry = postMoneyAndNumber(p);
    if (numbersAtCommit(p)) {
        p.writes.flushLedger(tx, countedNumberTerm(rules.numbering, p.now.date()));
    } else {
        p.writes.flushLedger(tx, p.number);
    }
    writeMemberRow(p);
    if (rules.side == Side::Sales) {
        writeSalesHeader(p, entry);
    } else {
        writePurchaseHeader(p, entry);
    }
    markReturnedAgainst(p);
    notePurchasePrices(p);
}

// The bill posted, and its number once committed; `atCommit` as numbersAtCommit.
std::function<QString()> posted(db::SqlRunner &tx, const BillRules &rules, const Bill &sent, const QDateTime &now,
                                bool atCommit)
{
    const Bill bill = tiedToItsOriginal(tx, rules, sent);
    Posting p{tx, rules, bill, now, {}, {}, {}, false, {}, {}, {}, {}, {}, checkAmounts(rules, bill), {}, {}, 0};
    if (atCommit && bill.header.counterparty != bills::Counterparty::Member) {
        p.counted = std::make_shared<QSqlQuery>();
    }
    post(p);
    if (!numbersAtCommit(p)) {
        return [number = p.number] { return number; };
    }
    return
        [counted = p.counted, kind = rules.numbering, day = now.date()] { return billNumberOf(*counted, kind, day); };
}

} // namespace

QString postBill(db::SqlRunner &tx, const BillRules &rules, const Bill &sent, const QDateTime &now)
{
    return posted(tx, rules, sent, now, false)();
}

std::function<QString()> postBillNumberedAtCommit(db::SqlRunner &tx, const BillRules &rules, const Bill &sent,
                                                  const QDateTime &now)
{
    return posted(tx, rules, sent, now, tx.backend() == db::Backend::PostgreSQL);
}

} // namespace posting
