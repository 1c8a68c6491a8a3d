/*
 * Closes stock periods and guards them against later postings. A closing gathers one movement per
 * part and warehouse in a hash: the opening from the previous closing, or from the ledger if there
 * is none, then the period's ledger rows, then the open requisitions. What is left non-empty
 * becomes Stock_Yj rows, and the last day stored there is what the date check compares postings
 * with. Both sides meet on the Sys_Setup row: on PostgreSQL postings share its lock and a closing
 * takes it alone, so the lock must come before the reads that rely on it.
 */
#include "month_end.h"

#include "errors.h"
#include "stored_values.h"

#include <QHash>
#include <QSqlQuery>
#include <bill_kind.h>
#include <case_blind.h>
#include <money_rules.h>

using namespace Qt::Literals::StringLiterals;

namespace posting {

namespace {

// Year first and zero-padded, so that comparing two such strings as text gives the order of the
// dates. The period checks below depend on that.
const QString dayFormat = QStringLiteral("yyyy-MM-dd");

struct ClosingLatest
{
    QString month;
    QString lastDay;
};

// Each row of a closing carries the same month and last day, so one row of the highest month is
// enough. Empty when nothing has been closed yet.
std::optional<ClosingLatest> latestClosing(db::SqlRunner &tx)
{
    QSqlQuery q = tx.exec(u"SELECT Yj_Yf, Yj_Jzrq FROM Stock_Yj ORDER BY Yj_Yf DESC LIMIT 1"_s);
    if (!q.next()) {
        return std::nullopt;
    }
    return ClosingLatest{q.value(0).toString(), q.value(1).toString()};
}

// One part in one warehouse over the period; values are quantity × unit cost.
struct Movement
{
    QString part;
    QString warehouse;
    double openingQuantity = 0;
    Currency openingValue;
    double inQuantity = 0;
    Currency inValue;
    double outQuantity = 0;
    Currency outValue;
    double requisitionedQuantity = 0;
    Currency requisitionedValue;

