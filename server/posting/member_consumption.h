// A consumption at the car-care counter: services, products and uses of the member's package
// balances on one bill ("XF…"), paid from the card, in money or left owing, or bought by a
// walk-in customer. Its bill row (Member_Account, Consumption_ZT 2) with its lines
// (Member_Consumption), the products' ledger rows (kind 46), the package balances, the card, the
// member's totals and points, the payment record that moves the account and the staff commissions
// are written together; a void puts every one of them back from the stored rows and hides the
// bill row (Consumption_ZT 0).
//
// (19) The uses of a member's package balances are its consumption lines: per member, item and
//      kind, Σ Member_Package.Package_Used = Σ sl of the Member_Consumption rows of kinds 3
//      (service) and 4 (product) on bills that stand (Member_Account Consumption_ZT 2). A line
//      names its item, not its balance, so a void gives the uses back to the member's balances of
//      that item, the newest first.
#pragma once

#include "db/database.h"
#include "member_payment.h"

#include <QDateTime>
#include <QList>
#include <currency.h>

namespace posting {

// Member_ID of a walk-in customer's bill.
inline const QString walkInCard = QStringLiteral("无");

// Member_Consumption.zt.
enum class ConsumptionLineKind { Service = 1, Product = 2, ServiceUse = 3, ProductUse = 4 };

// A service or product line as the checkout sends it; `id` ties it to its commissions.
struct ConsumptionLine
{
    qint64 id = 0;
    QString item; // RepairBasic.R_ID or PartBasic.P_ID
    QString name;
    double quantity = 0;
    Currency unitPrice;
    Currency total;
    QString staff;     // tcbz
    QString warehouse; // a product's
    QString unit;      // a product's
};

// A ticked line of the member's packages: `count` uses of balance `balanceId`.
struct PackageUse
{
    qint64 balanceId = 0;
    qint64 count = 0;
    QString staff;
    QString warehouse; // a product use's
    // As the window shows the balance; parked lines keep them, a save reads the stored balance.
    QString item;
    QString name;
    bool product = false;
    Currency unitPrice;
};

// A staff member's share of one line of the bill: a fixed amount or a percentage of the line.
struct LineCommission
{
    qint64 lineId = 0; // a service or product line's id, or the balance id of a package use
    ConsumptionLineKind lineKind = ConsumptionLineKind::Service;
    QString staff;
    bool percentage = false;
    double rate = 0; // percent
    Currency amount;
};

// A walk-in customer kept as a prospective member.
struct Prospect
{
    QString name;
    QString phone;
    QString address;
    QString remark;
};

struct Consumption
{
    MemberPayment payment; // card: walkInCard for a walk-in
    QList<ConsumptionLine> services;
    QList<ConsumptionLine> products;
    QList<PackageUse> uses;
    QList<LineCommission> commissions;
    QString plate;
    Prospect prospect;
};

// Posts the bill and returns its number. Refusals (nothing written): no line and no use; a line
// quantity ≤ 0 or a total other than price × quantity; a due other than the lines' total (to the
// decimals shown); a split that is not the amount paid; an unknown card, one that is disabled, a
// card part above the balance; a walk-in paying by card, using packages or owing; a line id or
// balance used twice; an unknown item, part, warehouse or account; stock that would fall below
// zero unless Sys_Setup.Fkc allows it; a use of another member's balance, of more than is left or
// of an expired balance; a commission on no line of the bill or for unknown staff; a bill dated
// inside a closed month.
QString postConsumption(db::SqlRunner &tx, const Consumption &consumption, const QDateTime &now);

// Voids bill `number` of `card`: stock, card, package uses, totals, points (the stored ones),
// the payment record and its account and the commissions go back; the bill row is hidden.
// Refusals: an unknown or already voided bill, one of another card, one dated inside a closed
// month, points already spent, stock that would fall below zero unless Fkc allows it.
void voidConsumption(db::SqlRunner &tx, const QString &card, const QString &number, const QString &operatorName,
                     const QDateTime &now);

// Replaces the member's parked lines with these; nothing else changes.
void parkConsumption(db::SqlRunner &tx, const QString &card, const QString &operatorName,
                     const QList<ConsumptionLine> &services, const QList<ConsumptionLine> &products,
                     const QList<PackageUse> &uses, const QDateTime &now);

} // namespace posting
