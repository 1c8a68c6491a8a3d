// A bill as the posting core sees it: the standard header and the lines of the bill packets, read
// from the packets once (readBill) into domain names. Later code never looks at a packet.
#pragma once

#include <QDateTime>
#include <QList>
#include <bill_kind.h>
#include <currency.h>
#include <data_packet.h>

namespace posting {

struct BillLine
{
    QString partId;      // P_ID; bills::temporaryPartId for a part outside the catalogue
    QString partName;    // P_Name
    QString unit;        // T_P_Unit
    QString barcode;     // T_P_Tm
    Currency unitPrice;  // dj
    double quantity = 0; // sl, as typed (a return's too is positive)
    Currency sentTotal;  // zje as sent; the server works the total out itself
    bool hasSentTotal = false;
    QString remark;          // bz
    double discountRate = 1; // dzl
    QString usefulLife;      // Useful_Life
    QString warehouse;       // W_Name of a sales-side line, else the header's ckmc
    Currency typedCost;      // Cb / cb: the cost typed for a temporary part
    QString category;        // Cx, kept by temporary bills and orders
    bool takenBack = false;  // a line an exchange takes back from the customer

    bool isTemporaryPart() const { return partId == bills::temporaryPartId; }
};

struct BillHeader
{
    QString counterpartyId;     // ghs_id: customer, member card or supplier
    QString counterpartyName;   // Ghs_Name
    QDateTime date;             // rq
    QString warehouse;          // ckmc
    QString receivingWarehouse; // ckmc1 of a transfer
    QString returnWarehouse;    // ckmc_t of an exchange: where its taken-back lines go
    QString handler;            // ygmc
    QString paymentMethod;      // fkfs: the cash or bank account
    QString remark;             // bz
    QString operatorName;       // U_name
    QString branchId;           // Chain_ID
    QString replacedId;         // old_id: the temporary bill or order this bill replaces
    Currency due;               // yfje
    Currency paid;              // sfje
    Currency discount;          // yhje
    Currency prepaymentUsed;    // yfk: taken from the counterparty's prepayment
    QString orderId;            // DD_ID
    QString invoiceNo;          // InvoiceNO
    bills::Counterparty counterparty = bills::Counterparty::Customer; // KhHyZt
    QString returnedBillId;                                           // TH_ID: the bill a return is made against
    Currency cardRefund;                                              // FK_czk
    QString courier;                                                  // Kdmc
    Currency courierFee;                                              // Kdje
    QString waybill;                                                  // Kddh
    // What a repair bill charges beyond its part lines: labour, other charges, fee and tax.
    Currency charges;
};

struct Bill
{
    BillHeader header;
    QList<BillLine> lines;
};

// Reads the lines packet and the one-row header packet of a settled bill. Throws BadParameters
// for a header packet without exactly one row and for any field the packet reader refuses.
Bill readBill(const DataPacket &lines, const DataPacket &header);
// The header alone, for bills whose lines are not bill lines (stocktaking).
BillHeader readBillHeader(const DataPacket &header);
// The lines alone; a line without its own warehouse takes `headerWarehouse`.
QList<BillLine> readLines(const DataPacket &lines, const QString &headerWarehouse);

} // namespace posting
