/*
 * Builds benchmark data in two ways. Generator makes bills in memory and posts them one by one,
 * while the functions ending in Sql return ordered lists of statements for the caller to run.
 * Generator tracks stock on hand and recent bills, so sales draw on what receipts brought and
 * returns name a bill already posted. The SQL functions derive a whole row from one counter i by
 * division and remainder, and headers, lines and payments match because they repeat the same
 * arithmetic. Several lists create a plain calendar table first and join it for dates, so their
 * order matters.
 */
#include "account_set_generator.h"

#include "posting/bill_posting.h"
#include "quick_bill.h"

#include <QHash>
#include <QStringList>
#include <bill_kind.h>
#include <functional>
#include <random>

using namespace Qt::Literals::StringLiterals;

namespace bench {

// Pads the index to six digits, so 7 becomes "P000007". The return bills read the index back by
// dropping the first character and parsing the rest, so the prefix must stay one character long.
QString partId(int index)
{
    return u"P%1"_s.arg(index, 6, 10, QChar(u'0'));
}

// The number in the name is the index plus one: index 0 has its own fixed name and index 1 gives
// "2号库".
QString warehouseName(int index)
{
    return index == 0 ? u"总仓库"_s : u"%1号库"_s.arg(index + 1);
}

QString customerId(int index)
{
    return u"K%1"_s.arg(index, 5, 10, QChar(u'0'));
}

QString supplierId(int index)
{
    return u"G%1"_s.arg(index, 4, 10, QChar(u'0'));
}

namespace {

// Keeps what a later return needs from a bill. The number stays empty until post() fills it in,
// because it is known only once the bill has been posted.
struct PostedBill
{
    QString number;
    QString party;
    QList<posting::QuickLine> lines;
    // Set once a return has been made against the bill, and also by purchaseReturn() for a receipt
    // it gives up on. It never goes back to false.
    bool returned = false;
};

// What the bills posted so far left behind, so that every new bill is one the posting core takes.
class Generator
{
public:
    // Stock starts at zero for every part and each warehouse starts at rank 0. There must be at
    // least one warehouse, since the part and receipt arithmetic takes remainders by that count.
    Generator(db::SqlRunner &tx, const SetSize &size)
        : m_tx(tx), m_size(size), m_onHand(size.parts, 0), m_nextReceived(size.warehouses, 0)
    {
    }

    void insertMasters();
    void postDay(const QDate &day);
    const GeneratedSet &result() const { return m_result; }

private:
    // One kind of bill and how many a day: a later kind is one more entry of billKinds().
    struct BillKind
    {
        // Held by reference, so the rules object must outlive the entry.
        const posting::BillRules &rules;
        int perDay;
        // An empty result means that no suitable bill can be made at this moment, and postDay()
        // then skips it. The callable is bound to this Generator and must not outlive it.
        std::function<std::optional<posting::Bill>(const QDateTime &)> make;
    };
    QList<BillKind> billKinds();

    std::optional<posting::Bill> receipt(const QDateTime &at);
    std::optional<posting::Bill> sale(const QDateTime &at);
    std::optional<posting::Bill> purchaseReturn(const QDateTime &at);
    std::optional<posting::Bill> salesReturn(const QDateTime &at);
    std::optional<posting::Bill> returnOf(QList<PostedBill> &bills, const QDateTime &at);
    void post(const posting::BillRules &rules, const posting::Bill &bill, const QDateTime &at);

    // A part always lies in warehouse part % warehouses, so one stock figure per part is enough.
    // The base price is 10 + part % 90: part 95 costs 15, and a markup of 1.5 makes it 22.5, the
    // same figures insertMasters() stores.
    posting::QuickLine lineOf(int part, double quantity, double markup) const
    {
        return {partId(part), warehouseName(part % m_size.warehouses), *Currency::fromDouble((10 + part % 90) * markup),
                quantity};
    }
    // Gives 0 to below - 1, so below must be at least 1. An added, dropped or reordered draw
    // changes every random choice that follows.
    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(m_random); }

    db::SqlRunner &m_tx;
    SetSize m_size;
    // The fixed seed makes repeated runs of one build produce the same bills for the same size.
    std::mt19937 m_random{20261215};
    QList<double> m_onHand;    // per part, in its one warehouse
    QList<int> m_stocked;      // parts received at least once
    int m_receiptCount = 0;    // so far: each receipt fills one warehouse, in turn
    QList<int> m_nextReceived; // per warehouse, the rank of the next part a receipt brings
    QList<PostedBill> m_receipts, m_sales;
    std::optional<PostedBill> m_pending; // the bill being posted, kept if the kind returns against it
    // Points at m_receipts or m_sales while m_pending is set, and is cleared together with it.
    QList<PostedBill> *m_pendingList = nullptr;
    GeneratedSet m_result;
};

void Generator::insertMasters()
{
    // Starts at 1 because a new set already has the default warehouse, index 0.
    for (int w = 1; w < m_size.warehouses; ++w) {
        m_tx.exec(u"INSERT INTO WareBasic (W_Name) VALUES (?)"_s, {warehouseName(w)});
    }
    for (int p = 0; p < m_size.parts; ++p) {
        // The LL suffix is needed because ten thousand million does not fit a 32-bit int. With the
        // prefix "69" the code comes to 13 digits.
        m_tx.exec(u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit, P_Tm, P_PurchasePrice1, P_RetailPrice) "
                  "VALUES (?, ?, '个', ?, ?, ?)"_s,
                  {partId(p), u"配件%1"_s.arg(p), u"69%1"_s.arg(10000000000LL + p), 10 + p % 90, (10 + p % 90) * 1.5});
    }
    for (int c = 0; c < m_size.customers; ++c) {
        m_tx.exec(u"INSERT INTO CustomerBasic (C_ID, C_Name) VALUES (?, ?)"_s, {customerId(c), u"客户%1"_s.arg(c)});
    }
    for (int s = 0; s < m_size.suppliers; ++s) {
        m_tx.exec(u"INSERT INTO ProvideBasic (Provide_id, Provide_Name) VALUES (?, ?)"_s,
                  {supplierId(s), u"供货商%1"_s.arg(s)});
    }
}

