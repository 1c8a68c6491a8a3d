// The account set the repair tests start from, and the calls they make: a member card holding 100,
// an open quotation and a vehicle of the bill's plate, 10 of part P1 in stock at 5.00.
#pragma once

#include "posting/bill_packets.h"
#include "repair_packets.h"

class RepairFixture : public PostingFixture
{
protected:
    void SetUp() override;

    static inline const QString plate = QStringLiteral("粤B12345");
    static inline const QString clerk = QStringLiteral("tamrix-clerk0000000000000000000000000000");

    Reply settle(const RepairFields &r, const QString &clientId = defaultClient);
    QString settled(const RepairFields &r);
    Reply keep(const RepairFields &r, const QString &clientId = defaultClient);
    QStringList texts(const QString &sql, const QVariantList &binds = {});
    // Everything a repair save writes beside the books.
    QString repairSnapshot();
    // Logs in the operator "clerk" as `clerk`, holding every right but the repair and settings
    // positions set to '0' in `deniedRepair` and `deniedSettings` (1-based).
    void logInClerk(const QList<int> &deniedRepair, const QList<int> &deniedSettings = {});

    // One service line of 100 less 10 % done by two staff members, one paid a fixed 20, the other
    // 10 % of the line.
    static RepairFields serviceBill();
};
