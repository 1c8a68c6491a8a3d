// The line and header packets of settled bills as the client sends them, for tests and benchmarks
// of the save methods.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

inline const QString mainWarehouse = QStringLiteral("总仓库");
inline const QString secondWarehouse = QStringLiteral("二号库");
inline const QString cash = QStringLiteral("现金");

struct LineFields
{
    QString part;
    double price = 0;
    double quantity = 0;
    double rate = 1;
    QString warehouse = mainWarehouse;
    double cost = 0; // typed cost of a temporary part
    // The line total the client sends; by default dj × sl × dzl.
    std::optional<double> total;
};

struct HeaderFields
{
    QString party; // ghs_id
    double due = 0;
    double paid = 0;
    double discount = 0;
    double prepayment = 0;
    QString warehouse = mainWarehouse;
    QString account = cash;
    QString replaced;     // old_id
    QString returnedBill; // TH_ID
    QString date = QStringLiteral("2026-12-15 09:30");
    QString operatorName = QStringLiteral("admin");
    QString receivingWarehouse; // ckmc1 of a transfer
    QString orderId;            // DD_ID
    QString remark;             // bz
    bool member = false;        // KhHyZt 1: party is a member card
    double cardRefund = 0;      // FK_czk: paid back onto the member's card
};

// A packet of any shape: fields as {"name", "type", size} objects (packetField; `size` 0 leaves the
// size out) and rows.
QJsonObject packetField(const QString &name, const QString &type, int size = 0);
QJsonObject packetOf(const QJsonArray &fields, const QJsonArray &rows);
QJsonObject linesPacket(const QList<LineFields> &lines);
QJsonObject headerPacket(const HeaderFields &header);
// The due of lines as the client works it out.
double dueOf(const QList<LineFields> &lines);
