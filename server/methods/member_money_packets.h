// What the member money methods read alike: the rights of the windows that call them, the staff
// commission rows and the payment split of their headers.
#pragma once

#include "method_context.h"
#include "posting/member_payment.h"
#include "posting/packet_row.h"

#include <data_packet.h>

namespace methods {

// The member money windows open from the members screens (right 8/7) or the car-care counter (9/7).
void requireMemberMoneyRight(MethodContext &ctx);

// The rows of a commission packet with an amount other than 0. Refuses a negative amount and a
// staff member who does not exist.
QList<posting::Commission> commissionsOf(db::SqlRunner &tx, const DataPacket &packet);

struct SplitFields
{
    QStringView cash;
    QStringView card;
    QStringView creditCard;
    QStringView voucher;
};

posting::PaymentSplit splitOf(const posting::PacketRow &row, const SplitFields &fields);

} // namespace methods
