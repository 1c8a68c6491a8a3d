/*
 * Builds JSON packets as objects with two keys: `fields` describes the columns and `rows` holds
 * the values without names, so a value belongs to a field by position alone. linesPacket and
 * headerPacket each pair a fixed field list with values from LineFields or HeaderFields. Nothing
 * ties a header to its lines: the due is whatever the test sets, and dueOf can work it out from
 * the same lines.
 */
#include "sale_packets.h"

#include <QJsonArray>
#include <money_rules.h>

using namespace Qt::Literals::StringLiterals;

// A `size` of zero or below leaves the key out altogether instead of sending 0, which is how the
// float, integer, currency and boolean fields below are described.
QJsonObject packetField(const QString &name, const QString &type, int size)
{
    QJsonObject f{{u"name"_s, name}, {u"type"_s, type}};
    if (size > 0) {
        f[u"size"_s] = size;
    }
    return f;
}

QJsonObject packetOf(const QJsonArray &fields, const QJsonArray &rows)
{
    return {{u"fields"_s, fields}, {u"rows"_s, rows}};
}

namespace {

QJsonObject field(const QString &name, const QString &type, int size = 0)
{
    return packetField(name, type, size);
}

} // namespace

// Adds up in Currency and converts to double once at the end. A line with price 10, rate 0.9 and
// quantity 3 adds 27. An explicit `total` on a line is ignored here, so a test that overrides one
// must set the header's due to match by itself.
double dueOf(const QList<LineFields> &lines)
{
    Currency due;
    for (const LineFields &l : lines) {
        due += money::lineTotal(*Currency::fromDouble(l.price), l.rate, l.quantity);
    }
    return due.toDouble();
}

QJsonObject linesPacket(const QList<LineFields> &lines)
{
    // The order here is the order of the values in each row below; add, move or drop a field in
    // both places.
    const QJsonArray fields{
        field(u"P_ID"_s, u"string"_s, 50),   field(u"P_Name"_s, u"string"_s, 50), field(u"T_P_Unit"_s, u"string"_s, 50),
        field(u"T_P_Tm"_s, u"string"_s, 20), field(u"dj"_s, u"float"_s),          field(u"sl"_s, u"float"_s),
        field(u"zje"_s, u"float"_s),         field(u"bz"_s, u"string"_s, 150),    field(u"dzl"_s, u"float"_s),
        field(u"Kc_SP"_s, u"integer"_s),     field(u"Cx"_s, u"string"_s, 50),     field(u"W_Name"_s, u"string"_s, 50),
        field(u"Cb"_s, u"currency"_s)};
    QJsonArray rows;
    for (const LineFields &l : lines) {
        // The fallback is computed even when `total` is set, so the price must convert to Currency
        // in either case.
        const double total =
            l.total.value_or(money::lineTotal(*Currency::fromDouble(l.price), l.rate, l.quantity).toDouble());
        // The rate comes after the total and the blank `bz`, not next to price and quantity,
        // because `dzl` is the ninth field.
        rows.append(QJsonArray{l.part, u"名称"_s + l.part, u"个"_s, u""_s, l.price, l.quantity, total, u""_s, l.rate, 0,
                               u""_s, l.warehouse, Currency::fromDouble(l.cost)->toWire()});
    }
    return {{u"fields"_s, fields}, {u"rows"_s, rows}};
}

QJsonObject headerPacket(const HeaderFields &h)
{
    const QJsonArray fields{
        field(u"ghs_id"_s, u"string"_s, 20),
        field(u"Ghs_Name"_s, u"string"_s, 200),
        field(u"rq"_s, u"string"_s, 20),
        field(u"ckmc"_s, u"string"_s, 50),
        field(u"ygmc"_s, u"string"_s, 50),
        field(u"fkfs"_s, u"string"_s, 50),
        field(u"bz"_s, u"string"_s, 200),
        field(u"U_name"_s, u"string"_s, 20),
        field(u"Chain_ID"_s, u"string"_s, 20),
        field(u"u_id"_s, u"string"_s, 20),
        field(u"old_id"_s, u"string"_s, 20),
        field(u"yfje"_s, u"float"_s),
        field(u"sfje"_s, u"float"_s),
        field(u"yhje"_s, u"float"_s),
        field(u"yfk"_s, u"float"_s),
        field(u"Print"_s, u"boolean"_s),
        field(u"DD_ID"_s, u"string"_s, 20),
        field(u"zt"_s, u"integer"_s),
        field(u"InvoiceNO"_s, u"string"_s, 50),
        field(u"KhHyZt"_s, u"integer"_s),
        field(u"TH_ID"_s, u"string"_s, 20),
        field(u"FK_czk"_s, u"currency"_s),
        field(u"ckmc1"_s, u"string"_s, 50),
    };
    // One value for each of the 23 fields above, in the same order. An empty order id is sent as
    // null, while an empty `replaced` or `returnedBill` goes out as an empty string. A card refund
    // that does not convert falls back to a default Currency.
    const QJsonArray row{h.party,
                         u"往来"_s + h.party,
                         h.date,
                         h.warehouse,
                         u"陈刚"_s,
                         h.account,
                         h.remark,
                         h.operatorName,
                         u"01"_s,
                         u"01"_s,
                         h.replaced,
                         h.due,
                         h.paid,
                         h.discount,
                         h.prepayment,
                         false,
                         h.orderId.isEmpty() ? QJsonValue() : QJsonValue(h.orderId),
                         QJsonValue(),
                         u""_s,
                         h.member ? 1 : 0,
                         h.returnedBill,
                         Currency::fromDouble(h.cardRefund).value_or(Currency()).toWire(),
                         h.receivingWarehouse};
    return {{u"fields"_s, fields}, {u"rows"_s, QJsonArray{row}}};
}
