/*
 * Settles a vehicle's repair job as one posted bill and closes the dispatches and requisitions it
 * takes. Each requisition is checked against the plate, and each requisitioned line also against
 * its bill line, before anything is written. The requisitions then give their stock back, the
 * dispatches are removed, and postRepairBill issues what is billed. Last, the new bill's rows are
 * marked with what they came from, which a reverse settlement later reads. The order matters:
 * quotation numbers are taken from documents that the next steps close or delete.
 */
#include "repair_settlement.h"

#include "batched_statements.h"
#include "errors.h"
#include "repair_posting.h"
#include "repair_requisition.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <case_blind.h>

using namespace Qt::Literals::StringLiterals;

namespace posting {

namespace {

// The requisitions named and those the billed lines came from, after checking each line against its
// bill line.
QStringList requisitionsTaken(db::SqlRunner &tx, const RepairJob &job)
{
    const QString plate = job.bill.header.vehicle.plate;
    QStringList ids;
    for (const QString &id : job.requisitions) {
        // Only unsettled rows match, so a requisition settled in the meantime gives no row. The
        // lock keeps it from being settled elsewhere between this check and settleRequisition.
        QSqlQuery q = tx.exec(u"SELECT Car_NO FROM lld WHERE id = ? AND Jszt = 0"_s + rowLock(tx), {id});
        if (!q.next()) {
            throw Refusal(u"领料单[%1]已经结算或删除，请重新打开该车辆！"_s.arg(id));
        }
        if (q.value(0).toString() != plate) {
            throw Refusal(u"领料单[%1]不是车辆[%2]的领料单！"_s.arg(id, plate));
        }
        ids << id;
    }
    // The requisitioned lines are read and locked together, in the order of their keys; each
    // billed line is then checked in the bill's order.
    QList<QVariantList> asked;
    // Keeps each key to one read; a line billed twice is still caught below through `named`.
    QSet<qint64> toRead;
    for (const std::optional<qint64> &autoId : job.requisitioned) {
        if (autoId && !toRead.contains(*autoId)) {
            toRead.insert(*autoId);
            asked << QVariantList{*autoId};
        }
    }
    // Two settlements that lock some of the same lines take them in the same order, so neither
    // holds a line the other waits for while waiting itself.
    std::sort(asked.begin(), asked.end(),
              [](const QVariantList &a, const QVariantList &b) { return a[0].toLongLong() < b[0].toLongLong(); });
    struct Requisitioned
    {
        QString id, plate, part;
        bool settled = false;
    };
    QHash<qint64, Requisitioned> stored;
    const QList<db::PendingStatement> reads = batchedStatements(
        u"SELECT Auto_ID, id, Car_NO, P_ID, Jszt FROM lld WHERE Auto_ID IN (%1) ORDER BY Auto_ID"_s + rowLock(tx),
        u"?"_s, u", "_s, asked);
    QList<QSqlQuery> rows = reads.isEmpty() ? QList<QSqlQuery>() : tx.execTogether(reads);
    eachRow(std::span(rows.data(), std::size_t(rows.size())), [&](const QSqlQuery &q) {
        stored.insert(q.value(0).toLongLong(), Requisitioned{q.value(1).toString(), q.value(2).toString(),
                                                             q.value(3).toString(), q.value(4).toInt() != 0});
    });
    QSet<qint64> named;
    for (qsizetype i = 0; i < job.bill.parts.size(); ++i) {
        // value(i) gives an empty optional past the end of the list, so `requisitioned` may be
        // shorter than the part list; such parts count as not requisitioned.
        if (!job.requisitioned.value(i)) {
            continue;
        }
        const qint64 autoId = *job.requisitioned[i];
        const QString part = job.bill.parts[i].line.partId;
        if (named.contains(autoId)) {
            throw Refusal(u"领料单配件[%1]重复结算！"_s.arg(part));
        }
        named.insert(autoId);
        const auto line = stored.constFind(autoId);
        if (line == stored.cend()) {
            throw Refusal(u"领料单配件[%1]已经删除，请重新打开该车辆！"_s.arg(part));
        }
        if (line->settled) {
            throw Refusal(u"领料单[%1]已经结算，不能再次结算！"_s.arg(line->id));
        }
        if (line->plate != plate) {
            throw Refusal(u"领料单[%1]不是车辆[%2]的领料单！"_s.arg(line->id, plate));
        }
        if (!case_blind::same(line->part, part)) {
            throw Refusal(u"配件[%1]与领料单中的配件[%2]不符！"_s.arg(part, line->part));
        }
        // A requisition that only a billed line points to is added once. With A named and lines
        // from A, B and B, the result is A, B.
        if (!ids.contains(line->id)) {
            ids << line->id;
        }
    }
    return ids;
}

// Checks each dispatch and removes it at once. A refusal at the second one comes after the first
// is already deleted, so the caller's transaction has to roll back.
void closeDispatches(db::SqlRunner &tx, const RepairJob &job)
{
    const QString plate = job.bill.header.vehicle.plate;
    for (const QString &id : job.dispatches) {
        const std::optional<QString> of = openDispatchPlate(tx, id);
        if (!of) {
            throw Refusal(u"派工单[%1]已经结算或删除，请重新打开该车辆！"_s.arg(id));
        }
        if (*of != plate) {
            throw Refusal(u"派工单[%1]不是车辆[%2]的派工单！"_s.arg(id, plate));
        }
        removeDispatch(tx, id);
    }
}

} // namespace

std::optional<QString> openDispatchPlate(db::SqlRunner &tx, const QString &id)
{
    QSqlQuery q = tx.exec(u"SELECT CarNO FROM pgd WHERE id = ?"_s + rowLock(tx), {id});
    if (!q.next()) {
        return std::nullopt;
    }
    return q.value(0).toString();
}

void removeDispatch(db::SqlRunner &tx, const QString &id)
{
    tx.exec(u"DELETE FROM pgd WHERE id = ?"_s, {id});
    tx.exec(u"DELETE FROM Pgd_Items_Ygtc WHERE djid = ?"_s, {id});
}

QString settleRepairJob(db::SqlRunner &tx, const RepairJob &job, const QDateTime &now)
{
    // Comes before the first query, so a transferred part is refused without any lock taken.
    for (const RepairPartLine &p : job.bill.parts) {
        if (p.transfer) {
            throw Refusal(u"费用结算单不能有调货配件[%1]！"_s.arg(p.line.partId));
        }
    }
    checkRepairLines(job.bill);
    const QString plate = job.bill.header.vehicle.plate;
    // Works on a copy, because the quotation may be filled in below while the job itself is const.
    RepairBill bill = job.bill;
    const QStringList requisitions = requisitionsTaken(tx, job);
    // Without a quotation of its own the bill settles the one its documents were made from.
    for (const QString &id : job.dispatches) {
        // The first document with a quotation wins, dispatches before requisitions. MAX folds the
        // several rows of one document into one value and gives null, read as empty text, when
        // there is none.
        if (bill.header.quotationId.isEmpty()) {
            bill.header.quotationId = tx.scalar(u"SELECT MAX(Quotations_ID) FROM pgd WHERE id = ?"_s, {id}).toString();
        }
    }
    for (const QString &id : requisitions) {
        if (bill.header.quotationId.isEmpty()) {
            bill.header.quotationId = tx.scalar(u"SELECT MAX(Quotations_ID) FROM lld WHERE id = ?"_s, {id}).toString();
        }
        // Has to run before postRepairBill, so that the issued parts are back in stock when the
        // bill takes them. With 3 issued and 4 billed, stock goes up 3 and down 4, a net change of
        // 1.
        settleRequisition(tx, id, plate);
    }
    closeDispatches(tx, job);
    const QString number = postRepairBill(tx, bill, now);
    // A reverse settlement reads here that the job had been dispatched (repair_reversal.h).
    if (!job.dispatches.isEmpty()) {
        tx.exec(u"UPDATE PJ_CK SET DD_ID = ? WHERE id = ?"_s, {job.dispatches.first(), number});
    }
    // The bill's part rows follow its part lines in order.
    QSqlQuery rows =
        tx.exec(u"SELECT Auto_ID FROM StockChange WHERE id = ? AND wx_zt = 0 ORDER BY Auto_ID"_s, {number});
    // The row counter doubles as the part index. This holds because wx_zt = 0 leaves out the
    // service rows and Auto_ID follows the order of insertion; a change in how part rows are
    // written would mark the wrong ones.
    for (qsizetype i = 0; rows.next(); ++i) {
        if (job.requisitioned.value(i)) {
            tx.execLater(u"UPDATE StockChange SET LldYjzt = 1 WHERE Auto_ID = ?"_s, {rows.value(0)});
        }
    }
    return number;
}

} // namespace posting