// The order of the entries is the order of posting within a day. Receipts come first so that sales
// find stock, and returns come last so that they find bills to return against. The max() keeps at
// least one return a day at small sizes: 8 sales a day would otherwise give 8 / 20 = 0.
QList<Generator::BillKind> Generator::billKinds()
{
    using namespace std::placeholders;
    return {
        {posting::goodsReceipt, m_size.receiptsPerDay, std::bind(&Generator::receipt, this, _1)},
        {posting::partsSale, m_size.salesPerDay, std::bind(&Generator::sale, this, _1)},
        {posting::purchaseReturn, std::max(1, m_size.receiptsPerDay / 10),
         std::bind(&Generator::purchaseReturn, this, _1)},
        {posting::salesReturn, std::max(1, m_size.salesPerDay / 20), std::bind(&Generator::salesReturn, this, _1)},
    };
}

// Tries every kind's daily count in turn, starting at 8:00. With fullSize that is 40 + 300 + 4 +
// 15 = 359 tries of 20 seconds, so the last falls at 9:59:40 and the day never runs over.
void Generator::postDay(const QDate &day)
{
    QDateTime at(day, QTime(8, 0));
    for (const BillKind &kind : billKinds()) {
        for (int i = 0; i < kind.perDay; ++i) {
            // The clock moves on even when no bill results, so times within a day strictly rise
            // and a skipped bill merely leaves a gap.
            at = at.addSecs(20);
            if (const std::optional<posting::Bill> bill = kind.make(at)) {
                post(kind.rules, *bill, at);
            }
        }
    }
}

// Posts the bill and then files it for later returns. An exception from posting leaves m_onHand
// already changed by the bill's maker, so a Generator is not to be used further after one.
void Generator::post(const posting::BillRules &rules, const posting::Bill &bill, const QDateTime &at)
{
    const QString number = posting::postBill(m_tx, rules, bill, at);
    // Only receipt() and sale() set these two, so return bills pass by and are never returned
    // against themselves.
    if (m_pending && m_pendingList) {
        m_pending->number = number;
        m_pendingList->append(*m_pending);
    }
    // Cleared after every bill. Otherwise the next return bill would file the previous receipt or
    // sale a second time under its own number.
    m_pending.reset();
    m_pendingList = nullptr;
    ++m_result.bills;
    m_result.lines += int(bill.lines.size());
}

// Brings 20 units of each of the next parts in one warehouse. Warehouses take turns by receipt,
// and within a warehouse the parts go round in rank order, so stock spreads evenly instead of by
// chance.
std::optional<posting::Bill> Generator::receipt(const QDateTime &at)
{
    PostedBill posted{{}, supplierId(pick(m_size.suppliers)), {}};
    const int warehouse = m_receiptCount++ % m_size.warehouses;
    // Counts the parts p with p % warehouses equal to this warehouse, rounding up. With 5 parts
    // and 2 warehouses, warehouse 0 gets (5 - 0 + 1) / 2 = 3 parts (0, 2, 4) and warehouse 1 gets
    // (5 - 1 + 1) / 2 = 2 (1, 3).
    const int partsThere = (m_size.parts - warehouse + m_size.warehouses - 1) / m_size.warehouses;
    // The limit of partsThere keeps a part from appearing twice on one receipt, and with no parts
    // there the remainder by zero below is never reached.
    for (int i = 0; i < std::min(m_size.linesPerBill, partsThere); ++i) {
        // Turns a rank into a part index: rank 3 in warehouse 1 of 2 is part 3 * 2 + 1 = 7. The
        // stored rank only grows, and the remainder wraps it back to the first part.
        const int part = (m_nextReceived[warehouse]++ % partsThere) * m_size.warehouses + warehouse;
        // A part that sold down to zero is added again here, so m_stocked may hold it more than
        // once and sale() then draws it more often.
        if (m_onHand[part] == 0) {
            m_stocked << part;
        }
        m_onHand[part] += 20;
        posted.lines << lineOf(part, 20, 1);
    }
    m_pending = posted;
    m_pendingList = &m_receipts;
    return posting::quickBill(posted.party, at, posted.lines, 0.3);
}

// Chooses the parts first and the quantities afterwards. Stock is taken off as the lines are
// built, so the next bill already sees what is left.
std::optional<posting::Bill> Generator::sale(const QDateTime &at)
{
    PostedBill posted{{}, customerId(pick(m_size.customers)), {}};
    QList<int> parts;
    // Draws may hit a repeated or depleted part, so the tries are capped: 10 lines allow 40 draws.
    // Without the cap the loop could run forever when few parts have stock, and the price of it is
    // that a bill may have fewer lines. The isEmpty() test keeps pick() from being called with 0.
    for (int tries = 0; parts.size() < m_size.linesPerBill && tries < 4 * m_size.linesPerBill && !m_stocked.isEmpty();
         ++tries) {
        const int part = m_stocked[pick(int(m_stocked.size()))];
        // Two units are required because the quantity drawn below is 1 or 2, so stock cannot fall
        // below zero whichever comes up. A part goes on a bill once, so this check holds for the
        // whole bill.
        if (m_onHand[part] >= 2 && !parts.contains(part)) {
            parts << part;
        }
    }
    // Leaves before m_pending is set, so nothing is filed for a bill that does not exist.
    if (parts.isEmpty()) {
        return std::nullopt;
    }
    for (const int part : parts) {
        const double quantity = 1 + pick(2);
        m_onHand[part] -= quantity;
        posted.lines << lineOf(part, quantity, 1.5);
    }
    m_pending = posted;
    m_pendingList = &m_sales;
    return posting::quickBill(posted.party, at, posted.lines, pick(2) == 0 ? 1 : 0.5);
}

