// The vehicles of a customer or a member (C_CarBasic), saved with their owner's editor: the packet's
// rows replace the owner's rows, and what the workshop stored on a plate that stays is kept.
#pragma once

#include "db/transaction.h"

#include <data_packet.h>

namespace methods {

// Which column of C_CarBasic names the owner, which names the other kind of owner (kept with a
// plate that stays), and how the refusal names a plate's other owner.
struct VehicleOwner
{
    QString column;
    QString otherColumn;
    QString takenPlate; // "车牌号码“%1”已经登记在…“%2”名下"
};

inline const VehicleOwner customerVehicles{QStringLiteral("C_ID"), QStringLiteral("M_ID"),
                                           QStringLiteral("车牌号码“%1”已经登记在客户“%2”名下")};
inline const VehicleOwner memberVehicles{QStringLiteral("M_ID"), QStringLiteral("C_ID"),
                                         QStringLiteral("车牌号码“%1”已经登记在会员“%2”名下")};

struct Vehicle
{
    QString plate;
    QVariantList values; // in the order of the vehicle columns
};

// The rows of the vehicle packet that name a plate; a plate twice, or a plate another owner of the
// same kind lists, refuses the save.
QList<Vehicle> vehiclesOf(db::Transaction &tx, const DataPacket &packet, const VehicleOwner &owner,
                          const QString &ownerId);

// The owner's vehicles become `vehicles`; returns their plates in order.
QStringList replaceVehicles(db::Transaction &tx, const VehicleOwner &owner, const QString &ownerId,
                            const QList<Vehicle> &vehicles);

} // namespace methods
