// The layout of an operator's rights strings: the nine desktop groups and the four mobile groups,
// each a Users column with one character per position ("1" grants, anything else denies), and the
// rights dialog's packet for Update_User_qx. No widgets.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <data_packet.h>
#include <span>

namespace settings {

struct RightsGroup
{
    const char16_t *column;  // "U_Setup"
    const char16_t *caption; // "一、系统设置"
    std::span<const char16_t *const> positions;
};

std::span<const RightsGroup> desktopGroups();
std::span<const RightsGroup> mobileGroups();

// Position p (0-based) is granted when character p is "1"; positions beyond the string are not.
QList<bool> grantedPositions(const QString &stored, int count);
// One character per position, "1" for granted, so the string has the group's full length.
QString rightsString(const QList<bool> &granted);

struct OperatorRights
{
    QString id;
    QStringList strings;    // the desktop groups, then the mobile groups, in column order
    QString desktopHandler; // Ht_Myyg: empty for none
    QString mobileHandler;  // Mobile_Myyg: stored as chosen, "无" included
};

// The one-row packet of Update_User_qx.
DataPacket rightsPacket(const OperatorRights &rights);

} // namespace settings
