// Builds the line and header packets of settled bills as the client sends them, for tests of the
// save methods, and a fixture with a small set of master data.
#pragma once

#include "server_fixture.h"

#include <QDateTime>
#include <QList>

inline const QString mainWarehouse = QStringLiteral("总仓库");
inline const QString secondWarehouse = QStringLiteral("二号库");
inline const QString cash = QStringLiteral("现金");

struct LineSpec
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

struct HeaderSpec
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
};

QJsonObject linesPacket(const QList<LineSpec> &lines);
// A packet of any shape: fields as {"name", "type", size} objects (packetField) and rows.
QJsonObject packetField(const QString &name, const QString &type, int size = 0);
QJsonObject packetOf(const QJsonArray &fields, const QJsonArray &rows);
QJsonObject headerPacket(const HeaderSpec &header);
// The due of lines as the client works it out.
double dueOf(const QList<LineSpec> &lines);

class PostingFixture : public ServerFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    static inline const QDateTime today{QDate(2026, 12, 15), QTime(9, 30)};

    Reply save(const QString &method, const QList<LineSpec> &lines, const HeaderSpec &header,
               const QString &clientId = defaultClient);
    // Saves and expects success; returns the bill number.
    QString saved(const QString &method, const QList<LineSpec> &lines, const HeaderSpec &header);

    double stockOf(const QString &part, const QString &warehouse = mainWarehouse);
    Currency costOf(const QString &part, const QString &warehouse = mainWarehouse);
    Currency money(const QString &sql, const QVariantList &binds = {});
    // Counts and sums that any posting changes: compared before and after a refused call.
    QString booksSnapshot();
    // The broken invariants of the demo set, one text each ("(1) stock of ...").
    QStringList booksViolations();
    // Set by a test that breaks the books on purpose; otherwise every test ends with them agreeing.
    bool m_booksBroken = false;
};
