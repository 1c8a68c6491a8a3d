// What the counter hands to the consumption checkout and to its package-use line dialogs, and what
// it takes back, as typed entry points: installed by the checkout's own subsystem.
#pragma once

#include "member_counter/consumption_packets.h"
#include "shell/entry_point.h"

#include <currency.h>
#include <data_packet.h>
#include <optional>

namespace member_counter {

// The checkout for a member on show, or for a walk-in ("无", "散客", "无", no balance).
struct CheckoutRequest
{
    bool walkIn = false;
    QString card;           // Label2
    QString name;           // Label4
    QString type;           // Label6
    QString balanceText;    // Label8 as the counter shows it
    QString phone;          // lxdh
    Currency balance;       // knje, read from the server
    Currency consumed;      // ljxf
    qint64 points = 0;      // hyjf
    QString plate;          // CpNO
    bool payByCard = false; // RadioButton2 ticked: the balance is above 0
    // The member's unexpired package lines (packageLineFields), parked uses ticked with their
    // amount and warehouse; the parked service and product lines (serviceLineFields,
    // productLineFields(true)) with ids 1, 2, … that the checkout's own line counter must pass.
    DataPacket packages;
    DataPacket services;
    DataPacket products;
};

// What a settled or parked checkout gives back: the card part, the due and the discount.
struct CheckoutResult
{
    Currency card;     // czk
    Currency due;      // ys
    Currency discount; // yh
};

// "会员消费" / "散客消费": nullopt when the checkout was left without OK.
inline core::EntryPoint<std::optional<CheckoutResult>(const CheckoutRequest &)> openCheckout{u"会员消费"};

// "添加套餐消费": a use of a service package line.
struct ServiceUseRequest
{
    QString item;
    QString name;
    double unitPrice = 0;
    qint64 left = 0;
    qint64 preset = 1; // the line's amount chosen so far, else 1
};
struct ServiceUse
{
    qint64 count = 0;
    QList<StaffShare> staff;
    QString remark;
};
inline core::EntryPoint<std::optional<ServiceUse>(const ServiceUseRequest &)> useServicePackage{u"添加套餐消费"};

// "消费套餐产品": a use of a product package line.
struct ProductUseRequest
{
    QString item;
    QString name;
    double unitPrice = 0;
    qint64 left = 0;
    QString warehouse; // preset when the line has one
};
struct ProductUse
{
    qint64 count = 0;
    QString warehouse;
    QString remark;
};
inline core::EntryPoint<std::optional<ProductUse>(const ProductUseRequest &)> useProductPackage{u"消费套餐产品"};

} // namespace member_counter
