// The four packets of a quick repair order as the client sends them, for the tests of Save_Wxd
// and Save_Temp_Wx.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

struct ServiceFields
{
    qint64 key = 0;
    QString item = QStringLiteral("R1");
    double price = 0;
    double quantity = 1;
    double rate = 1;
    QString staff;
    std::optional<double> total; // by default dj × sl × dzl
};

struct TransferFields
{
    QString supplier = QStringLiteral("G1");
    double cost = 0;
    double quantity = 0;
    bool onAccount = true;
    QString account;
};

struct PartFields
{
    QString part;
    double price = 0;
    double quantity = 0;
    double rate = 1;
    QString warehouse = QStringLiteral("总仓库");
    double cost = 0;
    int stockFlag = 0;
    std::optional<TransferFields> transfer;
    std::optional<double> total; // by default dj × sl × dzl
    qint64 requisitionLine = 0;  // Lld_Auto_ID of a settlement's line
};

struct CommissionFields
{
    qint64 key = 0;
    QString staffId;
    QString staffName;
    double amount = 0;
    QString kind = QStringLiteral("按固定金额");
    double rate = 0;
};

struct RepairFields
{
    QString party = QStringLiteral("K1");
    QString partyName = QStringLiteral("车主"); // Provide_Name
    int partyKind = 0;                          // KhHyZt
    QString plate = QStringLiteral("粤B12345");
    QList<ServiceFields> services;
    QList<PartFields> parts;
    QList<CommissionFields> commissions;
    double other = 0;
    double fee = 0;
    double tax = 0;
    double feeRate = 0;
    double taxRate = 0;
    double paid = 0;
    double discount = 0;
    double deduction = 0;      // yfk
    std::optional<double> due; // by default parts + labour + other + fee + tax
    QString account = QStringLiteral("现金");
    QString quotation;
    QString temporary; // Temp_ID
    QString insurer;
    QString operatorName = QStringLiteral("admin");
    QString date = QStringLiteral("2026-12-15 09:30:00"); // Date_Time
    QString dispatches;                                   // Pgd_IDs of a settlement
    QString requisitions;                                 // Lld_IDs of a settlement

    double partsTotal() const;
    double labourTotal() const;
    double dueTotal() const;
};

QJsonObject repairHeaderPacket(const RepairFields &r);
QJsonObject servicePacket(const RepairFields &r);
QJsonObject partPacket(const RepairFields &r);
QJsonObject commissionPacket(const RepairFields &r);

// The three packets of a quotation (Update_Quotations).
struct QuotationFields
{
    QString party = QStringLiteral("K1");
    int partyKind = 0;
    QString plate = QStringLiteral("粤B12345");
    QList<ServiceFields> services;
    QList<PartFields> parts;
    QString replaced;                    // Quotations_ID
    std::optional<double> partsEstimate; // by default the sum of the part lines
    QString fault = QStringLiteral("异响");
};

QJsonObject quotationHeaderPacket(const QuotationFields &q);
QJsonObject quotationItemsPacket(const QuotationFields &q);
QJsonObject quotationPartPacket(const QuotationFields &q);

// The header of a dispatch (Save_Pgd) of r's party, plate, quotation and service lines; `dispatch`
// names the open dispatch it replaces (Pgd_ID).
QJsonObject dispatchHeaderPacket(const RepairFields &r, const QString &dispatch = {});

// The header of a requisition (Save_Lld) of r's party, plate, quotation and part lines; its lines
// travel in partPacket(r).
QJsonObject requisitionHeaderPacket(const RepairFields &r);
