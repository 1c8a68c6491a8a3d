#include "inventory/stock_movement.h"

#include <QHash>
#include <bill_kind.h>
#include <currency.h>
#include <sql_literal.h>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using bills::LedgerKind;

namespace inventory {

namespace {

// A column group of the report: the kinds it counts and whether their stored quantity is taken
// as it is or without its sign. Its amount is that quantity times the line's unit cost.
struct KindGroup
{
    const char16_t *name; // "cg": fields cgsl and cgje
    std::initializer_list<LedgerKind> kinds;
    bool absolute;
};

const KindGroup inboundGroups[] = {
    {u"cg", {LedgerKind::PurchaseReceipt}, false}, {u"xt", {LedgerKind::SalesReturn}, true},
    {u"by", {LedgerKind::Surplus}, false},         {u"dr", {LedgerKind::TransferIn}, false},
    {u"cfrk", {LedgerKind::SplitIn}, false},       {u"kbrk", {LedgerKind::BundleIn}, false},
};
const KindGroup outboundGroups[] = {
    {u"xs", {LedgerKind::Sale, LedgerKind::RepairSale, LedgerKind::CarCareSale}, false},
    {u"ct", {LedgerKind::PurchaseReturn}, true},
    {u"bs", {LedgerKind::Loss}, true},
    {u"dc", {LedgerKind::TransferOut}, true},
    {u"cfck", {LedgerKind::SplitOut}, true},
    {u"kbck", {LedgerKind::BundleOut}, true},
};

// Rolling back: sales count as stored, every other kind by its absolute quantity.
const auto salesKinds = {LedgerKind::Sale, LedgerKind::RepairSale, LedgerKind::CarCareSale};
const auto otherOutKinds = {LedgerKind::PurchaseReturn, LedgerKind::TransferOut, LedgerKind::Loss, LedgerKind::SplitOut,
                            LedgerKind::BundleOut};

// Day tests on Date_Time ("yyyy-mm-dd hh:mm:ss"), written as ranges of the whole text so that the
// column's index serves them: on or after a day is >= the day, up to a day is < the next day.
// A day that is no date falls back to comparing the first ten characters.
QString afterDay(const QString &last)
{
    const QDate d = QDate::fromString(last, u"yyyy-MM-dd"_s);
    return d.isValid() ? u"Date_Time >= "_s + sql::quoted(d.addDays(1).toString(u"yyyy-MM-dd"_s))
                       : u"substr(Date_Time, 1, 10) > "_s + sql::quoted(last);
}

QString upToDay(const QString &last)
{
    const QDate d = QDate::fromString(last, u"yyyy-MM-dd"_s);
    return d.isValid() ? u"Date_Time < "_s + sql::quoted(d.addDays(1).toString(u"yyyy-MM-dd"_s))
                       : u"substr(Date_Time, 1, 10) <= "_s + sql::quoted(last);
}

QString partTextTest(const QString &text, const QString &idColumn)
{
    QStringList tests;
    for (const QString &column : {u"P_ID"_s, u"P_Name"_s, u"P_NameShort"_s, u"P_Tm"_s, u"P_Type"_s, u"P_Brand"_s}) {
        tests << column + u" LIKE "_s + sql::likeContains(text) + QString::fromLatin1(sql::likeEscape);
    }
    const QString any = u'(' + tests.join(u" OR "_s) + u')';
    return idColumn.isEmpty() ? any : u"%1 IN (SELECT P_ID FROM PartBasic WHERE %2)"_s.arg(idColumn, any);
}

// The warehouse and part text conditions of the ledger and stock queries.
QString commonTests(const TStockBD &f)
{
    QString sql;
    if (!f.ckmc.isEmpty()) {
        sql += u" AND W_Name = "_s + sql::quoted(f.ckmc);
    }
    if (!f.spmc.isEmpty()) {
        sql += u" AND "_s + partTextTest(f.spmc, u"P_ID"_s);
    }
    return sql;
}

QString inRange(const TStockBD &f)
{
    return u"Date_Time >= "_s + sql::quoted(f.rq1) + u" AND "_s + upToDay(f.rq2);
}

// The column groups of the report in the order of their numbers in the range's result: inbound
// first, then outbound.
constexpr int groupCount = int(std::size(inboundGroups) + std::size(outboundGroups));
const KindGroup &groupAt(int g)
{
    const int inbound = int(std::size(inboundGroups));
    return g < inbound ? inboundGroups[g] : outboundGroups[g - inbound];
}

// Row numbers of a result by its p_id column.
QHash<QString, int> byPart(const DataPacket &rows)
{
    QHash<QString, int> index;
    const int id = rows.fieldIndex(u"p_id");
    if (id < 0) {
        return index;
    }
    index.reserve(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r) {
        index.insert(rows.text(r, id), r);
    }
    return index;
}

// One result looked up by part: a row per part, 0 for every field of a part that is not in it.
class Lookup
{
public:
    explicit Lookup(const DataPacket &rows) : m_rows(rows), m_index(byPart(rows)) {}
    int column(QStringView field) const { return m_rows.fieldIndex(field); }
    bool find(const QString &partId)
    {
        const auto it = m_index.constFind(partId);
        m_row = it == m_index.cend() ? -1 : *it;
        return m_row >= 0;
    }
    double value(int column) const { return m_row < 0 || column < 0 ? 0 : m_rows.number(m_row, column); }

private:
    const DataPacket &m_rows;
    QHash<QString, int> m_index;
    int m_row = -1;
};

// The range's sums by part: a quantity and an amount for each column group, 0 where the part has
// no row of the group.
class GroupSums
{
public:
    explicit GroupSums(const DataPacket &rows)
    {
        const int id = rows.fieldIndex(u"p_id"), group = rows.fieldIndex(u"g"), quantity = rows.fieldIndex(u"sl"),
                  value = rows.fieldIndex(u"je");
        if (id < 0 || group < 0 || quantity < 0 || value < 0) {
            return;
        }
        m_slots.reserve(rows.rowCount());
        for (int r = 0; r < rows.rowCount(); ++r) {
            const qint64 g = rows.integer(r, group);
            if (g < 0 || g >= groupCount) {
                continue;
            }
            const QString partId = rows.text(r, id);
            auto it = m_slots.constFind(partId);
            if (it == m_slots.cend()) {
                it = m_slots.insert(partId, int(m_sums.size()));
                m_sums.resize(m_sums.size() + 2 * groupCount);
            }
            m_sums[*it + 2 * g] += rows.number(r, quantity);
            m_sums[*it + 2 * g + 1] += rows.number(r, value);
        }
    }
    void find(const QString &partId)
    {
        const auto it = m_slots.constFind(partId);
        m_slot = it == m_slots.cend() ? -1 : *it;
    }
    double quantity(int g) const { return m_slot < 0 ? 0 : m_sums[m_slot + 2 * g]; }
    double value(int g) const { return m_slot < 0 ? 0 : m_sums[m_slot + 2 * g + 1]; }

private:
    QHash<QString, int> m_slots; // the first of the part's sums in m_sums
    std::vector<double> m_sums;
    int m_slot = -1;
};

Currency money(double value)
{
    return Currency::fromDouble(value).value_or(Currency());
}

} // namespace

QList<FieldDef> movementReportFields()
{
    QList<FieldDef> fields{
        {u"spid"_s, FieldType::String, 50}, {u"spmc"_s, FieldType::String, 100}, {u"dw"_s, FieldType::String, 20}};
    QStringList groups{u"qc"_s};
    for (const KindGroup &g : inboundGroups) {
        groups << QString::fromUtf16(g.name);
    }
    groups << u"rkz"_s;
    for (const KindGroup &g : outboundGroups) {
        groups << QString::fromUtf16(g.name);
    }
    groups << u"ckz"_s << u"qm"_s;
    for (const QString &g : groups) {
        fields.append({g + u"sl"_s, FieldType::Float});
        fields.append({g + u"je"_s, FieldType::Currency});
    }
    return fields;
}

QString movementPartsSql(const TStockBD &f)
{
    QString sql = u"SELECT P_ID, P_Name AS p_name, P_Unit, P_Type, P_Brand FROM PartBasic WHERE 0 = 0"_s;
    if (!f.spmc.isEmpty()) {
        sql += u" AND "_s + partTextTest(f.spmc, {});
    }
    if (!f.splx.isEmpty()) {
        sql += u" AND P_Specifications IN (%1)"_s.arg(f.splx.mid(1));
    }
    return sql + u" ORDER BY P_ID"_s;
}

QString movementsAfterSql(const TStockBD &f)
{
    const QString in = bills::inflowKindsSql();
    const QString sales = bills::kindsSql(salesKinds);
    const QString out = bills::kindsSql(otherOutKinds);
    // Every row after the range counts, also one dated later than today: the current stock holds it.
    // They are grouped by the part number in lower case and kept as plain text, as the current
    // stock is: PostgreSQL then sorts plain text instead of lowering both sides of each comparison.
    return u"SELECT MIN(CAST(P_ID AS TEXT)) AS p_id, SUM(CASE WHEN zt IN (%1) THEN ABS(sl) ELSE 0.0 END) AS rsl, "
           "SUM(CASE WHEN zt IN (%2) THEN sl WHEN zt IN (%3) THEN ABS(sl) ELSE 0.0 END) AS csl, "
           "SUM(CASE WHEN zt IN (%1) THEN ABS(sl * cb) ELSE 0.0 END) AS rcb, "
           "SUM(CASE WHEN zt IN (%2) THEN sl * cb WHEN zt IN (%3) THEN ABS(sl * cb) ELSE 0.0 END) AS ccb "
           "FROM StockChange WHERE %4 AND wx_zt = 0"_s.arg(in, sales, out, afterDay(f.rq2)) +
           commonTests(f) + u" GROUP BY lower(CAST(P_ID AS TEXT))"_s;
}

// The range's rows are summed by part and column group, a quantity and an amount a group, and the
// report's columns are taken from those rows in the merge: the twenty-four sums of CASEs a row that
// a column each took made most of the query's time on both backends. The rows after the range keep
// a query of their own.
QString movementRangeSql(const TStockBD &f)
{
    QString group = u"CASE"_s;
    QStringList kinds, absolute;
    for (int g = 0; g < groupCount; ++g) {
        const QString these = bills::kindsSql(groupAt(g).kinds);
        group += u" WHEN zt IN (%1) THEN %2"_s.arg(these).arg(g);
        kinds << these;
        if (groupAt(g).absolute) {
            absolute << these;
        }
    }
    group += u" END"_s;
    const QString quantity = u"CASE WHEN zt IN (%1) THEN ABS(sl) ELSE sl END"_s.arg(absolute.join(u", "_s));
    return u"SELECT P_ID AS p_id, %1 AS g, SUM(%2) AS sl, SUM(%2 * cb) AS je FROM StockChange WHERE "_s.arg(group,
                                                                                                            quantity) +
           inRange(f) + u" AND wx_zt = 0 AND zt IN ("_s + kinds.join(u", "_s) + u')' + commonTests(f) +
           u" GROUP BY P_ID, "_s + group;
}

// Summed by part as stockByPartSql does, with the part number kept and tested as plain text: the
// merge looks the parts up by their text, and PostgreSQL lowers a case-insensitive value for each
// comparison that the smallest of a group and the test for an empty number make.
QString currentStockSql(const TStockBD &f)
{
    return u"SELECT MIN(CAST(s.P_ID AS TEXT)) AS p_id, SUM(Part_SL) AS kcsl, SUM(Part_SL * Part_CB) AS kcje FROM Stock "
           u"s "
           "WHERE CAST(s.P_ID AS TEXT) <> '' AND (Part_CB <> 0 OR Part_SL <> 0)"_s +
           commonTests(f) + u" GROUP BY lower(CAST(s.P_ID AS TEXT))"_s;
}

QString requisitionsSql(const TStockBD &f, bool after)
{
    QString sql = u"SELECT P_ID AS p_id, SUM(cb * sl) AS zje, SUM(sl) AS sl FROM lld WHERE "_s;
    sql += after ? afterDay(f.rq2) : inRange(f);
    sql += u" AND Jszt = 0"_s;
    if (!f.ckmc.isEmpty()) {
        sql += u" AND W_Name = "_s + sql::quoted(f.ckmc);
    }
    return sql + u" GROUP BY P_ID"_s;
}

DataPacket mergeMovements(const MovementSources &s)
{
    DataPacket report(movementReportFields());
    const DataPacket &parts = s.parts;
    report.reserveRows(parts.rowCount());
    Lookup after(s.after), stock(s.stock), taken(s.requisitions), takenAfter(s.requisitionsAfter);
    GroupSums range(s.range);
    QList<int> quantityFields, valueFields; // of each column group in the report
    for (int g = 0; g < groupCount; ++g) {
        const QString name = QString::fromUtf16(groupAt(g).name);
        quantityFields << report.fieldIndex(name + u"sl"_s);
        valueFields << report.fieldIndex(name + u"je"_s);
    }
    const int inbound = int(std::size(inboundGroups));
    const int salesGroup = inbound; // outboundGroups[0]: the sales, where unsettled requisitions count
    const int rsl = after.column(u"rsl"), csl = after.column(u"csl"), rcb = after.column(u"rcb"),
              ccb = after.column(u"ccb"), kcsl = stock.column(u"kcsl"), kcje = stock.column(u"kcje"),
              takenSl = taken.column(u"sl"), takenJe = taken.column(u"zje"), laterSl = takenAfter.column(u"sl"),
              laterJe = takenAfter.column(u"zje");
    const int id = parts.fieldIndex(u"P_ID"), partName = parts.fieldIndex(u"p_name"),
              unit = parts.fieldIndex(u"P_Unit");
    const int qcsl = report.fieldIndex(u"qcsl"), qcje = report.fieldIndex(u"qcje"), rkzsl = report.fieldIndex(u"rkzsl"),
              rkzje = report.fieldIndex(u"rkzje"), ckzsl = report.fieldIndex(u"ckzsl"),
              ckzje = report.fieldIndex(u"ckzje"), qmsl = report.fieldIndex(u"qmsl"), qmje = report.fieldIndex(u"qmje");
    for (int p = 0; p < parts.rowCount(); ++p) {
        const QString partId = parts.text(p, id);
        const int r = report.appendRow();
        report.setText(r, 0, partId);
        report.setText(r, 1, parts.text(p, partName));
        report.setText(r, 2, parts.text(p, unit));

        // Rolled back from now to the end of the last day; a part without stock rows now may
        // still have moved after the range.
        stock.find(partId);
        after.find(partId);
        takenAfter.find(partId);
        const double closing = stock.value(kcsl) - after.value(rsl) + after.value(csl) + takenAfter.value(laterSl);
        const double closingValue = stock.value(kcje) - after.value(rcb) + after.value(ccb) + takenAfter.value(laterJe);

        double inTotal = 0, inValue = 0, outTotal = 0, outValue = 0;
        range.find(partId);
        taken.find(partId);
        for (int g = 0; g < groupCount; ++g) {
            double quantity = range.quantity(g), value = range.value(g);
            if (g == salesGroup) { // unsettled requisitions: parts gone out on repair jobs
                quantity += taken.value(takenSl);
                value += taken.value(takenJe);
            }
            report.setNumber(r, quantityFields[g], quantity);
            report.setCurrency(r, valueFields[g], money(value));
            (g < inbound ? inTotal : outTotal) += quantity;
            (g < inbound ? inValue : outValue) += value;
        }

        report.setNumber(r, rkzsl, inTotal);
        report.setCurrency(r, rkzje, money(inValue));
        report.setNumber(r, ckzsl, outTotal);
        report.setCurrency(r, ckzje, money(outValue));
        report.setNumber(r, qmsl, closing);
        report.setCurrency(r, qmje, money(closingValue));
        report.setNumber(r, qcsl, closing + outTotal - inTotal);
        report.setCurrency(r, qcje, money(closingValue + outValue - inValue));
    }
    return report;
}

} // namespace inventory