// One unit of the first line of a recent bill not yet returned against.
std::optional<posting::Bill> Generator::returnOf(QList<PostedBill> &bills, const QDateTime &at)
{
    // Looks from the newest bill back over at most 20. With only 3 bills the lower bound is
    // negative and i >= 0 ends the loop.
    for (qsizetype i = bills.size() - 1; i >= 0 && i >= bills.size() - 20; --i) {
        PostedBill &original = bills[i];
        if (original.returned) {
            continue;
        }
        posting::QuickLine line = original.lines.first();
        line.quantity = 1;
        original.returned = true;
        return posting::quickBill(original.party, at, {line}, 1, original.number);
    }
    return std::nullopt;
}

// Returns one unit of a recent receipt, but only if its first part is still in stock. The window
// of 20 must match the one in returnOf(), which does the actual choosing.
std::optional<posting::Bill> Generator::purchaseReturn(const QDateTime &at)
{
    for (qsizetype i = m_receipts.size() - 1; i >= 0 && i >= m_receipts.size() - 20; --i) {
        const int part = m_receipts[i].lines.first().partId.mid(1).toInt();
        if (!m_receipts[i].returned && m_onHand[part] >= 1) {
            // returnOf() picks the newest bill not marked returned. Every receipt newer than i is
            // marked by now, so it picks exactly receipt i, whose part was just checked.
            std::optional<posting::Bill> bill = returnOf(m_receipts, at);
            m_onHand[part] -= 1;
            return bill;
        }
        // Marks a receipt whose part is sold out, so that returnOf() cannot choose it in this
        // pass. The mark stays, so the receipt is not tried again even if the part is restocked.
        m_receipts[i].returned = true;
    }
    return std::nullopt;
}

// Needs no stock check, because the unit comes back in. It is added to the same part's count and
// can be sold again by a later bill.
std::optional<posting::Bill> Generator::salesReturn(const QDateTime &at)
{
    std::optional<posting::Bill> bill = returnOf(m_sales, at);
    if (bill) {
        m_onHand[bill->lines.first().partId.mid(1).toInt()] += 1;
    }
    return bill;
}

} // namespace

// Must give the same code as the SQL below, 'S' || (1000000 + i). The large base keeps all codes
// the same length for indexes under nine million.
QString ledgerPartId(int index)
{
    return u"S%1"_s.arg(1000000 + index);
}

QStringList stockLedgerSql(const StockLedgerSize &size, const QDate &firstDay)
{
    // Counts i from 0 to %1 inclusive, so callers pass the wanted count less one. The first SELECT
    // gives row 0 whatever the limit, so there is always at least one row.
    const QString numbers = u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "_s;
    // Row i: part i % parts, warehouse (i / parts) % warehouses, day i % days; its kind from a
    // cycle of ten in which stock comes in more often than it goes out. Outflows other than sales
    // are stored negative, as the bills store them.
    const QString kind = u"CASE i % 10 WHEN 0 THEN 1 WHEN 1 THEN 2 WHEN 2 THEN 2 WHEN 3 THEN 4 WHEN 4 THEN 4 "
                         "WHEN 5 THEN 5 WHEN 6 THEN 9 WHEN 7 THEN 10 WHEN 8 THEN 7 ELSE 8 END"_s;
    // One cycle brings in 5 * 5 = 25 units and takes out 3 + 2 + 1 + 1 + 2 = 9. The branches
    // follow the same i % 10 as the kind above, so the two must be changed together. The space in
    // "% 10" keeps arg() from reading it as a place marker.
    const QString quantity = u"CASE i % 10 WHEN 5 THEN -1 WHEN 6 THEN -1 WHEN 8 THEN -2 WHEN 3 THEN 3 WHEN 4 THEN 2 "
                             "ELSE 5 END"_s;
    QStringList statements;
    statements << numbers.arg(size.warehouses - 1) + u"INSERT INTO WareBasic (W_Name) SELECT '库' || i FROM n"_s;
    statements << numbers.arg(size.parts - 1) +
                      u"INSERT INTO PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_Tm, P_Type, P_Brand, "
                      "P_Specifications, P_RetailPrice, Kc_SP, P_StopUse) SELECT 'S' || (1000000 + i), "
                      "'配件' || i, 'pj' || i, '个', '69' || (1000000 + i), 'T' || (i % 100), 'B' || (i % 20), "
                      "'00000001', 20 + i % 50, 0, 0 FROM n"_s;
    // Dates as "yyyy-mm-dd hh:mm:ss" from a day number: a calendar table of the days first (a
    // plain table: each statement may come on a connection of its own).
    statements << u"CREATE TABLE ledger_days (d INTEGER PRIMARY KEY, day TEXT)"_s;
    // Needs at least one day: an empty list would leave VALUES without rows, and the day is found
    // by a remainder by this count.
    QStringList days;
    for (int d = 0; d < size.days; ++d) {
        days << u"(%1, '%2')"_s.arg(d).arg(firstDay.addDays(d).toString(u"yyyy-MM-dd"_s));
    }
    statements << u"INSERT INTO ledger_days (d, day) VALUES "_s + days.join(u", "_s);
    // With 100000 parts, 5 warehouses and 365 days, row 250007 is part 50007, warehouse 2, day
    // 347, and i % 10 = 7 makes it kind 10 with quantity 5. The chained arg() calls act on this
    // literal only, not on the counter text before the plus. The join drops any row whose day is
    // absent from the calendar.
    statements
        << numbers.arg(size.rows - 1) +
               u"INSERT INTO StockChange (id, zt, ztsm, Date_Time, P_ID, sl, Unit_SL, dj, dzl, cb, KC_sl, W_Name, "
               "DW_Name, Personnel_Name, U_Name, Chain_ID, wx_zt, LldYjzt, TempSpxx_Kc_SP, TempSpxx_Spmc, "
               "T_P_Unit) SELECT 'KC' || (1000000 + i / 10), %1, '', ledger_days.day || ' 10:00:00', "
               "'S' || (1000000 + i % %2), %3, ABS(%3), 8, 1, 5, 0, '库' || ((i / %2) % %4), '', '', "
               "'admin', '01', 0, 0, 0, '', '个' FROM n JOIN ledger_days ON ledger_days.d = i % %5"_s.arg(kind)
                   .arg(size.parts)
                   .arg(quantity)
                   .arg(size.warehouses)
                   .arg(size.days);
    // Sums the whole of StockChange, so it must run after the ledger rows are in. ABS makes the
    // kind alone decide the direction, since sales are stored positive and other outflows
    // negative. The cost of 5 is the cb of the ledger rows.
    statements << u"INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB, Begin_SL, Xssl) SELECT P_ID, W_Name, "
                  "SUM(CASE WHEN zt IN (%1) THEN ABS(sl) ELSE -ABS(sl) END), 5, 0, 0 FROM StockChange "
                  "GROUP BY P_ID, W_Name"_s.arg(bills::inflowKindsSql());
    statements << u"DROP TABLE ledger_days"_s;
    return statements;
}

