// What the member documents read besides their print record: the card's current points and
// balance, the lines of a consumption bill, the vehicle of a consumption and the package lines of
// the caller's dataset. Internal to the member documents.
#pragma once

#include "currency.h"

#include <QString>
#include <client_dataset.h>
#include <optional>
#include <vector>

namespace U_Print::member {

struct CardValues
{
    int points = 0; // M_Integral
    Currency money; // M_Money
};
// The stored values of card hykh; zeros when there is no such card, nullopt when the read failed
// (the call convention has told the operator).
std::optional<CardValues> cardValues(const QString &hykh);

// The three line sets of consumption bill billId, in entry order.
QString servicesSql(const QString &billId);
QString productsSql(const QString &billId);
QString packagesSql(const QString &billId);

struct ConsumptionLines
{
    ClientDataSet services; // T_ID, S_Name, dj, sl, zje, tcbz, yj
    ClientDataSet products; // T_ID, P_Name, dj, sl, zje, tcbz, yj
    ClientDataSet packages; // T_ID, S_Name, dj, XFCS, SYCS, zje, tcbz, yj
};
// False when one of the reads failed.
bool loadConsumptionLines(const QString &billId, ConsumptionLines &lines);

// The vehicle of a consumption: CarType, EngineNO, ShelfNO, ProduceDate, Mileage, InsuranceDate,
// CensorDate in that order; all empty when no row matches. nullopt when the read failed.
std::optional<QStringList> vehicleTexts(const QString &plate, const QString &card);
QStringList vehicleVariableNames();

struct PackageLine
{
    QString S_Name;
    qint64 Package_CS = 0;
    double Package_DJ = 0;
    double ZJE = 0;
    qint64 Package_TFCS = 0;
};
// The visible rows of the caller's package dataset; refundedOnly keeps the rows whose
// Package_TFCS is not 0.
std::vector<PackageLine> packageLines(const ClientDataSet &CDS_Tcxx, bool refundedOnly);
// A copy of the visible rows whose Package_TFCS is not 0, for the refund template.
void copyRefundedRows(const ClientDataSet &CDS_Tcxx, ClientDataSet &copy);

// Number texts of the member documents.
QString shortest(Currency amount); // 100, 12.5
QString shortest(double value);    // a Float in the same form
QString yuan(Currency amount);     // "12.5元"
QString yuan2(Currency amount);    // "12.50元"
QString points(qint64 value);      // "12分"

} // namespace U_Print::member
