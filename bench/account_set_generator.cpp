#include "account_set_generator.h"

#include "posting/bill_posting.h"
#include "quick_bill.h"

#include <QHash>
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
