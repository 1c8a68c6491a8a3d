// A quick repair order as the posting core sees it: the repair header, its service lines with the
// staff commissions tied to them by the line key, and its part lines, some of them bought in from
// a supplier on the spot (transferred parts). Read from the four repair packets once.
#pragma once

#include "bill.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <currency.h>
#include <data_packet.h>
#include <optional>

namespace posting {

// The vehicle and workshop fields of the header, stored as they come.
struct RepairVehicle
{
    QString plate;          // CarNO
    QString brandAndModel;  // Car_Type
    QString linkman;        // Linkman
    QString phone;          // Tel
    QString category;       // wxlb
    QDateTime begin;        // Begin_Date_Time
    QDateTime end;          // End_Date_Time
    QString fuel;           // yl
    qint64 mileage = 0;     // lcs
    QString senderPhone;    // sxr_Tel
    QString fault;          // gzms
    QString engineNo;       // fdjh
    QString vin;            // cjh
    QDate nextService;      // Next_by
    qint64 nextMileage = 0; // Next_Lc
    QString insurer;        // Bxgs
    QString assessor;       // Bxgs_Dsy
    QString receptionist;   // Wx_Jdy
    QString colour;         // Car_Ys
};

struct RepairHeader
{
    BillHeader bill; // counterparty, date, payment, amounts; replacedId is the temporary bill
    RepairVehicle vehicle;
    QString quotationId;   // Quotations_ID
    QDate repaymentDate;   // HK_Date_Time
    Currency partsTotal;   // pj_je
    Currency labourTotal;  // wx_je
    Currency otherCharges; // Other_je
    Currency fee;          // Glf
    Currency tax;          // Sjje
    double feeRate = 0;    // Glf_Bl, kept by temporary bills
    double taxRate = 0;    // Sjje_Bl
};

struct ServiceLine
{
    qint64 key = 0; // ID
    QString itemId; // P_id
    QString itemName;
    Currency unitPrice;
    double discountRate = 1;
    double quantity = 0;
    Currency sentTotal; // ze
    QString remark;
    Currency expense;    // R_Expense
    Currency fetchMoney; // R_FetchMoney
    QString itemRemark;  // R_BZ
    QString staff;       // Personnel_Name: "name;" per staff member
};

struct StaffCommission
{
    qint64 key = 0; // ID of its service line
    QString staffId;
    QString staffName;
    Currency amount; // tcje
    QString code;    // mcjm
    QString remark;  // bz
    Currency expense;
    Currency fetchMoney;
    QString itemRemark;
    QString kind;    // tczt: "按固定金额" or "按百分比"
    double rate = 0; // tcbl
};

// Bought from `supplierId` as this line is issued: `quantity` at `unitCost`, on account or paid.
struct Transfer
{
    QString supplierId;     // Ghs_id
    QString supplierName;   // Ghs_Name
    Currency unitCost;      // rkje
    double quantity = 0;    // rksl
    bool onAccount = false; // rkqk
    QString account;        // rkfkfs
};

struct RepairPartLine
{
    BillLine line;
    std::optional<Transfer> transfer;
};

struct RepairBill
{
    RepairHeader header;
    QList<ServiceLine> services;
    QList<RepairPartLine> parts;
    QList<StaffCommission> commissions;
};

// Throws BadParameters for a header packet without exactly one row and any field the packet
// reader refuses.
RepairBill readRepairBill(const DataPacket &header, const DataPacket &services, const DataPacket &parts,
                          const DataPacket &commissions);

// The service lines and the commission rows of the repair packets alone, for documents whose header
// is not a repair bill's (the dispatch). Throw BadParameters as readRepairBill does.
QList<ServiceLine> readServiceLines(const DataPacket &services);
QList<StaffCommission> readCommissions(const DataPacket &commissions);
// The part lines of a repair part packet (also the requisition's line packet).
QList<RepairPartLine> readPartLines(const DataPacket &parts);

// Each service line's staff list by line key: the names of its commission rows, each followed by
// ";". A line's list is that of its rows, whatever text the service packet carries.
QHash<qint64, QString> staffListsOf(const QList<StaffCommission> &commissions);

// The refusals every save of a repair bill shares: no lines at all; a service line's quantity,
// rate or total; a line key used twice; a commission without its line; a negative commission
// amount, or a commission rate outside 0 to 100 percent.
void checkRepairLines(const RepairBill &bill);

} // namespace posting
