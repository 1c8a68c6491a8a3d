/*
 * Builds the SQL for a daily or monthly sales report and joins the grouped results into one table.
 * The four grouped reads cut Date_Time down to a text key, rq, and periodRows looks those keys up
 * against the calendar list from periodsOf, so both sides must spell a period the same way. The
 * same key then goes to the line queries, where periodCondition turns it back into a range of
 * days. Nothing here runs a query: the callers execute the texts and hand the packets back in
 * PeriodSources.
 */
#include "reports/period_sales.h"

#include <QHash>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace reports {

namespace {

// The length of the date prefix that identifies a period: "2024-03-15" has 10 characters,
// "2024-03" has 7. It has to agree with the formats written by periodsOf, or no row would find its
// period.
int keyLength(Period p)
{
    return p == Period::Day ? 10 : 7;
}

// The whole days of the span, or of the months it touches, as a range on the column.
QString spanCondition(const QString &column, const PeriodFilter &f)
{
    // A monthly span is widened to whole months, so the sums of the first and last month are
    // complete: 2024-01-15 to 2024-02-10 becomes 2024-01-01 to 2024-02-29. The last day is found
    // by going to the first of the next month and one day back, which copes with months of
    // different length.
    DayRange days = f.days;
    if (f.period == Period::Month) {
        days.from = QDate(days.from.year(), days.from.month(), 1);
        days.to = QDate(days.to.year(), days.to.month(), 1).addMonths(1).addDays(-1);
    }
    return dayCondition(column, days);
}

// The SQL expression for rq. It works on the leading characters of the column, so Date_Time has to
// read as text beginning with yyyy-MM-dd.
QString keyOf(const QString &column, const PeriodFilter &f)
{
    return u"substr(%1, 1, %2)"_s.arg(column).arg(keyLength(f.period));
}

// Brings its own leading AND, or is empty for no operator, so it can only follow another
// condition.
QString operatorCondition(const PeriodFilter &f)
{
    return f.operatorName.isEmpty() ? QString() : u" AND U_Name = %1"_s.arg(sql::quoted(f.operatorName));
}

// rq → row of `p`.
QHash<QString, int> rowsByPeriod(const DataPacket &p)
{
    QHash<QString, int> rows;
    // Without an rq column the loop does not run and the hash stays empty, which periodRows treats
    // as nothing having happened. If a key came twice, the later row would win; the GROUP BY of
    // the reads prevents that.
    const int rq = p.fieldIndex(u"rq");
    for (int r = 0; rq >= 0 && r < p.rowCount(); ++r) {
        rows.insert(p.text(r, rq), r);
    }
    return rows;
}

// The column is qualified with s, so the calling query must give StockChange that alias.
QString periodCondition(const QString &rq)
{
    // A day "yyyy-mm-dd" or a month "yyyy-mm" as a range on Date_Time: from its first moment to the
    // first moment of the next.
    QDate from, next;
    if (rq.size() == 7) {
        from = QDate::fromString(rq + u"-01"_s, u"yyyy-MM-dd"_s);
        next = from.addMonths(1);
    } else {
        from = QDate::fromString(rq, u"yyyy-MM-dd"_s);
        next = from.addDays(1);
    }
    if (!from.isValid()) {
        // A key that is no date yields a condition that is never true, so the query stays valid
        // and returns no lines.
        return u"1 = 0"_s;
    }
    // The range is handed over as whole days including the last one, hence the step back from
    // next: "2024-02" gives 2024-02-01 to 2024-02-29.
    return dayCondition(u"s.Date_Time"_s, {from, next.addDays(-1)});
}

} // namespace

// Lists periods whether or not anything was sold in them. A start after the end gives an empty
// list for days, and for months when the start lies in a later month.
QStringList periodsOf(Period period, const DayRange &days)
{
    QStringList out;
    if (period == Period::Day) {
        for (QDate d = days.from; d <= days.to; d = d.addDays(1)) {
            out << d.toString(u"yyyy-MM-dd"_s);
        }
        return out;
    }
    // Both ends are moved to the first of their month before comparing. From 2024-01-31 to
    // 2024-02-01 this gives "2024-01" and "2024-02", and stepping from day 1 never runs into a
    // shorter month.
    const QDate last(days.to.year(), days.to.month(), 1);
    for (QDate m(days.from.year(), days.from.month(), 1); m <= last; m = m.addMonths(1)) {
        out << m.toString(u"yyyy-MM"_s);
    }
    return out;
}

