// The checkout other subsystems open (the member counter), as a typed entry point: installed by
// member_consumption::registerScreens.
#pragma once

#include "member_consumption/consumption_packets.h"
#include "shell/entry_point.h"

#include <QString>
#include <currency.h>
#include <data_packet.h>
#include <optional>

namespace member_consumption {

// What the counter hands over. For a walk-in ("散客消费") only `walkIn` and `plate` count.
struct CheckoutRequest
{
    bool walkIn = false;
    QString card;
    QString name;
    QString type;
    QString balanceText; // the card balance as the counter shows it
    QString phone;
    QString plate;
    Currency balance;  // knje, read from the server
    Currency consumed; // ljxf, the accumulated consumption before this bill
    int points = 0;    // hyjf
    // The member's usable package lines in the layout of packageUseFields(); a parked bill's uses
    // come ticked with their counts (and W_Name for a product).
    DataPacket packages;
    // A parked bill's lines in the layouts of serviceLineFields() and productLineFields(); their ids
    // are given anew by the checkout.
    DataPacket parkedServices;
    DataPacket parkedProducts;
};

// What the counter reads after a settlement or a temporary save.
struct CheckoutResult
{
    bool parked = false; // "临时保存"
    QString billNumber;  // the new bill's number; empty when parked
    Currency czk;        // taken from the card
    Currency ys;
    Currency yh;
};

// "会员消费": the checkout for the request; nullopt when it was left without a settlement or a
// temporary save.
inline core::EntryPoint<std::optional<CheckoutResult>(const CheckoutRequest &)> openCheckout{u"会员消费"};

} // namespace member_consumption
