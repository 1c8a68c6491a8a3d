// Material requisitions: parts issued to a vehicle under repair before its cost settlement, one
// lld row per line with the header repeated. The issue takes the stock out at once, at the moving
// average, which each line keeps as its cost (cb); it writes no ledger row, because the settlement
// turns the lines into the repair bill's own ledger rows without moving the stock again. Until then
// the books count an unsettled line (Jszt 0) as issued (invariant 1 of posting.h, books_check.h).
// A transferred part is first received from its supplier as in a quick repair order.
#pragma once

#include "db/database.h"
#include "repair_bill.h"

#include <QDateTime>

namespace posting {

struct RequisitionHeader
{
    QDateTime date;         // Date_Time
    QString counterpartyId; // Provide_id: customer or member card
    QString counterpartyName;
    int counterpartyKind = 0; // KhHyZt
    QString plate;            // CarNO
    QString carType;          // Car_Type
    QString handler;          // Personnel_Name
    QString remark;           // bz
    QString operatorName;
    QString branchId;
    QString quotationId; // Quotations_ID
    Currency partsTotal; // pj_je
    QString engineNo;    // fdjh
    QString vin;         // cjh
};

struct Requisition
{
    RequisitionHeader header;
    QList<RepairPartLine> parts;
};

// Throws BadParameters for a header packet without exactly one row and any field the packet
// reader refuses.
Requisition readRequisition(const DataPacket &header, const DataPacket &lines);

// Returns the new number ("LL"). Refuses, with nothing written: no lines; a quantity, rate or total
// of a line; a total off its lines; the refusals of transferred parts (repair_posting.h); a stock
// shortfall where the account set forbids one; a quotation that does not exist or is settled. The
// quotation rises to job state 2.
QString postRequisition(db::SqlRunner &tx, const Requisition &requisition, const QDateTime &now);

// Deletes the unsettled requisition `id` of `plate`, or only its line `autoId`, and puts the stock
// of the lines back at the cost they were issued at; the requisition's total follows. Refuses a
// requisition that is settled or not there for that plate.
void deleteRequisition(db::SqlRunner &tx, const QString &id, const QString &plate);
void deleteRequisitionLine(db::SqlRunner &tx, const QString &id, const QString &plate, qint64 autoId);

// The settlement of the vehicle takes the unsettled requisition `id` of `plate`: its stock comes back
// at the cost it was issued at, for the settled bill to issue what it bills as its own ledger rows,
// and it is settled (Jszt 1). Refuses as deleteRequisition does.
void settleRequisition(db::SqlRunner &tx, const QString &id, const QString &plate);

// A new price and rate of the unsettled requisition line `autoId`; the requisition's total follows.
// Refuses a price below 0, a rate outside 0 to 1, and a line gone or settled.
void repriceRequisitionLine(db::SqlRunner &tx, qint64 autoId, Currency price, double rate);

} // namespace posting