// For the monthly report any day inside the wanted month will do, since periodsOf and
// spanCondition widen it to the whole month. On 31 March addMonths(-1) lands on the last day of
// February, still the previous month. Any preset other than 0 to 2 gets the span from 2000 on.
DayRange monthlyPreset(int preset, const QDate &today)
{
    switch (preset) {
    case 0:
        return {today, today};
    case 1:
        return {today.addMonths(-1), today.addMonths(-1)};
    case 2:
        return {QDate(today.year(), 1, 1), today};
    default:
        return {QDate(2000, 1, 1), today};
    }
}

QString periodPartSalesSql(const PeriodFilter &f)
{
    const QString key = keyOf(u"Date_Time"_s, f);
    // wx_zt = 0 keeps the part lines; periodServiceSql reads those with 1. The factor dzl enters
    // the amount but not the cost. The three texts are filled in by one arg call, so a percent
    // sign in an operator's name is not taken for a placeholder.
    return u"SELECT %1 AS rq, SUM(dj * sl * dzl) AS xsje, SUM(sl) AS xssl, SUM(cb * sl) AS xscb FROM StockChange "
           "WHERE zt IN (4, 5, 6, 46) AND wx_zt = 0 AND %2%3 GROUP BY %1 ORDER BY rq"_s.arg(
               key, spanCondition(u"Date_Time"_s, f), operatorCondition(f));
}

QString periodMoneySql(const PeriodFilter &f)
{
    // A member consumption at the car-care counter is a sales-side bill whose header is its member
    // account row; it has no prepayment and no points.
    const QString bills =
        u"SELECT Date_Time, u_name, YS_je AS ys, SS_je AS ss, YH_je AS yh, yfk_je AS yfk, FK_Xj AS xj, "
        "FK_czk AS czk, FK_xyk AS xyk, FK_djq AS djq, FK_jf AS jf FROM PJ_CK WHERE Dj_zt IN (1, 2, 4, 5) "
        "UNION ALL SELECT Date_Time, U_Name, YS, SS, YH, 0, xj, czk, xyk, djq, 0 FROM Member_Account "
        "WHERE Consumption_ZT = 2"_s;
    // The union takes its column names from the first SELECT, so the second must keep the same
    // order, and the date and operator conditions outside apply to both halves. The open amount
    // qkje is what remains of ys: 100 due, 60 received, 5 in yh and 10 in yfk leave 25.
    const QString key = keyOf(u"Date_Time"_s, f);
    return u"SELECT %1 AS rq, SUM(ys) AS ysje, SUM(ss) AS ssje, SUM(yh) AS yhje, SUM(yfk) AS yfk, "
           "SUM(ys - ss - yh - yfk) AS qkje, SUM(xj) AS xj, SUM(czk) AS czk, SUM(xyk) AS xyk, SUM(djq) AS djq, "
           "SUM(jf) AS jf FROM (%2) b WHERE %3%4 GROUP BY %1 ORDER BY rq"_s.arg(
               key, bills, spanCondition(u"Date_Time"_s, f), operatorCondition(f));
}

QString periodServiceSql(const PeriodFilter &f, int kind, const QString &as)
{
    const QString key = keyOf(u"Date_Time"_s, f);
    return u"SELECT %1 AS rq, SUM(dj * sl * dzl) AS %2 FROM StockChange WHERE zt = %3 AND wx_zt = 1 AND %4%5 "
           "GROUP BY %1 ORDER BY rq"_s.arg(key, as, QString::number(kind), spanCondition(u"Date_Time"_s, f),
                                           operatorCondition(f));
}

