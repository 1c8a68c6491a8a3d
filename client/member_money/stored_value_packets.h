// What the top-up and the stored-value refund send and ask, without widgets: the key filter of
// their amount fields, the bonus a top-up earns, the staff rows that may share a commission and the
// two packets of hyxx_hycz.
#pragma once

#include <QList>
#include <QString>
#include <currency.h>
#include <data_packet.h>

namespace member_money {

// Whether the amount field takes `typed` (one character) at the cursor: digits, one ".", a leading
// "-", at most two decimals; selected text is replaced.
bool amountKeyAccepted(const QString &text, int cursor, bool hasSelection, QChar typed);

// The largest bonus of the tiers whose threshold the amount reaches (0 when none does).
QString bonusQuery(Currency received);

// The active staff of a branch, in the order the commission grid shows them.
QString commissionStaffQuery(const QString &branchName);

struct CommissionRow
{
    QString name;
    QString shortName;
    QString id;
    Currency amount;
};

DataPacket commissionPacket(const QList<CommissionRow> &rows);

// One top-up (amounts as typed) or refund (the caller passes them negated).
struct StoredValuePayment
{
    QString card;
    Currency received;
    Currency bonus;
    QString remark;
    QString account;
    Currency cash;
    Currency voucher;
    Currency creditCard;
    Currency weChat;
    Currency alipay;
};

DataPacket storedValuePacket(const StoredValuePayment &p, const QString &operatorName, const QString &branchId,
                             const QString &branchName);

} // namespace member_money