// Master rows go in before any bill, and the days run in ascending order because each depends on
// the stock and bills left by those before it.
GeneratedSet generateAccountSet(db::SqlRunner &tx, const SetSize &size, const QDate &firstDay)
{
    Generator generator(tx, size);
    generator.insertMasters();
    for (int d = 0; d < size.days; ++d) {
        generator.postDay(firstDay.addDays(d));
    }
    return generator.result();
}

} // namespace bench

namespace bench {

// Scales the row counts but not the days. 50000 sale lines give a scale of 0.25, hence 12500
// receipt lines, 750 repair bills, 2500 stock bill lines and 500 money rows.
FinanceYearSize financeYearOf(int saleLines)
{
    const FinanceYearSize full = fullFinanceYear;
    const double scale = saleLines / double(full.saleLines);
    // Fractions are cut off, and the floor of 4 leaves one full round of the four-row cycle used
    // for stock bills.
    const auto scaled = [scale](int n) { return std::max(4, int(n * scale)); };
    return {scaled(full.saleLines),      scaled(full.receiptLines), scaled(full.repairBills),
            scaled(full.stockBillLines), scaled(full.moneyRows),    full.days};
}

QStringList financeYearSql(const FinanceYearSize &size, const QDate &firstDay)
{
    const QString numbers = u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "_s;
    // A count of zero still gives one row, because the counter starts with row 0 in any case.
    const auto upTo = [&numbers](int count) { return numbers.arg(std::max(count, 1) - 1); };
    const int perBill = financeLinesPerBill;
    QStringList statements;
    statements << u"CREATE TABLE finance_days (d INTEGER PRIMARY KEY, day TEXT)"_s;
    QStringList days;
    for (int d = 0; d < size.days; ++d) {
        days << u"(%1, '%2')"_s.arg(d).arg(firstDay.addDays(d).toString(u"yyyy-MM-dd"_s));
    }
    statements << u"INSERT INTO finance_days (d, day) VALUES "_s + days.join(u", "_s);
    // The 200 customers FK0 to FK199 are the ones the bills below reach with i % 200.
    statements << upTo(200) +
                      u"INSERT INTO CustomerBasic (C_ID, C_Name, C_Stop) SELECT 'FK' || i, '客户' || i, 0 FROM n"_s;

    // Sales: bill b on day b % days, 10 lines of 30.00 at a cost of 20.00, every fifth bill
    // leaving 50.00 owed, every other one paid into the bank.
    const int sales = size.saleLines / perBill;
    statements << upTo(sales) +
                      u"INSERT INTO PJ_CK (id, Dj_zt, sm, C_id, C_Name, Date_Time, ck_jrrq, W_Name, Personnel_Name, "
                      "Settlement, u_name, Chain_ID, YS_je, SS_je, YH_je, yfk_je, ss, FK_xj, XS_CB) SELECT "
                      "'XS' || (1000000 + i), 1, '销售单', 'FK' || (i % 200), '客户' || (i % 200), "
                      "finance_days.day || ' 10:00:00', finance_days.day || ' 10:00:00', '总仓库', '陈刚', "
                      "CASE WHEN i % 2 = 0 THEN '现金' ELSE '银行' END, 'admin', '01', %1, "
                      "CASE WHEN i % 5 = 0 THEN %1 - 50 ELSE %1 END, 0, 0, "
                      "CASE WHEN i % 5 = 0 THEN %1 - 50 ELSE %1 END, CASE WHEN i % 5 = 0 THEN %1 - 50 ELSE %1 END, %2 "
                      "FROM n JOIN finance_days ON finance_days.d = i % %3"_s.arg(30 * perBill)
                          .arg(20 * perBill)
                          .arg(size.days);
    // Shared by all stock lines. %5 is the signed quantity, used twice, and %10 is the bill
    // number, whose remainder by the days in %11 gives the line the same day as its header. %3 is
    // quoted here, while %1, %8 and %9 are SQL expressions and bring their own quotes. The parts
    // F0 to F4999 match financeParts.
    const QString line = u"INSERT INTO StockChange (id, zt, ztsm, wx_zt, Date_Time, jrrq, P_ID, sl, Unit_SL, dj, dzl, "
                         "cb, KC_sl, W_Name, DW_Name, Personnel_Name, U_Name, Settlement, Chain_ID, LldYjzt, "
                         "TempSpxx_Kc_SP, TempSpxx_Spmc, T_P_Unit) SELECT %1, %2, '%3', %4, "
                         "finance_days.day || ' 10:00:00', finance_days.day || ' 10:00:00', 'F' || (i % 5000), %5, "
                         "ABS(%5), %6, 1, %7, 0, %8, %9, '陈刚', 'admin', '现金', '01', 0, 0, '', '个' FROM n JOIN "
                         "finance_days ON finance_days.d = (%10) % %11"_s;
    // Holds size.days, whatever its value, despite the name.
    const QString days365 = QString::number(size.days);
    statements << upTo(sales * perBill) + line.arg(u"'XS' || (1000000 + i / 10)"_s, u"4"_s, u"配件销售"_s, u"0"_s,
                                                   u"1"_s, u"30"_s, u"20"_s, u"'总仓库'"_s,
                                                   u"'客户' || ((i / 10) % 200)"_s, u"i / 10"_s, days365);
    // Purchase receipts: 10 lines of 5 at 20.00.
    const int receipts = size.receiptLines / perBill;
    statements << upTo(receipts) +
                      u"INSERT INTO PJ_RK (id, Dj_zt, sm, Date_Time, rk_jrrq, Provide_id, Provide_Name, W_Name, "
                      "Personnel_Name, Settlement, u_name, Chain_ID, YF_je, SF_je, YH_je, yfk_je, sf) SELECT "
                      "'JH' || (1000000 + i), 1, '进货单', finance_days.day || ' 09:00:00', "
                      "finance_days.day || ' 09:00:00', 'G1', '供货商一', '总仓库', '陈刚', '现金', 'admin', '01', "
                      "%1, %1, 0, 0, %1 FROM n JOIN finance_days ON finance_days.d = i % %2"_s.arg(100 * perBill)
                          .arg(size.days);
    // Ten lines of 5 * 20 = 100 add up to the 1000 that the header carries as 100 * perBill.
    statements << upTo(receipts * perBill) + line.arg(u"'JH' || (1000000 + i / 10)"_s, u"2"_s, u"进货入库"_s, u"0"_s,
                                                      u"5"_s, u"20"_s, u"20"_s, u"'总仓库'"_s, u"'供货商一'"_s,
                                                      u"i / 10"_s, days365);
    // Repair bills: a part line of 80.00 and a service line of 120.00, 150.00 paid.
    statements << upTo(size.repairBills) +
                      u"INSERT INTO PJ_CK (id, Dj_zt, sm, C_id, C_Name, Date_Time, ck_jrrq, W_Name, Personnel_Name, "
                      "Settlement, u_name, Chain_ID, YS_je, SS_je, YH_je, yfk_je, ss, FK_xj, XS_CB, CarNO) SELECT "
                      "'WX' || (1000000 + i), 4, '维修单', 'FK' || (i % 200), '客户' || (i % 200), "
                      "finance_days.day || ' 14:00:00', finance_days.day || ' 14:00:00', '总仓库', '陈刚', '现金', "
                      "'admin', '01', 200, 150, 0, 0, 150, 150, 50, '粤B' || i FROM n JOIN finance_days ON "
                      "finance_days.d = i % %1"_s.arg(size.days);
    // Even rows are part lines and odd rows service lines, told apart by i % 2 in wx_zt. 80 + 120
    // matches the header's 200, and the part's cost of 50 is the whole cost of the bill. The
    // service line has no cost and no warehouse.
    statements << upTo(size.repairBills * 2) + line.arg(u"'WX' || (1000000 + i / 2)"_s, u"6"_s, u"维修销售"_s,
                                                        u"i % 2"_s, u"1"_s,
                                                        u"CASE WHEN i % 2 = 0 THEN 80 ELSE 120 END"_s,
                                                        u"CASE WHEN i % 2 = 0 THEN 50 ELSE 0 END"_s,
                                                        u"CASE WHEN i % 2 = 0 THEN '总仓库' ELSE '' END"_s,
                                                        u"'客户' || ((i / 2) % 200)"_s, u"i / 2"_s, days365);
    // Stock bills of two lines each: a transfer's outgoing and incoming line, a loss, a surplus.
    statements << upTo(size.stockBillLines) +
                      line.arg(u"CASE i % 4 WHEN 0 THEN 'DB' WHEN 1 THEN 'DB' WHEN 2 THEN 'BS' ELSE 'BY' END || "
                               "(1000000 + i / 4)"_s,
                               u"CASE i % 4 WHEN 0 THEN 7 WHEN 1 THEN 8 WHEN 2 THEN 9 ELSE 10 END"_s, u""_s, u"0"_s,
                               u"CASE i % 4 WHEN 0 THEN -2 WHEN 1 THEN 2 WHEN 2 THEN -1 ELSE 1 END"_s, u"20"_s, u"20"_s,
                               u"CASE i % 4 WHEN 1 THEN '二号库' ELSE '总仓库' END"_s, u"''"_s, u"i / 4"_s, days365);
    // Money outside the bills: member payments, cash entries, expenses and other income.
    statements << upTo(size.moneyRows) +
                      u"INSERT INTO M_Money (M_ID, M_DataTime, M_M_Money, M_Yh_Money, Settlement, U_Name, M_M_bz, "
                      "Chain_ID, dqje, djid) SELECT 'H' || (i % 100), finance_days.day || ' 11:00:00', 100, 0, '现金', "
                      "'admin', '储值卡交费', '01', 0, 'CZ' || (1000000 + i) FROM n JOIN finance_days ON "
                      "finance_days.d = i % %1"_s.arg(size.days);
    statements
        << upTo(size.moneyRows) +
               u"INSERT INTO Xj_Yh_jl (T_ID, mc, je, rq, jrrq, Personnel_Name, sm, bz, U_Name, Chain_name, dqje) "
               "SELECT 'XJ' || (1000000 + i), '银行', 500, finance_days.day, finance_days.day || ' 12:00:00', "
               "'陈刚', '银行入款', '', 'admin', '', 0 FROM n JOIN finance_days ON finance_days.d = i % %1"_s.arg(
                   size.days);
    // Twice the count, because even rows are expenses (zt 0) and odd rows income (zt 1), which
    // gives moneyRows of each.
    statements
        << upTo(size.moneyRows * 2) +
               u"INSERT INTO Fy_Sr_jl (mc, je, rq, jrrq, Personnel_Name, Settlement, bz, zt, U_Name, Chain_name, "
               "dqje) SELECT CASE WHEN i % 2 = 0 THEN '房租' ELSE '废品' END, 40, finance_days.day, "
               "finance_days.day || ' 13:00:00', '陈刚', '现金', '', i % 2, 'admin', '', 0 FROM n JOIN "
               "finance_days ON finance_days.d = i % %1"_s.arg(size.days);
    // Comes last, as the statements above that need a date join this table.
    statements << u"DROP TABLE finance_days"_s;
    return statements;
}

} // namespace bench