    // For example, opening 10 worth 50, in 10 worth 70 and out 5 worth 25 close at 15 worth 95.
    double closingQuantity() const { return storedQuantity(openingQuantity + inQuantity - outQuantity); }
    Currency closingValue() const { return openingValue + inValue - outValue; }
    // Quantities are compared in quantityUnits, not as doubles. A part that came in and went out
    // again within the period closes at 0 but is not empty, so it still gets its row.
    bool isEmpty() const
    {
        return money::quantityUnits(openingQuantity) == 0 && money::quantityUnits(inQuantity) == 0 &&
               money::quantityUnits(outQuantity) == 0 && money::quantityUnits(requisitionedQuantity) == 0 &&
               openingValue.isZero();
    }
};

// A value of 125 over a quantity of 10 gives 12.5. A quantity of zero gives a cost of zero instead
// of a division by zero, and so does a result that Currency cannot take.
Currency unitCostOf(Currency value, double quantity)
{
    if (money::quantityUnits(quantity) == 0) {
        return {};
    }
    return Currency::fromDouble(value.toDouble() / quantity).value_or(Currency());
}

// Finds or creates the movement. The reference is good only until the next insertion into the
// hash, which may move the entries, so callers finish with it before they ask for another.
Movement &movementOf(QHash<QString, Movement> &all, const QString &part, const QString &warehouse)
{
    // Spellings that differ only in case share one movement, which keeps the spelling met first.
    // The separator keeps "AB" with "C" apart from "A" with "BC".
    Movement &m = all[case_blind::key(part) + u'\x1f' + case_blind::key(warehouse)];
    if (m.part.isEmpty()) {
        m.part = part;
        m.warehouse = warehouse;
    }
    return m;
}

void checkRequest(db::SqlRunner &tx, const ClosingRequest &r, const std::optional<ClosingLatest> &latest)
{
    if (!r.first.isValid() || !r.last.isValid()) {
        throw Refusal(u"月结日期不正确！"_s);
    }
    if (r.last < r.first) {
        throw Refusal(u"月结截止日期不能早于开始日期！"_s);
    }
    if (r.last > r.now.date()) {
        throw Refusal(u"月结截止日期不能晚于今天！"_s);
    }
    // Only the last day has to lie in the month: a period from 2024-01-26 to 2024-02-25 is closed
    // as 2024-02.
    if (r.month != r.last.toString(u"yyyy-MM"_s)) {
        throw Refusal(u"月结月份[%1]与截止日期[%2]所在的月份不符！"_s.arg(r.month, r.last.toString(dayFormat)));
    }
    if (tx.scalar(u"SELECT COUNT(*) FROM Stock_Yj WHERE Yj_Yf = ?"_s, {r.month}).toInt() > 0) {
        throw Refusal(u"[%1]月已经做过月结，不能重复月结！"_s.arg(r.month));
    }
    if (!latest) {
        return;
    }
    if (r.month < latest->month) {
        throw Refusal(u"[%1]月早于最近的月结[%2]，不能月结！"_s.arg(r.month, latest->month));
    }
    // After a closing up to 2024-01-31 the next one must start on 2024-02-01. The first closing
    // returns above and may start on any day.
    const QDate dayAfter = QDate::fromString(latest->lastDay, dayFormat).addDays(1);
    if (r.first != dayAfter) {
        throw Refusal(u"本次月结必须从上次月结截止日期[%1]的次日[%2]开始，不能有空档或重叠！"_s.arg(
            latest->lastDay, dayAfter.toString(dayFormat)));
    }
}

void readOpening(db::SqlRunner &tx, QHash<QString, Movement> &all, const std::optional<ClosingLatest> &latest)
{
    if (!latest) {
        return;
    }
    QSqlQuery q = tx.exec(u"SELECT P_ID, W_Name, Yj_Qmkc, Yj_Qmje FROM Stock_Yj WHERE Yj_Yf = ?"_s, {latest->month});
    while (q.next()) {
        Movement &m = movementOf(all, q.value(0).toString(), q.value(1).toString());
        m.openingQuantity = q.value(2).toDouble();
        // Yj_Qmje holds a unit cost, as closeMonth writes it, so the value is worked out again: 4
        // at 12.50 opens with 50.
        m.openingValue = money::stockValue(m.openingQuantity, storedMoney(q.value(3)));
    }
}

// The ledger up to the period's last day; what lies before the period opens it when no closing
// came before.
void readLedger(db::SqlRunner &tx, QHash<QString, Movement> &all, const ClosingRequest &r, bool opensFromLedger)
{
    const QString first = r.first.toString(dayFormat);
    const QString last = r.last.toString(dayFormat);
    QSqlQuery q = tx.exec(u"SELECT c.P_ID, c.W_Name, c.zt, c.sl, c.Unit_SL, c.cb, c.Date_Time FROM StockChange c "
                          "JOIN PartBasic p ON p.P_ID = c.P_ID "
                          "WHERE c.wx_zt = 0 AND c.TempSpxx_Kc_SP = 0 AND p.Kc_SP = 0 ORDER BY c.Auto_ID"_s);
    while (q.next()) {
        const QString day = q.value(6).toString().left(10);
        // Rows before the period are already part of the previous closing's end. Counting them
        // again would double the opening, so they are taken only when there is no such closing.
        if (day > last || (day < first && !opensFromLedger)) {
            continue;
        }
        Movement &m = movementOf(all, q.value(0).toString(), q.value(1).toString());
        const bool inflow = bills::bringsStockIn(bills::LedgerKind(q.value(2).toInt()));
        // The sign of the stored quantity is dropped: the ledger kind alone decides the direction.
        // The quantity comes from Unit_SL, while the value is sl times cb.
        const double units = std::abs(q.value(4).toDouble());
        const Currency value = money::stockValue(std::abs(q.value(3).toDouble()), storedMoney(q.value(5)));
        if (day < first) {
            m.openingQuantity = storedQuantity(m.openingQuantity + (inflow ? units : -units));
            m.openingValue += inflow ? value : -value;
        } else if (inflow) {
            m.inQuantity = storedQuantity(m.inQuantity + units);
            m.inValue += value;
        } else {
            m.outQuantity = storedQuantity(m.outQuantity + units);
            m.outValue += value;
        }
    }
}

// Requisitioned in the period and not yet settled: parts out on repair jobs.
void readRequisitions(db::SqlRunner &tx, QHash<QString, Movement> &all, const ClosingRequest &r)
{
    QSqlQuery q = tx.exec(u"SELECT P_ID, w_name, sl, cb, Date_Time FROM lld WHERE Jszt = 0 AND wx_zt = 0"_s);
    const QString first = r.first.toString(dayFormat);
    const QString last = r.last.toString(dayFormat);
    while (q.next()) {
        const QString day = q.value(4).toString().left(10);
        if (day < first || day > last) {
            continue;
        }
        Movement &m = movementOf(all, q.value(0).toString(), q.value(1).toString());
        // Requisitions are kept beside the in and out figures and do not enter the closing
        // quantity or value.
        const double quantity = std::abs(q.value(2).toDouble());
        m.requisitionedQuantity = storedQuantity(m.requisitionedQuantity + quantity);
        m.requisitionedValue += money::stockValue(quantity, storedMoney(q.value(3)));
    }
}

} // namespace

namespace {

// On PostgreSQL the share lock is a statement of its own: the read after it then takes its
// snapshot once the lock is held, so it sees a closing that the lock waited for. It goes to the
// server with that read.
void shareClosingLock(db::SqlRunner &tx)
{
    if (tx.backend() == db::Backend::PostgreSQL) {
        tx.execLater(u"SELECT 1 FROM Sys_Setup FOR SHARE"_s);
    }
}

// Steps onto the first row itself, so the query must be handed over unread. With no closing the
// MAX is NULL and the result is an empty string.
QString closedUntil(QSqlQuery &closing, bool *negativeStockAllowed)
{
    closing.next();
    if (negativeStockAllowed) {
        *negativeStockAllowed = closing.value(1).toInt() != 0;
    }
    return closing.value(0).toString();
}

} // namespace

QString closedUntil(db::SqlRunner &tx, bool *negativeStockAllowed)
{
    if (!negativeStockAllowed) {
        shareClosingLock(tx);
        return tx.scalar(u"SELECT MAX(Yj_Jzrq) FROM Stock_Yj"_s).toString();
    }
    const db::PendingStatement read = closingRead(tx);
    QSqlQuery q = tx.exec(read.sql, read.binds);
    return closedUntil(q, negativeStockAllowed);
}

db::PendingStatement closingRead(db::SqlRunner &tx)
{
    // Only queued here, so the caller must run the returned statement next for the lock to precede
    // the read.
    shareClosingLock(tx);
    return {u"SELECT (SELECT MAX(Yj_Jzrq) FROM Stock_Yj), (SELECT Fkc FROM Sys_Setup LIMIT 1)"_s, {}};
}

void refuseClosedDate(QSqlQuery &closing, const QDateTime &date, bool *negativeStockAllowed)
{
    const QString until = closedUntil(closing, negativeStockAllowed);
    // Inclusive: with a closing up to 2024-03-31, a bill of that day is refused and one of
    // 2024-04-01 passes. The time of day is cut off first, as "2024-03-31 09:00:00" would sort
    // after "2024-03-31".
    if (!until.isEmpty() && storedDateTime(date).left(10) <= until) {
        throw Refusal(u"单据日期在已经月结的期间内（至%1），不能保存！"_s.arg(until));
    }
}

void refuseClosedDate(db::SqlRunner &tx, const QDateTime &date, bool *negativeStockAllowed)
{
    const db::PendingStatement read = closingRead(tx);
    QSqlQuery q = tx.exec(read.sql, read.binds);
    refuseClosedDate(q, date, negativeStockAllowed);
}

void closeMonth(db::SqlRunner &tx, const ClosingRequest &r)
{
    // Waits for the postings that have passed refuseClosedDate and keeps new ones out until this
    // closing commits (closedUntil).
    if (tx.backend() == db::Backend::PostgreSQL) {
        tx.exec(u"SELECT 1 FROM Sys_Setup FOR UPDATE"_s);
    }
    // Read after the lock, so that a closing which committed during the wait is seen and
    // checkRequest can refuse a repeat.
    const std::optional<ClosingLatest> latest = latestClosing(tx);
    checkRequest(tx, r, latest);
    QHash<QString, Movement> all;
    readOpening(tx, all, latest);
    readLedger(tx, all, r, !latest);
    readRequisitions(tx, all, r);
    int written = 0;
    for (const Movement &m : std::as_const(all)) {
        if (m.isEmpty()) {
            continue;
        }
        // The opening and closing amounts are stored as unit costs, but the in, out and
        // requisitioned amounts as total values. readOpening relies on this for the closing pair.
        tx.exec(u"INSERT INTO Stock_Yj (Yj_Yf, Yj_Ksrq, Yj_Jzrq, Yj_Rq, U_Name, W_Name, P_ID, Yj_Qckc, Yj_Qcje, "
                "Yj_Rksl, Yj_Rkje, Yj_Cksl, Yj_Ckje, Yj_Llsl, Yj_Llje, Yj_Qmkc, Yj_Qmje) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {r.month, r.first.toString(dayFormat), r.last.toString(dayFormat), storedDateTime(r.now),
                 r.operatorName, m.warehouse, m.part, m.openingQuantity,
                 bound(unitCostOf(m.openingValue, m.openingQuantity)), m.inQuantity, bound(m.inValue), m.outQuantity,
                 bound(m.outValue), m.requisitionedQuantity, bound(m.requisitionedValue), m.closingQuantity(),
                 bound(unitCostOf(m.closingValue(), m.closingQuantity()))});
        ++written;
    }
    // A closing exists only through its rows. Without one the period would stay open although the
    // call had succeeded.
    if (written == 0) {
        throw Refusal(u"[%1]月没有库存数据，不需要月结！"_s.arg(r.month));
    }
}

// Later closings open with the end of earlier ones, so only the last link of the chain may go. The
// closing before it then becomes the latest again, and the days after it are open to postings.
void deleteLatestClosing(db::SqlRunner &tx, const QString &month)
{
    const std::optional<ClosingLatest> latest = latestClosing(tx);
    if (!latest || latest->month != month) {
        throw Refusal(u"[%1]不是最近的月结日期，不能删除！"_s.arg(month));
    }
    tx.exec(u"DELETE FROM Stock_Yj WHERE Yj_Yf = ?"_s, {month});
}

} // namespace posting