// Driven by the calendar, not by the sources: a source row whose rq lies outside the span is
// dropped, and a period missing from a source keeps its zeros.
DataPacket periodRows(Period period, const DayRange &days, const PeriodSources &sources)
{
    const QStringList money{u"xsje"_s, u"xscb"_s,  u"xslr"_s, u"wxje"_s, u"mrje"_s, u"ysje"_s, u"ssje"_s, u"yhje"_s,
                            u"qkje"_s, u"yfkje"_s, u"xj"_s,   u"czk"_s,  u"xyk"_s,  u"djq"_s,  u"jf"_s};
    // rq and xssl must stay columns 0 and 1, because the rows below fill them by position and
    // treat everything from column 2 on as currency.
    QList<FieldDef> fields{{u"rq"_s, FieldType::String, 20}, {u"xssl"_s, FieldType::Float}};
    for (const QString &m : money) {
        fields << FieldDef{m, FieldType::Currency};
    }
    DataPacket out(fields);
    const QHash<QString, int> parts = rowsByPeriod(sources.parts);
    const QHash<QString, int> bills = rowsByPeriod(sources.money);
    const QHash<QString, int> repair = rowsByPeriod(sources.repair);
    const QHash<QString, int> carCare = rowsByPeriod(sources.carCare);
    // Copies one amount. A missing field or a NULL sum leaves the zero already in place.
    const auto take = [&out](int r, const QString &to, const DataPacket &from, int fromRow, const QString &field) {
        const int c = from.fieldIndex(field);
        if (c >= 0 && !from.isNull(fromRow, c)) {
            out.setCurrency(r, out.fieldIndex(to), from.currency(fromRow, c));
        }
    };
    for (const QString &rq : periodsOf(period, days)) {
        const int r = out.appendRow();
        out.setText(r, 0, rq);
        out.setNumber(r, 1, 0);
        for (int c = 2; c < out.fieldCount(); ++c) {
            out.setCurrency(r, c, {});
        }
        if (auto it = parts.find(rq); it != parts.end()) {
            const DataPacket &p = sources.parts;
            out.setNumber(r, 1, p.number(*it, p.fieldIndex(u"xssl")));
            take(r, u"xsje"_s, p, *it, u"xsje"_s);
            take(r, u"xscb"_s, p, *it, u"xscb"_s);
            // The profit is computed from the output row, so it has to come after xsje and xscb
            // have been copied.
            out.setCurrency(r, out.fieldIndex(u"xslr"),
                            out.currency(r, out.fieldIndex(u"xsje")) - out.currency(r, out.fieldIndex(u"xscb")));
        }
        if (auto it = bills.find(rq); it != bills.end()) {
            for (const QString &m :
                 {u"ysje"_s, u"ssje"_s, u"yhje"_s, u"qkje"_s, u"xj"_s, u"czk"_s, u"xyk"_s, u"djq"_s, u"jf"_s}) {
                take(r, m, sources.money, *it, m);
            }
            // Copied apart from the others because the field is called yfk in the source and yfkje
            // in the result.
            take(r, u"yfkje"_s, sources.money, *it, u"yfk"_s);
        }
        if (auto it = repair.find(rq); it != repair.end()) {
            take(r, u"wxje"_s, sources.repair, *it, u"wxje"_s);
        }
        if (auto it = carCare.find(rq); it != carCare.end()) {
            take(r, u"mrje"_s, sources.carCare, *it, u"mrje"_s);
        }
    }
    return out;
}

QString periodPartLinesSql(const QString &rq)
{
    const QString when = periodCondition(rq);
    // The placeholder stands for the name column, the one thing that differs between the two
    // halves of the union; it is filled before the condition is appended.
    const QString columns = u"s.Auto_ID, s.id, s.Zt, s.Ztsm, s.P_ID, %1 AS P_Name, s.T_P_Unit, s.dj, s.sl, "
                            "s.dj * s.sl * s.dzl AS zje, s.dzl, s.Date_Time, s.U_Name, s.W_Name, s.DW_Name, "
                            "s.Personnel_Name, s.Compare_ZW, s.bz"_s;
    // Catalogue lines take their name from PartBasic, temporary ones from the line itself without
    // a join. The tests on TempSpxx_Kc_SP exclude each other, with NULL counted as catalogue, so
    // no line appears twice. The ORDER BY sorts the whole union and therefore uses the plain
    // column names.
    return u"SELECT "_s + columns.arg(u"p.P_Name"_s) +
           u" FROM StockChange s JOIN PartBasic p ON p.P_ID = s.P_ID WHERE s.zt IN (4, 5, 6, 46) AND s.wx_zt = 0 "
           "AND COALESCE(s.TempSpxx_Kc_SP, 0) <> 1 AND "_s +
           when + u" UNION ALL SELECT "_s + columns.arg(u"s.TempSpxx_Spmc"_s) +
           u" FROM StockChange s WHERE s.zt IN (4, 5, 6, 46) AND s.wx_zt = 0 AND s.TempSpxx_Kc_SP = 1 AND "_s + when +
           u" ORDER BY Date_Time, Auto_ID"_s;
}

QString periodServiceLinesSql(const QString &rq)
{
    // On service lines P_ID holds the id of a RepairBasic entry, hence the join on R_ID. Quantity
    // and amount are shown without their sign.
    return u"SELECT s.P_ID, r.R_Name, s.dj, s.dzl, ABS(s.sl) AS sl, ABS(s.dj * s.sl * s.dzl) AS zje, s.bz, s.id, "
           "s.Date_Time FROM StockChange s JOIN RepairBasic r ON r.R_ID = s.P_ID WHERE s.wx_zt = 1 AND "_s +
           periodCondition(rq) + u" ORDER BY s.Date_Time, s.Auto_ID"_s;
}

} // namespace reports
