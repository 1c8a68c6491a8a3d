// What the repayment reads and sends, without widgets: the member's open rows, the ticked total,
// and the two packets of Update_Member_HK.
#pragma once

#include "member_money/charge_amounts.h"

#include <QList>
#include <QString>
#include <data_packet.h>

namespace member_money {

struct ArrearsRecord
{
    bool ticked = false;
    QString time;
    QString remark;
    Currency due;
    Currency paid;
    Currency discount;
    Currency owed;
    qint64 id = 0;
    QString billId;
};

// The member's rows that still owe something, oldest first.
QString arrearsQuery(const QString &card);
Currency tickedTotal(const QList<ArrearsRecord> &records);
DataPacket arrearsPacket(const QList<ArrearsRecord> &records);
DataPacket repaymentHeader(const QString &card, const SplitCharge &charge, const QString &operatorName,
                           const QString &branchId, const QString &branchName);

} // namespace member_money