namespace bench {

// Must run after financeYearSql(), because the UPDATE can fill in customer codes only on lines
// that already exist.
QStringList salesYearMastersSql()
{
    const QString numbers = u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "_s;
    // The category comes with the code that every part then names, '00000002'. In the UPDATE,
    // substr from position 3 skips the two characters of '客户', so '客户17' becomes 'FK17', and the
    // LIKE leaves supplier lines and stock bills alone. Stock is i % 7, so every seventh part has
    // none.
    return {
        u"INSERT INTO Part_Class (Father_Num, Child_Num, NoteName, Folder, FileType, jf) VALUES "
        "('00000001', '00000002', '滤清器', 0, 0, 0)"_s,
        numbers.arg(financeParts - 1) +
            u"INSERT INTO PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_Tm, P_Type, P_Brand, P_Specifications, "
            "P_RetailPrice, Kc_SP, P_StopUse) SELECT 'F' || i, '配件' || i, 'pj' || i, '个', '69' || (2000000 + i), "
            "'T' || (i % 100), 'B' || (i % 20), '00000002', 30, 0, 0 FROM n"_s,
        numbers.arg(financeParts - 1) +
            u"INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB, Begin_SL, Xssl) SELECT 'F' || i, '总仓库', "
            "i % 7, 20, 0, 0 FROM n"_s,
        // The lines of financeYearSql name their customer only; the bills store its code beside it.
        u"UPDATE StockChange SET DW_ID = 'FK' || substr(DW_Name, 3) WHERE DW_Name LIKE '客户%'"_s,
        u"INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name, Personnel_NameShort, Personnel_Stop, "
        "Personnel_Repair, Personnel_Tc, Personnel_Tc_Je) VALUES ('Y1', '陈刚', 'cg', 0, 0, 2, 0)"_s,
        u"INSERT INTO Personnel_Tc (Personnel_id, Personnel_Name, Tc_SX, Tc_XX, Tc_zt, Tc_JE, Tc_bz) VALUES "
        "('Y1', '陈刚', 0, 100000, 2, 1, ''), ('Y1', '陈刚', 100000, 100000000, 2, 2, '')"_s,
    };
}

} // namespace bench

