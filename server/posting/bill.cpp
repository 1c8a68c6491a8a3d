/*
 * Turns the bill packets into BillHeader and BillLine values, reading field by field through
 * PacketRow with a width limit for each text. readBill takes the header first, because its
 * warehouse is the fallback for the lines. Only single fields are checked here; whether amounts
 * agree with each other is judged at posting. BillLine::takenBack and BillHeader::charges are not
 * read from a packet and keep their defaults for the caller to set.
 */
#include "bill.h"

#include "errors.h"
#include "packet_row.h"

using namespace Qt::Literals::StringLiterals;

namespace posting {

namespace {

// Widths of the columns the values are stored in (the widest where packets differ).
constexpr int idWidth = 50;
constexpr int nameWidth = 200;
// Limits the waybill number as well as the bill ids, so a change here moves both.
constexpr int billIdWidth = 20;
constexpr int remarkWidth = 200;
constexpr int lineRemarkWidth = 150;
constexpr int partNameWidth = 100;
// Also the limit for Useful_Life.
constexpr int barcodeWidth = 20;

BillHeader readHeader(const DataPacket &packet)
{
    const PacketRow row = PacketRow::onlyRow(packet, u"单据表头");
    BillHeader h;
    h.counterpartyId = row.text(u"ghs_id", idWidth);
    h.counterpartyName = row.text(u"Ghs_Name", nameWidth);
    h.date = row.dateTime(u"rq", Need::Required);
    h.warehouse = row.text(u"ckmc", idWidth);
    h.receivingWarehouse = row.text(u"ckmc1", idWidth);
    h.returnWarehouse = row.text(u"ckmc_t", idWidth);
    h.handler = row.text(u"ygmc", idWidth);
    h.paymentMethod = row.text(u"fkfs", idWidth);
    h.remark = row.text(u"bz", remarkWidth);
    h.operatorName = row.text(u"U_name", idWidth);
    h.branchId = row.text(u"Chain_ID", idWidth);
    h.replacedId = row.text(u"old_id", billIdWidth);
    h.due = row.money(u"yfje", Need::Required);
    h.paid = row.money(u"sfje", Need::Required);
    h.discount = row.money(u"yhje");
    h.prepaymentUsed = row.money(u"yfk");
    h.orderId = row.text(u"DD_ID", billIdWidth);
    h.invoiceNo = row.text(u"InvoiceNO", idWidth);
    const qint64 kind = row.integer(u"KhHyZt");
    // Compared as a 64-bit number before the cast below, so that no other value becomes a
    // Counterparty.
    if (kind != int(bills::Counterparty::Customer) && kind != int(bills::Counterparty::Member)) {
        throw BadParameters(u"字段 KhHyZt 只能是 0 或 1"_s);
    }
    h.counterparty = bills::Counterparty(kind);
    h.returnedBillId = row.text(u"TH_ID", billIdWidth);
    h.cardRefund = row.money(u"FK_czk");
    h.courier = row.text(u"Kdmc", idWidth);
    h.courierFee = row.money(u"Kdje");
    h.waybill = row.text(u"Kddh", billIdWidth);
    return h;
}

BillLine readLine(const DataPacket &packet, int index, const QString &headerWarehouse)
{
    const PacketRow row(packet, index);
    BillLine line;
    line.partId = row.text(u"P_ID", idWidth, Need::Required);
    line.partName = row.text(u"P_Name", partNameWidth);
    line.unit = row.text(u"T_P_Unit", idWidth);
    line.barcode = row.text(u"T_P_Tm", barcodeWidth);
    line.unitPrice = row.money(u"dj", Need::Required);
    line.quantity = row.quantity(u"sl", Need::Required);
    // Keeps a total that was sent apart from one that was not: checkAmounts compares sentTotal
    // with its own total only when this is set.
    line.hasSentTotal = row.has(u"zje");
    line.sentTotal = row.money(u"zje");
    line.remark = row.text(u"bz", lineRemarkWidth);
    // A line without dzl is sold at full price. The default has to be 1, since checkAmounts
    // refuses a rate of 0.
    line.discountRate = row.has(u"dzl") ? row.number(u"dzl") : 1.0;
    line.usefulLife = row.text(u"Useful_Life", barcodeWidth);
    line.warehouse = row.text(u"W_Name", idWidth);
    // If the header names no warehouse either, the line's stays empty, and checkMasters refuses
    // the bill.
    if (line.warehouse.isEmpty()) {
        line.warehouse = headerWarehouse;
    }
    line.typedCost = row.money(u"cb");
    line.category = row.text(u"Cx", idWidth);
    return line;
}

} // namespace

BillHeader readBillHeader(const DataPacket &header)
{
    return readHeader(header);
}

QList<BillLine> readLines(const DataPacket &lines, const QString &headerWarehouse)
{
    QList<BillLine> read;
    // Lines keep the packet's order, and an empty packet gives an empty list; checkAmounts decides
    // whether a bill may have no lines.
    for (int i = 0; i < lines.rowCount(); ++i) {
        read << readLine(lines, i, headerWarehouse);
    }
    return read;
}

Bill readBill(const DataPacket &lines, const DataPacket &header)
{
    Bill bill;
    bill.header = readHeader(header);
    bill.lines = readLines(lines, bill.header.warehouse);
    return bill;
}

} // namespace posting
