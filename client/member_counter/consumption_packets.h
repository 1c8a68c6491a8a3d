// The packets the counter builds for a consumption bill: the layouts of the service, product,
// package and commission datasets and of the header, the header of a package use (a bill at 0 that
// carries only the uses), and the member's package list built from the balance query.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <client_dataset.h>
#include <data_packet.h>

namespace member_counter {

// CDS_Services_Xf; CDS_Product_Xf with its warehouse and unit (`withWarehouse`) as the checkout
// keeps it, or stopping after p_Jf as the counter's own save sends it.
QList<FieldDef> serviceLineFields();
QList<FieldDef> productLineFields(bool withWarehouse);
// CDS_Tcxx_Xf, the member's package lines and the package packet.
QList<FieldDef> packageLineFields();
// CDS_Ygtc.
QList<FieldDef> commissionFields();

// Rebuilds `lines` from a Select_Package_Hy result: one unchosen line per balance, nothing used.
void fillPackageLines(ClientDataSet &balances, ClientDataSet &lines);

// The header of a package use at the counter.
struct PackageUseBill
{
    QString card;
    QString memberName;
    QString plate;
    QString remark; // NR
    QString operatorName;
    QString operatorId;
    QString branchId;
    QString branchName;
    QDateTime at;
};
DataPacket packageUseHeader(const PackageUseBill &bill);

// A staff member's share of a service use, as the service-use dialog gives it.
struct StaffShare
{
    QString staff;
    int kind = 2; // 2 fixed amount, 3 percentage
    double rate = 0;
    double amount = 0;
    QString remark;
};
// The staff names each followed by ";".
QString staffNames(const QList<StaffShare> &shares);
// One commission row per share of a use of balance `balanceId` of item `item`.
void addUseCommissions(ClientDataSet &commissions, qint64 balanceId, const QString &item,
                       const QList<StaffShare> &shares);

// The refusal of a use of the current line on `today`: an expired line; empty when it may be used.
QString expiryRefusal(const QString &shownEnd, const QDate &today);

} // namespace member_counter
