#include "inventory/stock_movement.h"

#include "inventory/stock_overview.h"

#include <QHash>
#include <bill_kind.h>
#include <currency.h>
#include <sql_literal.h>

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

// The sums of the column groups, a quantity and an amount each. They start from 0.0: the server
// types a column of SQLite's results by its first row, and an integer 0 there (a part without rows
// of the group's kinds) would round the amounts of the parts after it.
QStringList sumColumns(const KindGroup *begin, const KindGroup *end)
{
    QStringList columns;
    for (const KindGroup *g = begin; g != end; ++g) {
        const QString name = QString::fromUtf16(g->name);
        const QString quantity = g->absolute ? u"ABS(sl)"_s : u"sl"_s;
        const QString kinds = bills::kindsSql(g->kinds);
        columns << u"SUM(CASE WHEN zt IN (%1) THEN %2 ELSE 0.0 END) AS %3sl"_s.arg(kinds, quantity, name)
                << u"SUM(CASE WHEN zt IN (%1) THEN %2 * cb ELSE 0.0 END) AS %3je"_s.arg(kinds, quantity, name);
    }
    return columns;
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

// Where a column group's two fields are, in a source and in the report.
struct GroupColumns
{
    int sourceQuantity, sourceValue, quantity, value;
};
template <std::size_t N>
QList<GroupColumns> columnsOf(const KindGroup (&groups)[N], const Lookup &source, const DataPacket &report)
{
    QList<GroupColumns> columns;
    for (const KindGroup &g : groups) {
        const QString name = QString::fromUtf16(g.name);
        columns.append({source.column(name + u"sl"_s), source.column(name + u"je"_s), report.fieldIndex(name + u"sl"_s),
                        report.fieldIndex(name + u"je"_s)});
    }
    return columns;
}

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
    return u"SELECT P_ID AS p_id, SUM(CASE WHEN zt IN (%1) THEN ABS(sl) ELSE 0.0 END) AS rsl, "
           "SUM(CASE WHEN zt IN (%2) THEN sl WHEN zt IN (%3) THEN ABS(sl) ELSE 0.0 END) AS csl, "
           "SUM(CASE WHEN zt IN (%1) THEN ABS(sl * cb) ELSE 0.0 END) AS rcb, "
           "SUM(CASE WHEN zt IN (%2) THEN sl * cb WHEN zt IN (%3) THEN ABS(sl * cb) ELSE 0.0 END) AS ccb "
           "FROM StockChange WHERE %4 AND wx_zt = 0"_s.arg(in, sales, out, afterDay(f.rq2)) +
           commonTests(f) + u" GROUP BY P_ID"_s;
}

// The inbound and the outbound groups come from one pass over the range's rows; the rows after the
// range keep a query of their own, whose four sums PostgreSQL groups in memory where the range's
// twenty-four would have it sort half the ledger.
QString movementRangeSql(const TStockBD &f)
{
    const QStringList columns = sumColumns(std::begin(inboundGroups), std::end(inboundGroups)) +
                                sumColumns(std::begin(outboundGroups), std::end(outboundGroups));
    return u"SELECT P_ID AS p_id, "_s + columns.join(u", "_s) + u" FROM StockChange WHERE "_s + inRange(f) +
           u" AND wx_zt = 0"_s + commonTests(f) + u" GROUP BY P_ID"_s;
}

QString currentStockSql(const TStockBD &f)
{
    return stockByPartSql(u"p_id"_s, u"SUM(Part_SL) AS kcsl, SUM(Part_SL * Part_CB) AS kcje"_s,
                          u"WHERE P_ID <> '' AND (Part_CB <> 0 OR Part_SL <> 0)"_s + commonTests(f));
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
    Lookup after(s.after), stock(s.stock), in(s.range), out(s.range), taken(s.requisitions),
        takenAfter(s.requisitionsAfter);
    const QList<GroupColumns> inColumns = columnsOf(inboundGroups, in, report);
    const QList<GroupColumns> outColumns = columnsOf(outboundGroups, out, report);
    const int salesGroup = 0; // outboundGroups[0]: the sales, where unsettled requisitions count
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

        double inTotal = 0, inValue = 0;
        in.find(partId);
        for (const GroupColumns &c : inColumns) {
            const double quantity = in.value(c.sourceQuantity), value = in.value(c.sourceValue);
            report.setNumber(r, c.quantity, quantity);
            report.setCurrency(r, c.value, money(value));
            inTotal += quantity;
            inValue += value;
        }

        double outTotal = 0, outValue = 0;
        out.find(partId);
        taken.find(partId);
        for (int g = 0; g < outColumns.size(); ++g) {
            const GroupColumns &c = outColumns[g];
            double quantity = out.value(c.sourceQuantity), value = out.value(c.sourceValue);
            if (g == salesGroup) { // unsettled requisitions: parts gone out on repair jobs
                quantity += taken.value(takenSl);
                value += taken.value(takenJe);
            }
            report.setNumber(r, c.quantity, quantity);
            report.setCurrency(r, c.value, money(value));
            outTotal += quantity;
            outValue += value;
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