namespace bench {

// Must match the 'HY' || i of the SQL below. There is no padding, so the codes differ in length
// and do not sort as numbers.
QString memberId(int index)
{
    return u"HY%1"_s.arg(index);
}

// Leaves the calendar table in place, so memberYearClearSql() has to run before these statements
// can be run again. Multipliers such as 7, 11, 13 and 17 spread the records of each kind
// differently over the members.
QStringList memberYearSql(const MemberYearSize &size, const QDate &firstDay)
{
    const QString numbers = u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "_s;
    const auto upTo = [&numbers](int count) { return numbers.arg(std::max(count, 1) - 1); };
    // At least 1, since it serves as the divisor wherever a row is assigned to a member.
    const int members = std::max(size.members, 1);
    const QString m = QString::number(members);
    const QString days = QString::number(size.days);
    QStringList statements;
    // Two years of days: the year of the records and the next, for expiry days.
    statements << u"CREATE TABLE member_days (d INTEGER PRIMARY KEY, day TEXT)"_s;
    QStringList dayRows;
    for (int d = 0; d < 2 * size.days; ++d) {
        dayRows << u"(%1, '%2')"_s.arg(d).arg(firstDay.addDays(d).toString(u"yyyy-MM-dd"_s));
    }
    statements << u"INSERT INTO member_days (d, day) VALUES "_s + dayRows.join(u", "_s);
    statements << upTo(memberServices) +
                      u"INSERT INTO RepairBasic (R_ID, R_Name, R_NameShort, R_Expense) SELECT 'MR' || i, '洗车' || i, "
                      "'xc' || i, 50 FROM n"_s;
    statements << upTo(memberProducts) +
                      u"INSERT INTO PartBasic (P_ID, P_Name, P_NameShort, P_RetailPrice) SELECT 'MP' || i, "
                      "'机油' || i, 'jy' || i, 30 FROM n"_s;
    // The calendar is joined twice: a for the joining day and e for the expiry day, which runs
    // over twice the range. With 365 days, member 400 joins on day 35 and expires on day 400. An
    // inner join on a calendar of only one year would drop such members.
    statements
        << upTo(members) +
               u"INSERT INTO Member (M_ID, M_U_ID, M_Name, M_NameShort, M_Type, M_Integral, M_Money, M_Consume, "
               "M_State, Add_RQ, End_Data, End_Rq, M_Tel, M_Bz, Chain_ID, M_CarNo, Member_YS, Member_SS, "
               "Member_YH) SELECT 'HY' || i, 'U' || i, '会员' || i, 'hy' || i, CASE i % 3 WHEN 0 THEN '普通会员' "
               "WHEN 1 THEN '银卡会员' ELSE '金卡会员' END, i % 500, i % 1000, i % 3000, "
               "CASE WHEN i % 50 = 0 THEN 1 ELSE 0 END, a.day, e.day, CASE WHEN i % 20 = 0 THEN '' ELSE "
               "a.day || ' 10:00:00' END, '139' || (10000000 + i), '', '01', '粤B' || (10000 + i), "
               "(i % 7) * 10, (i % 7) * 10 - CASE WHEN i % 4 = 0 THEN 10 ELSE 0 END, 0 FROM n "
               "JOIN member_days a ON a.d = i % %1 JOIN member_days e ON e.d = i % (2 * %1)"_s.arg(days);
    // Bill b belongs to member (7 b) % members on day b % days, one in ten to a walk-in customer.
    const QString memberOf = u"CASE WHEN %1 % 10 = 0 THEN '无' ELSE 'HY' || ((%1 * 7) % "_s + m + u") END"_s;
    // The total of 110 is the bill's three lines, 50 + 2 * 30 + 0, and the cost of 40 is 2 * 20.
    // Every eighth bill pays 60 and leaves 50 owing. The plate uses the same (i * 7) % members as
    // the member code, so it is the one stored for that member.
    statements << upTo(members) +
                      u"INSERT INTO Member_Account (Member_ID, Date_Time, DJ_ID, Consumption_ZT, YS, SS, YH, xj, czk, "
                      "BZ, NR, U_Name, Chain_ID, Chain_Name, Consumption_Integral, CpNO, Temp_M_Name, Temp_M_Tel, "
                      "xscb) SELECT "_s +
                      memberOf.arg(u"i"_s) +
                      u", member_days.day || ' 10:00:00', 'XF' || (1000000 + i), 2, 110, "
                      "CASE WHEN i % 8 = 0 THEN 60 ELSE 110 END, 0, 0, CASE WHEN i % 8 = 0 THEN 60 ELSE 110 END, '', "
                      "'洗车', 'admin', '01', '总店', 11, '粤B' || (10000 + (i * 7) % "_s +
                      m +
                      u"), CASE WHEN i % 10 = 0 THEN '散客' || i ELSE '' END, '', 40 FROM n JOIN member_days "
                      "ON member_days.d = i % "_s +
                      days;
    // Three lines a bill: a single service, two of a product, a use of a package.
    statements << upTo(3 * members) +
                      u"INSERT INTO Member_Consumption (Consumption_id, Member_ID, Date_Time, zt, T_ID, T_Name, dj, "
                      "sl, cb, SYCS, tcyg, W_Name, CpNO, Chain_ID, Chain_Name) SELECT 'XF' || (1000000 + i / 3), "_s +
                      memberOf.arg(u"(i / 3)"_s) +
                      u", member_days.day || ' 10:00:00', i % 3 + 1, CASE WHEN i % 3 = 1 THEN 'MP' || ((i / 3) % "
                      "%1) ELSE 'MR' || ((i / 3) % %2) END, CASE WHEN i % 3 = 1 THEN '机油' || ((i / 3) % %1) ELSE "
                      "'洗车' || ((i / 3) % %2) END, CASE i % 3 WHEN 0 THEN 50 WHEN 1 THEN 30 ELSE 0 END, "
                      "CASE WHEN i % 3 = 1 THEN 2 ELSE 1 END, CASE WHEN i % 3 = 1 THEN 20 ELSE 0 END, 0, '陈刚', "
                      "CASE WHEN i % 3 = 1 THEN '总仓库' ELSE '' END, '粤B' || (10000 + ((i / 3) * 7) % "_s
                          .arg(memberProducts)
                          .arg(memberServices) +
                      m + u"), '01', '总店' FROM n JOIN member_days ON member_days.d = (i / 3) % "_s + days;
    // %4 is the amount and fills SS, czk and Member_SS alike. %2 is a bare time, since the quotes
    // and the leading space are here, while the other text values bring their own quotes. All
    // markers are filled in one arg() call, so inserted text is not searched for markers again.
    const QString payment =
        u"INSERT INTO Member_Account_FKJL (Member_ID, Date_Time, Fk_zt, SS, YH, xj, czk, DJ_ID, BZ, NR, U_Name, "
        "Chain_id, Chain_name, Consumption_ZT, Member_YS, Member_SS, Member_YH) SELECT %1, member_days.day || "
        "' %2', %3, %4, 0, %4, 0, %5, '', %6, 'admin', '01', '总店', 1, %7, %4, 0 FROM n JOIN member_days ON "
        "member_days.d = i % %8"_s;
    // Repeats the member, time, amount and id expressions of Member_Account, which is what ties
    // payment i to bill i. A change to one of them has to be made in both.
    statements << upTo(members) + payment.arg(memberOf.arg(u"i"_s), u"10:00:00"_s, u"1"_s,
                                              u"CASE WHEN i % 8 = 0 THEN 60 ELSE 110 END"_s, u"'XF' || (1000000 + i)"_s,
                                              u"'会员消费'"_s, u"110"_s, days);
    // Top-ups of 500 (50 given on top) by member (13 t) % members, and their payment records.
    const QString topUpMember = u"'HY' || ((i * 13) % "_s + m + u")"_s;
    // The balance of 550 is the 500 paid plus the 50 given. With 100 members, top-up 3 goes to
    // HY39, since 3 * 13 = 39.
    statements << upTo(members / 2) +
                      u"INSERT INTO M_Money (M_ID, M_DataTime, M_M_Money, M_Yh_Money, Settlement, U_Name, M_M_bz, "
                      "Chain_ID, dqje, djid) SELECT "_s +
                      topUpMember +
                      u", member_days.day || ' 11:00:00', 500, 50, '现金', 'admin', '储值卡交费', '01', 550, "
                      "'CZ' || (1000000 + i) FROM n JOIN member_days ON member_days.d = i % "_s +
                      days;
    // Uses the same member expression and 'CZ' ids as the top-ups, so each has its payment record.
    // The third value is 0 here and 1 for consumption bills.
    statements << upTo(members / 2) + payment.arg(topUpMember, u"11:00:00"_s, u"0"_s, u"500"_s,
                                                  u"'CZ' || (1000000 + i)"_s, u"'储值卡交费'"_s, u"500"_s, days);
    // Even rows are for services and odd rows for products, and Package_LX carries the same i % 2.
    // Of 5 uses, i % 5 are left, so every fifth package is used up. The remainders by the service
    // and product counts keep s_id within the codes written above.
    statements << upTo(members / 2) +
                      u"INSERT INTO Member_Package (Member_ID, s_id, Package_cs, Package_dj, Package_SYCS, "
                      "Package_zq, bz, Package_LX, Member_Package_Yxts, Member_Package_Jrrq, Package_id, DJ_ID) "
                      "SELECT 'HY' || ((i * 11) % "_s +
                      m +
                      u"), CASE WHEN i % 2 = 0 THEN 'MR' || (i % %1) ELSE 'MP' || (i % %2) END, 5, 40, i % 5, 0, "
                      "'', i % 2, CASE WHEN i % 4 = 0 THEN 365 ELSE 0 END, member_days.day || ' 12:00:00', "
                      "'TC' || (i % 20), 'TC' || (1000000 + i) FROM n JOIN member_days ON member_days.d = i % "_s
                          .arg(memberServices)
                          .arg(memberProducts) +
                      days;
    // Additions of 20 and deductions of 10 alternate, so both signs occur.
    statements << upTo(members / 5) +
                      u"INSERT INTO M_Integral (M_ID, Date_Time, Integral, U_Name, Integral_bz) SELECT 'HY' || "
                      "((i * 17) % "_s +
                      m +
                      u"), member_days.day || ' 15:00:00', CASE WHEN i % 2 = 0 THEN 20 ELSE -10 END, 'admin', "
                      "'手工调整' FROM n JOIN member_days ON member_days.d = i % "_s +
                      days;
    statements << upTo(members / 5) +
                      u"INSERT INTO PJ_CK (id, Dj_zt, sm, C_id, C_Name, Date_Time, ck_jrrq, W_Name, Settlement, "
                      "u_name, Chain_ID, YS_je, SS_je, KhHyZt, jf, xf_jf) SELECT 'HX' || (1000000 + i), 1, '销售单', "
                      "'HY' || ((i * 19) % "_s +
                      m + u"), '会员' || ((i * 19) % "_s + m +
                      u"), member_days.day || ' 16:00:00', member_days.day || ' 16:00:00', '总仓库', '现金', "
                      "'admin', '01', 100, 100, 1, 10, CASE WHEN i % 3 = 0 THEN 5 ELSE 0 END FROM n "
                      "JOIN member_days ON member_days.d = i % "_s +
                      days;
    // Member sales lines: a part, then a service, of the member sales above and more.
    statements << upTo(members) +
                      u"INSERT INTO StockChange (id, zt, ztsm, wx_zt, Date_Time, jrrq, P_ID, sl, Unit_SL, dj, dzl, cb, "
                      "KC_sl, W_Name, DW_ID, DW_Name, KhHyZt, Personnel_Name, U_Name, Settlement, InvoiceNO, Car_NO, "
                      "Chain_ID, T_P_Unit, TempSpxx_Kc_SP, TempSpxx_Spmc) SELECT 'HX' || (1000000 + i / 2), 4, "
                      "'配件销售', i % 2, member_days.day || ' 16:00:00', member_days.day || ' 16:00:00', "
                      "CASE WHEN i % 2 = 0 THEN 'MP' || (i % %1) ELSE 'MR' || (i % %2) END, 1, 1, 30, 1, "
                      "CASE WHEN i % 2 = 0 THEN 20 ELSE 0 END, 0, '总仓库', 'HY' || ((i * 19) % "_s.arg(memberProducts)
                          .arg(memberServices) +
                      m + u"), '会员' || ((i * 19) % "_s + m +
                      u"), 1, '陈刚', 'admin', '现金', '', '粤B' || (10000 + (i * 19) % "_s + m +
                      u"), '01', '个', 0, '' FROM n JOIN member_days ON member_days.d = (i / 2) % "_s + days;
    return statements;
}

// Run between two sizes so that the next memberYearSql() can create its calendar table and rows
// afresh. It fails if that table does not exist.
QStringList memberYearClearSql()
{
    // Deletes with a LIKE spare other rows of the same table, such as the 'XS' bills in PJ_CK.
    // Those without a WHERE empty the table, so M_Money also loses any rows that financeYearSql()
    // wrote to the same set.
    return {
        u"DROP TABLE member_days"_s,
        u"DELETE FROM RepairBasic WHERE R_ID LIKE 'MR%'"_s,
        u"DELETE FROM PartBasic WHERE P_ID LIKE 'MP%'"_s,
        u"DELETE FROM Member WHERE M_ID LIKE 'HY%'"_s,
        u"DELETE FROM Member_Account"_s,
        u"DELETE FROM Member_Consumption"_s,
        u"DELETE FROM Member_Account_FKJL"_s,
        u"DELETE FROM M_Money"_s,
        u"DELETE FROM Member_Package"_s,
        u"DELETE FROM M_Integral"_s,
        u"DELETE FROM PJ_CK WHERE id LIKE 'HX%'"_s,
        u"DELETE FROM StockChange WHERE id LIKE 'HX%'"_s,
    };
}

} // namespace bench
