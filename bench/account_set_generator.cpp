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

QString partId(int index)
{
    return u"P%1"_s.arg(index, 6, 10, QChar(u'0'));
}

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

struct PostedBill
{
    QString number;
    QString party;
    QList<posting::QuickLine> lines;
    bool returned = false;
};

// What the bills posted so far left behind, so that every new bill is one the posting core takes.
class Generator
{
public:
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
        const posting::BillRules &rules;
        int perDay;
        std::function<std::optional<posting::Bill>(const QDateTime &)> make;
    };
    QList<BillKind> billKinds();

    std::optional<posting::Bill> receipt(const QDateTime &at);
    std::optional<posting::Bill> sale(const QDateTime &at);
    std::optional<posting::Bill> purchaseReturn(const QDateTime &at);
    std::optional<posting::Bill> salesReturn(const QDateTime &at);
    std::optional<posting::Bill> returnOf(QList<PostedBill> &bills, const QDateTime &at);
    void post(const posting::BillRules &rules, const posting::Bill &bill, const QDateTime &at);

    posting::QuickLine lineOf(int part, double quantity, double markup) const
    {
        return {partId(part), warehouseName(part % m_size.warehouses), *Currency::fromDouble((10 + part % 90) * markup),
                quantity};
    }
    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(m_random); }

    db::SqlRunner &m_tx;
    SetSize m_size;
    std::mt19937 m_random{20261215};
    QList<double> m_onHand;    // per part, in its one warehouse
    QList<int> m_stocked;      // parts received at least once
    int m_receiptCount = 0;    // so far: each receipt fills one warehouse, in turn
    QList<int> m_nextReceived; // per warehouse, the rank of the next part a receipt brings
    QList<PostedBill> m_receipts, m_sales;
    std::optional<PostedBill> m_pending; // the bill being posted, kept if the kind returns against it
    QList<PostedBill> *m_pendingList = nullptr;
    GeneratedSet m_result;
};

void Generator::insertMasters()
{
    for (int w = 1; w < m_size.warehouses; ++w) {
        m_tx.exec(u"INSERT INTO WareBasic (W_Name) VALUES (?)"_s, {warehouseName(w)});
    }
    for (int p = 0; p < m_size.parts; ++p) {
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

void Generator::postDay(const QDate &day)
{
    QDateTime at(day, QTime(8, 0));
    for (const BillKind &kind : billKinds()) {
        for (int i = 0; i < kind.perDay; ++i) {
            at = at.addSecs(20);
            if (const std::optional<posting::Bill> bill = kind.make(at)) {
                post(kind.rules, *bill, at);
            }
        }
    }
}

void Generator::post(const posting::BillRules &rules, const posting::Bill &bill, const QDateTime &at)
{
    const QString number = posting::postBill(m_tx, rules, bill, at);
    if (m_pending && m_pendingList) {
        m_pending->number = number;
        m_pendingList->append(*m_pending);
    }
    m_pending.reset();
    m_pendingList = nullptr;
    ++m_result.bills;
    m_result.lines += int(bill.lines.size());
}

std::optional<posting::Bill> Generator::receipt(const QDateTime &at)
{
    PostedBill posted{{}, supplierId(pick(m_size.suppliers)), {}};
    const int warehouse = m_receiptCount++ % m_size.warehouses;
    const int partsThere = (m_size.parts - warehouse + m_size.warehouses - 1) / m_size.warehouses;
    for (int i = 0; i < std::min(m_size.linesPerBill, partsThere); ++i) {
        const int part = (m_nextReceived[warehouse]++ % partsThere) * m_size.warehouses + warehouse;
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

std::optional<posting::Bill> Generator::sale(const QDateTime &at)
{
    PostedBill posted{{}, customerId(pick(m_size.customers)), {}};
    QList<int> parts;
    for (int tries = 0; parts.size() < m_size.linesPerBill && tries < 4 * m_size.linesPerBill && !m_stocked.isEmpty();
         ++tries) {
        const int part = m_stocked[pick(int(m_stocked.size()))];
        if (m_onHand[part] >= 2 && !parts.contains(part)) {
            parts << part;
        }
    }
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

std::optional<posting::Bill> Generator::purchaseReturn(const QDateTime &at)
{
    for (qsizetype i = m_receipts.size() - 1; i >= 0 && i >= m_receipts.size() - 20; --i) {
        const int part = m_receipts[i].lines.first().partId.mid(1).toInt();
        if (!m_receipts[i].returned && m_onHand[part] >= 1) {
            std::optional<posting::Bill> bill = returnOf(m_receipts, at);
            m_onHand[part] -= 1;
            return bill;
        }
        m_receipts[i].returned = true;
    }
    return std::nullopt;
}

std::optional<posting::Bill> Generator::salesReturn(const QDateTime &at)
{
    std::optional<posting::Bill> bill = returnOf(m_sales, at);
    if (bill) {
        m_onHand[bill->lines.first().partId.mid(1).toInt()] += 1;
    }
    return bill;
}

} // namespace

QString ledgerPartId(int index)
{
    return u"S%1"_s.arg(1000000 + index);
}

QStringList stockLedgerSql(const StockLedgerSize &size, const QDate &firstDay)
{
    const QString numbers = u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "_s;
    // Row i: part i % parts, warehouse (i / parts) % warehouses, day i % days; its kind from a
    // cycle of ten in which stock comes in more often than it goes out. Outflows other than sales
    // are stored negative, as the bills store them.
    const QString kind = u"CASE i % 10 WHEN 0 THEN 1 WHEN 1 THEN 2 WHEN 2 THEN 2 WHEN 3 THEN 4 WHEN 4 THEN 4 "
                         "WHEN 5 THEN 5 WHEN 6 THEN 9 WHEN 7 THEN 10 WHEN 8 THEN 7 ELSE 8 END"_s;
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
    QStringList days;
    for (int d = 0; d < size.days; ++d) {
        days << u"(%1, '%2')"_s.arg(d).arg(firstDay.addDays(d).toString(u"yyyy-MM-dd"_s));
    }
    statements << u"INSERT INTO ledger_days (d, day) VALUES "_s + days.join(u", "_s);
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
    statements << u"INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB, Begin_SL, Xssl) SELECT P_ID, W_Name, "
                  "SUM(CASE WHEN zt IN (%1) THEN ABS(sl) ELSE -ABS(sl) END), 5, 0, 0 FROM StockChange "
                  "GROUP BY P_ID, W_Name"_s.arg(bills::inflowKindsSql());
    statements << u"DROP TABLE ledger_days"_s;
    return statements;
}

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
