// The packets the car-care counter sends: a consumption's service and product lines, its package
// uses, staff shares and header; a card top-up; and the definition and sale of a package. Shared
// by the consumption tests and the load storm.
#pragma once

#include "master_data/editor_methods_fixture.h"

namespace consumption_packets {

using namespace Qt::Literals::StringLiterals;
using editor_methods::Cell;
using editor_methods::packet;
using editor_methods::row;
using editor_methods::with;

// The consumption tests also write '80001' out in their SQL and expected messages, so a new number
// here has to be carried over there.
inline const QString card = u"80001"_s;
inline const QString otherCard = u"80002"_s;
inline const QString wash = u"00004"_s;   // service item, 40
inline const QString wax = u"00005"_s;    // service item, 120
inline const QString filter = u"00001"_s; // part sold from packages
inline const QString oil = u"00002"_s;    // part sold by the line

// A line of the bill for a service. `id` must differ from the ids of the other service and product
// lines, and Share::line refers to it. A negative `total` means "work it out", so a wrong total
// can be sent on purpose only if it is zero or more.
struct Service
{
    qint64 id;
    QString item;
    double quantity;
    double price;
    double total = -1; // price × quantity unless given
};

// A line for a part sold. A null `warehouse` sends the line without one, which the server refuses.
// The total is not a member: products() works it out.
struct Product
{
    qint64 id;
    QString part;
    double quantity;
    double price;
    QString warehouse = u"总仓库"_s;
};

// Draws `count` from the stored package balance whose id is `balance`. `product` must match the
// kind of that balance, as it picks the part or the service cells of the line; an unticked use is
// still listed, but with a count of 0.
struct Use
{
    qint64 balance;
    int count;
    bool product = false;
    bool ticked = true;
};

// `line` holds a line id for kinds 1 and 2, but the id of the package balance for kind 3. A
// percent share leaves `amount` at 0 for the server to work out: 5 on a line of 50 pays 2.5.
struct Share
{
    qint64 line;
    int lineKind; // 1 service, 2 product, 3 package use
    QString staff;
    int kind; // 2 fixed, 3 percent
    double rate;
    double amount;
};

// Each cell in `fields` gives a column its name and a value of its type; the rows then fill the
// columns by position. The price goes out twice, as S_Price and as dj, and the line id sits in the
// tenth column.
inline QJsonObject services(const QList<Service> &lines)
{
    const QList<Cell> fields = {{u"T_ID"_s, u""_s}, {u"S_Name"_s, u""_s}, {u"S_Price"_s, 0.5},  {u"sl"_s, 0.5},
                                {u"dj"_s, 0.5},     {u"ZJE"_s, 0.5},      {u"tcbz"_s, u""_s},   {u"zjf"_s, 0.5},
                                {u"tje"_s, 0.5},    {u"ID"_s, 1},         {u"S_Jfzt"_s, false}, {u"S_Jf"_s, 0.5}};
    QList<QJsonArray> rows;
    for (const Service &s : lines) {
        rows << QJsonArray{
            s.item,       u"项目"_s, s.price, s.quantity, s.price, s.total < 0 ? s.price * s.quantity : s.total,
            u"王建国;"_s, 0,         0,       s.id,       false,   0};
    }
    return packet(fields, rows);
}

// The column order is not that of services(): the id comes first, and warehouse and unit close the
// row. The total is price times quantity, so 2 at 25 sends 50.
inline QJsonObject products(const QList<Product> &lines)
{
    const QList<Cell> fields = {{u"ID"_s, 1},         {u"T_ID"_s, u""_s}, {u"P_Name"_s, u""_s}, {u"P_S_Price"_s, 0.5},
                                {u"sl"_s, 0.5},       {u"dj"_s, 0.5},     {u"ZJE"_s, 0.5},      {u"tcbz"_s, u""_s},
                                {u"zjf"_s, 0.5},      {u"tje"_s, 0.5},    {u"P_Jfzt"_s, false}, {u"p_Jf"_s, 0.5},
                                {u"W_Name"_s, u""_s}, {u"dw"_s, u""_s}};
    QList<QJsonArray> rows;
    for (const Product &p : lines) {
        rows << QJsonArray{p.id,  p.part, u"产品"_s, p.price, p.quantity, p.price,     p.price * p.quantity,
                           u""_s, 0,      0,         false,   0,          p.warehouse, u"个"_s};
    }
    return packet(fields, rows);
}

// The member's package balances as the counter lists them; the server reads the item of a use
// from the stored balance, so S_ID only says what the line shows.
inline QJsonObject packages(const QList<Use> &uses)
{
    const QList<Cell> fields = {{u"xzzt"_s, false},     {u"S_ID"_s, u""_s},     {u"S_Name"_s, u""_s},
                                {u"S_Price"_s, 0.5},    {u"Package_SYCS"_s, 1}, {u"Package_XFCS"_s, 1},
                                {u"Package_DJ"_s, 0.5}, {u"ygtc"_s, u""_s},     {u"Package_LX"_s, 1},
                                {u"Lx"_s, u""_s},       {u"ID"_s, 1},           {u"W_Name"_s, u""_s},
                                {u"jzrq"_s, u""_s}};
    QList<QJsonArray> rows;
    for (const Use &u : uses) {
        // The remaining count is sent as 0 although uses are left. Asking for six washes is still
        // answered with "five left", so the server counts on its own balance. The prices 30 and 20
        // are those of packageLines().
        rows << QJsonArray{u.ticked,
                           u.product ? filter : wash,
                           u""_s,
                           0,
                           0,
                           u.ticked ? u.count : 0,
                           u.product ? 20 : 30,
                           u""_s,
                           u.product ? 1 : 0,
                           u.product ? u"产品"_s : u"服务"_s,
                           u.balance,
                           u.product ? u"总仓库"_s : u""_s,
                           u"无"_s};
    }
    return packet(fields, rows);
}

// The part or item code goes out empty; the stored commission of an oil line still shows 00002,
// which the server takes from the line. The kind of line closes the row.
inline QJsonObject shares(const QList<Share> &list)
{
    const QList<Cell> fields = {{u"ID"_s, 1},     {u"Staff_name"_s, u""_s}, {u"tclx"_s, 1},     {u"tcbl"_s, 0.5},
                                {u"tcje"_s, 0.5}, {u"bz"_s, u""_s},         {u"T_id"_s, u""_s}, {u"zt"_s, 1}};
    QList<QJsonArray> rows;
    for (const Share &s : list) {
        rows << QJsonArray{s.line, s.staff, s.kind, s.rate, s.amount, u""_s, u""_s, s.lineKind};
    }
    return packet(fields, rows);
}

// The checkout's header for `card`: due = paid in cash unless changed.
inline QJsonObject header(double due, const QList<Cell> &changes = {})
{
    return row(with({{u"Member_ID"_s, card},
                     {u"ys"_s, due},
                     {u"ss"_s, due},
                     {u"yh"_s, 0},
                     {u"U_Name"_s, u"admin"_s},
                     {u"Chain_ID"_s, u"01"_s},
                     {u"Chain_Name"_s, u"总店"_s},
                     {u"ssxj"_s, due},
                     {u"CZK"_s, 0},
                     {u"Xyk"_s, 0},
                     {u"DJQ"_s, 0},
                     {u"NR"_s, u"消费"_s},
                     {u"Consumption_Integral"_s, 0},
                     {u"Temp_M_Name"_s, u""_s},
                     {u"Temp_M_Tel"_s, u""_s},
                     {u"Temp_M_Add"_s, u""_s},
                     {u"Temp_M_Bz"_s, u""_s},
                     {u"CpNO"_s, u"粤B12345"_s},
                     {u"u_id"_s, u"01"_s},
                     {u"Provide_Name"_s, u"赵敏"_s},
                     {u"fkfs"_s, u"现金"_s},
                     {u"Provide_ID"_s, card},
                     {u"Personnel_Name"_s, u""_s},
                     {u"Date_Time"_s, u"2026-12-15 10:00:00"_s},
                     {u"bz"_s, u"消费"_s},
                     {u"KhHyZt"_s, 1},
                     {u"Wx"_s, 0},
                     {u"Zfb"_s, 0}},
                    changes));
}

// `amount` onto the card of `who` in cash (negative: paid back).
inline QJsonObject storedValue(const QString &who, double amount)
{
    return row({{u"m_id"_s, who},
                {u"ssje"_s, amount},
                {u"yhje"_s, 0},
                {u"u_name"_s, u"admin"_s},
                {u"bz"_s, u""_s},
                {u"fkfs"_s, u"现金"_s},
                {u"Chain_ID"_s, u"01"_s},
                {u"Print"_s, false},
                {u"Chain_Name"_s, u"总店"_s},
                {u"xj"_s, amount},
                {u"czk"_s, 0},
                {u"djq"_s, 0},
                {u"xyk"_s, 0},
                {u"wx"_s, 0},
                {u"zfb"_s, 0}});
}

// The staff list of a top-up or package sale with nobody ticked.
inline QJsonObject noStaff()
{
    const QList<Cell> staff = {{u"zt"_s, false},   {u"ygmc"_s, u""_s}, {u"mcjm"_s, u""_s},
                               {u"ygid"_s, u""_s}, {u"tcbl"_s, 0.5},   {u"tcje"_s, 0.5}};
    return packet(staff, {});
}

// What package 00001 holds: uses of a service at 30 and units of a part at 20.
struct PackageContent
{
    QString service = wash;
    int uses = 5;
    QString part = filter;
    int units = 2;
};

// Package_LX is 0 for the service and 1 for the part, the same values that
// Consumption::balanceOf() looks for. The lines come to 5 × 30 = 150 and 2 × 20 = 40, together the
// 190 in packageDefinition(). A wash costs 40 by itself and 30 in the package.
inline QJsonObject packageLines(const PackageContent &c = {})
{
    const QList<Cell> fields = {{u"S_ID"_s, u""_s},   {u"S_Name"_s, u""_s},     {u"S_Price"_s, 0.5},
                                {u"Package_CS"_s, 1}, {u"Package_DJ"_s, 0.5},   {u"ZJE"_s, 0.5},
                                {u"BZ"_s, u""_s},     {u"Package_LX"_s, 1},     {u"Package_ZQ"_s, 1},
                                {u"Lx"_s, u""_s},     {u"Services_lb"_s, u""_s}};
    return packet(fields, {QJsonArray{c.service, u""_s, 40, c.uses, 30, 30 * c.uses, u""_s, 0, 0, u"服务"_s, u""_s},
                           QJsonArray{c.part, u""_s, 20, c.units, 20, 20 * c.units, u""_s, 1, 0, u"产品"_s, u""_s}});
}

// The definition of package 00001, valid for a year, sold at 160.
inline QJsonObject packageDefinition()
{
    return row({{u"Package_ID"_s, u"00001"_s},
                {u"Package_Name"_s, u"洗车套餐"_s},
                {u"Package_Value"_s, 190},
                {u"Package_Price"_s, 160},
                {u"Package_zt"_s, false},
                {u"Package_bz"_s, u""_s},
                {u"Package_QX"_s, 365},
                {u"U_Name"_s, u"admin"_s},
                {u"zt"_s, 0}});
}

// The sale of package 00001 to `who` at 160, paid in cash unless changed.
inline QJsonObject packageSale(const QString &who, const QList<Cell> &changes = {})
{
    return row(with({{u"Member_ID"_s, who},
                     {u"ys"_s, 160},
                     {u"ss"_s, 160},
                     {u"yh"_s, 0},
                     {u"bz"_s, u""_s},
                     {u"U_Name"_s, u"admin"_s},
                     {u"Chain_ID"_s, u"01"_s},
                     {u"Chain_Name"_s, u"总店"_s},
                     {u"Package_id"_s, u"00001"_s},
                     {u"Package_Sj"_s, 160},
                     {u"ssxj"_s, 160},
                     {u"CZK"_s, 0},
                     {u"DJQ"_s, 0},
                     {u"XYK"_s, 0},
                     {u"NR"_s, u""_s},
                     {u"Fkfs"_s, u"现金"_s},
                     {u"wx"_s, 0},
                     {u"zfb"_s, 0}},
                    changes));
}

} // namespace consumption_packets
