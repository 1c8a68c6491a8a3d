// The shared body of the save methods of settled bills: read the packets, check the operator and
// the rights of the calling screen, post the bill in the method's one transaction and commit.
#pragma once

#include "method_context.h"
#include "posting/bill_posting.h"
#include "posting/reversal.h"

#include <data_packet.h>
#include <initializer_list>

namespace methods {

struct Right
{
    int group;
    int position;
};

// Returns the new bill number. Throws BadParameters for bad packets and Refusal for a missing
// right, an operator in the packet other than the session's, and every refusal of postBill.
QString saveSettledBill(MethodContext &ctx, const posting::BillRules &rules, std::initializer_list<Right> rights,
                        const DataPacket &lines, const DataPacket &header);
// The same for a bill already read from its packets.
QString saveSettledBill(MethodContext &ctx, const posting::BillRules &rules, std::initializer_list<Right> rights,
                        posting::Bill bill);

// The request of the one-row reverse-settlement packet: its `id` and `bz`, the session's operator.
posting::ReversalRequest readReversal(MethodContext &ctx, posting::Side side, posting::ReversalMode mode,
                                      const DataPacket &packet);
// Reverses the bill named by the one-row packet `id`, `bz` (the other fields are ignored: the
// stored rows hold the truth), after the rights test, in the method's one transaction.
void reverseSettledBill(MethodContext &ctx, posting::Side side, posting::ReversalMode mode, Right right,
                        const DataPacket &packet);

// The operator of the session; a packet naming another operator is refused.
QString sessionOperator(MethodContext &ctx, const QString &packetOperator);

} // namespace methods
