/*
 * Turns plain field structs into the JSON packets that the repair, quotation, dispatch and
 * requisition tests send. A packet is put together from cells that hold a field's description
 * beside its value, so the field list and the rows come from one source and stay in the same
 * order. Headers become packets of one row, lines become a row per item, and the runs of fields
 * that several documents share are built by common helpers. Totals are worked out from the same
 * lines that are sent, so a bill agrees with itself unless a test overrides an amount.
 */
#include "repair_packets.h"

#include "sale_packets.h"

#include <QJsonArray>
#include <cmath>
#include <currency.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The conversion's result is dereferenced unchecked, so the amount must be one that
// Currency::fromDouble can convert.
QString wireAmount(double amount)
{
    return Currency::fromDouble(amount)->toWire();
}

// Rounds to two decimals, halves away from zero: 9.99 × 1 × 0.85 = 8.4915 becomes 8.49. The lines
// and the header sums both go through here, so they round alike.
double lineTotal(double price, double quantity, double rate)
{
    return std::round(price * quantity * rate * 100) / 100;
}

// One field of a packet with its value in the row being built.
struct PacketCell
{
    // Name and type are bare pointers that are not copied, so they have to point at string
    // literals or something else that outlives the cell.
    const char16_t *name;
    const char16_t *type;
    // The width of a string field; fields of the other types are given 0.
    int size;
    QJsonValue value;
};
using PacketCells = QList<PacketCell>;

QJsonObject packetFieldOf(const PacketCell &c)
{
    return packetField(QString::fromUtf16(c.name), QString::fromUtf16(c.type), c.size);
}

// Appends in cell order, the same order in which the callers list the fields, since a value is
// matched to its field by position alone.
QJsonArray packetValuesOf(const PacketCells &cells)
{
    QJsonArray row;
    for (const PacketCell &c : cells) {
        row.append(c.value);
    }
    return row;
}

// A header packet: the fields of `cells` and one row of their values.
QJsonObject oneRowPacket(const PacketCells &cells)
{
    QJsonArray fields;
    for (const PacketCell &c : cells) {
        fields.append(packetFieldOf(c));
    }
    return packetOf(fields, QJsonArray{packetValuesOf(cells)});
}

// A line packet: a row of `cellsOf(item)` per item. The fields come from a default item, so that a
// packet without lines still names them.
template <typename Item, typename CellsOf> QJsonObject packetOfLines(const QList<Item> &items, CellsOf cellsOf)
{
    QJsonArray fields;
    // `cellsOf` therefore has to cope with an item that holds only defaults, and must return the
    // same fields in the same order for every item. A field added for some items only would shift
    // the values of their rows.
    for (const PacketCell &c : cellsOf(Item{})) {
        fields.append(packetFieldOf(c));
    }
    QJsonArray rows;
    // Two items give two rows; an empty list gives an empty array beside the full list of fields.
    for (const Item &item : items) {
        rows.append(packetValuesOf(cellsOf(item)));
    }
    return packetOf(fields, rows);
}

// The opening fields the headers of a repair bill, a dispatch and a requisition share.
PacketCells billOpening(const RepairFields &r, int remarkSize, const QString &category, const QString &temporary)
{
    return {
        {u"Date_Time", u"string", 20, r.date},
        {u"Provide_id", u"string", 20, r.party},
        {u"Provide_Name", u"string", 100, r.partyName},
        {u"CarNO", u"string", 50, r.plate},
        {u"bz", u"string", remarkSize, u""_s},
        {u"Personnel_Name", u"string", 50, u"陈刚"_s},
        {u"wxlb", u"string", 50, category},
        {u"u_id", u"string", 20, u"01"_s},
        {u"U_Name", u"string", 50, r.operatorName},
        {u"Quotations_ID", u"string", 20, r.quotation},
        {u"Temp_ID", u"string", 20, temporary},
    };
}

// The vehicle and shop fields that follow the opening.
PacketCells vehicleAndShop()
{
    return {
        {u"Car_Type", u"string", 100, u"轿车"_s},
        {u"ckmc", u"string", 20, u""_s},
        {u"Chain_ID", u"string", 50, u"01"_s},
    };
}

// The fields a service line of a repair bill and of a quotation share; the quotation names the
// item's code R_id and sends its list price.
PacketCells serviceCells(const ServiceFields &s, const char16_t *codeField, double listPrice)
{
    return {
        {codeField, u"string", 50, s.item},
        {u"r_name", u"string", 100, u"项目"_s + s.item},
        {u"dj", u"currency", 0, wireAmount(s.price)},
        {u"dzl", u"float", 0, s.rate},
        {u"sl", u"float", 0, s.quantity},
        {u"ze", u"currency", 0, wireAmount(s.total.value_or(lineTotal(s.price, s.quantity, s.rate)))},
        {u"bz", u"string", 200, u""_s},
        {u"R_Expense", u"currency", 0, wireAmount(listPrice)},
        {u"R_FetchMoney", u"currency", 0, wireAmount(0)},
        {u"R_BZ", u"string", 100, u""_s},
    };
}

// The fields a part line of a repair bill and of a quotation share.
PacketCells partOpening(const PartFields &p, const QString &namePrefix)
{
    return {
        {u"p_id", u"string", 50, p.part},
        {u"p_name", u"string", 100, namePrefix + p.part},
        {u"dj", u"currency", 0, wireAmount(p.price)},
        {u"dzl", u"float", 0, p.rate},
        {u"sl", u"float", 0, p.quantity},
        {u"zje", u"currency", 0, wireAmount(p.total.value_or(lineTotal(p.price, p.quantity, p.rate)))},
        {u"bz", u"string", 200, u""_s},
        {u"P_Unit", u"string", 50, u"个"_s},
    };
}

} // namespace

// Works from price, quantity and rate alone, so a part's overridden `total` changes its line but
// not this sum.
double RepairFields::partsTotal() const
{
    double sum = 0;
    for (const PartFields &p : parts) {
        // Rounds each line before adding, as the lines themselves are sent. Three lines of 1.13 at
        // rate 0.9 give 3 × 1.02 = 3.06, where rounding the sum once would give 3.05.
        sum += lineTotal(p.price, p.quantity, p.rate);
    }
    return sum;
}

// Takes overridden line totals into account, so a test that alters one still sends a header that
// matches its lines and gets the line itself refused.
double RepairFields::labourTotal() const
{
    double sum = 0;
    for (const ServiceFields &s : services) {
        sum += s.total.value_or(lineTotal(s.price, s.quantity, s.rate));
    }
    return sum;
}

// The amount before payment: discount, deduction and paid are not taken off. Parts of 54, labour
// of 90 and 5 + 3 + 2 of extras give 154. A set `due` replaces the whole sum, which lets a test
// send a header that disagrees with its lines.
double RepairFields::dueTotal() const
{
    return due.value_or(partsTotal() + labourTotal() + other + fee + tax);
}

// Mixes values from `r` with fixed ones such as the mileage 12345 and the next service at 17345.
// Tests compare stored rows with those constants, so changing one here changes what they must
// expect.
QJsonObject repairHeaderPacket(const RepairFields &r)
{
    PacketCells cells = billOpening(r, 250, u"保养"_s, r.temporary);
    cells << PacketCell{u"fkfs", u"string", 50, r.account};
    cells << vehicleAndShop();
    // The due goes out beside the paid, discount and deduction amounts without being netted, so
    // the server has to work out the debt from the four.
    cells << PacketCells{
        {u"yfje", u"currency", 0, wireAmount(r.dueTotal())},
        {u"sfje", u"currency", 0, wireAmount(r.paid)},
        {u"yhje", u"currency", 0, wireAmount(r.discount)},
        {u"yfk", u"currency", 0, wireAmount(r.deduction)},
        {u"HK_Date_Time", u"string", 20, u""_s},
        {u"Other_je", u"currency", 0, wireAmount(r.other)},
        {u"Linkman", u"string", 50, u"张三"_s},
        {u"Tel", u"string", 50, u"13800000000"_s},
        {u"pj_je", u"currency", 0, wireAmount(r.partsTotal())},
        {u"wx_je", u"currency", 0, wireAmount(r.labourTotal())},
        {u"Begin_Date_Time", u"string", 20, u"2026-12-15 08:00:00"_s},
        {u"End_Date_Time", u"string", 20, u"2026-12-15 11:00:00"_s},
        {u"yl", u"string", 20, u"半箱"_s},
        {u"lcs", u"integer", 0, 12345},
        {u"gzms", u"string", 200, u"异响"_s},
        {u"cjh", u"string", 50, u"VIN0001"_s},
        {u"Next_by", u"string", 20, u"2027-03-15"_s},
        {u"KhHyZt", u"integer", 0, r.partyKind},
        {u"Next_Lc", u"integer", 0, 17345},
        {u"Bxgs", u"string", 100, r.insurer},
        {u"Glf", u"float", 0, r.fee},
        {u"Sjje", u"float", 0, r.tax},
        {u"Glf_Bl", u"float", 0, r.feeRate},
        {u"Sjje_Bl", u"float", 0, r.taxRate},
        {u"Wx_Jdy", u"string", 50, u"李四"_s},
        {u"Car_Ys", u"string", 50, u"白色"_s},
        {u"Pgd_IDs", u"string", 400, r.dispatches},
        {u"Lld_IDs", u"string", 400, r.requisitions},
    };
    return oneRowPacket(cells);
}

// ID carries the line's key, the same number its commissions carry in commissionPacket. The list
// price is sent as 0 here, unlike on a quotation.
QJsonObject servicePacket(const RepairFields &r)
{
    return packetOfLines(r.services, [](const ServiceFields &s) {
        return serviceCells(s, u"P_id", 0) +
               PacketCells{{u"Personnel_Name", u"string", 50, s.staff}, {u"ID", u"integer", 0, s.key}};
    });
}

QJsonObject partPacket(const RepairFields &r)
{
    return packetOfLines(r.parts, [](const PartFields &p) {
        // A part without a transfer still has to fill the transfer fields, so blanks are spelled
        // out. A default TransferFields would name supplier G1 and buy on account, turning an
        // ordinary part into a purchase.
        const TransferFields t = p.transfer.value_or(TransferFields{u""_s, 0, 0, false, u""_s});
        // For a transferred part the cost is the transfer's and the part's own `cost` is ignored.
        // The quantity bought in, rksl, is independent of the quantity fitted, sl, so a line can
        // bring in 3 and use 2.
        return partOpening(p, u"名称"_s) + PacketCells{
                                               {u"P_Import", u"boolean", 0, false},
                                               {u"p_type", u"string", 50, u""_s},
                                               {u"W_Name", u"string", 50, p.warehouse},
                                               {u"P_Brand", u"string", 50, u""_s},
                                               {u"cx", u"string", 50, u""_s},
                                               {u"cb", u"currency", 0, wireAmount(p.transfer ? t.cost : p.cost)},
                                               {u"Kc_SP", u"integer", 0, p.stockFlag},
                                               {u"Ghs_id", u"string", 20, t.supplier},
                                               {u"Ghs_Name", u"string", 200, p.transfer ? u"供货商一"_s : u""_s},
                                               {u"rkje", u"float", 0, t.cost},
                                               {u"rkqk", u"boolean", 0, t.onAccount},
                                               {u"rkfkfs", u"string", 50, t.account},
                                               {u"rksl", u"float", 0, t.quantity},
                                               {u"Lld_Auto_ID", u"integer", 0, p.requisitionLine},
                                           };
    });
}

// The amount is sent as given and never derived from the rate, so a test can change one without
// the other. A 10 % commission on a line of 90 needs both the rate 10 and the amount 9.
QJsonObject commissionPacket(const RepairFields &r)
{
    return packetOfLines(r.commissions, [](const CommissionFields &c) {
        return PacketCells{
            {u"ygid", u"string", 50, c.staffId},
            {u"ygmc", u"string", 50, c.staffName},
            {u"tcje", u"currency", 0, wireAmount(c.amount)},
            {u"mcjm", u"string", 20, u""_s},
            {u"bz", u"string", 50, u""_s},
            {u"ID", u"integer", 0, c.key},
            {u"R_Expense", u"currency", 0, wireAmount(0)},
            {u"R_FetchMoney", u"currency", 0, wireAmount(0)},
            {u"R_BZ", u"string", 100, u""_s},
            {u"tczt", u"string", 20, c.kind},
            {u"tcbl", u"float", 0, c.rate},
        };
    });
}

// Sends the sums of the quotation's lines unless `partsEstimate` replaces the parts figure; the
// labour figure has no such override.
QJsonObject quotationHeaderPacket(const QuotationFields &q)
{
    // A scratch bill that is never sent: it lends its rounding and totals so that quotations and
    // bills add up the same way.
    RepairFields sums;
    sums.services = q.services;
    sums.parts = q.parts;
    return oneRowPacket({
        {u"rq", u"string", 20, u"2026-12-15 09:30:00"_s},
        {u"C_ID", u"string", 20, q.party},
        {u"C_Name", u"string", 100, u"车主"_s},
        {u"C_Linkman", u"string", 50, u"张三"_s},
        {u"C_Tel", u"string", 50, u"13800000000"_s},
        {u"CarNO", u"string", 50, q.plate},
        {u"C_Type", u"string", 50, u"轿车"_s},
        {u"Other_je", u"currency", 0, wireAmount(0)},
        {u"bz", u"string", 100, u""_s},
        {u"Personnel_Name", u"string", 50, u"陈刚"_s},
        {u"PJ_je", u"currency", 0, wireAmount(q.partsEstimate.value_or(sums.partsTotal()))},
        {u"WX_je", u"currency", 0, wireAmount(sums.labourTotal())},
        {u"wxlb", u"string", 50, u"保养"_s},
        {u"Begin_Date_Time", u"string", 20, u"2026-12-15 08:00:00"_s},
        {u"End_Date_Time", u"string", 20, u"2026-12-15 17:00:00"_s},
        {u"yl", u"string", 20, u""_s},
        {u"lcs", u"integer", 0, 12345},
        {u"sxr_Tel", u"string", 20, u""_s},
        {u"gzms", u"string", 100, q.fault},
        {u"fdjh", u"string", 50, u""_s},
        {u"cjh", u"string", 50, u""_s},
        {u"u_id", u"string", 20, u"01"_s},
        {u"U_Name", u"string", 50, u"admin"_s},
        {u"Quotations_ID", u"string", 20, q.replaced},
        {u"KhHyZt", u"integer", 0, q.partyKind},
        {u"Wx_Jdy", u"string", 50, u"李四"_s},
        {u"ys", u"string", 50, u"白色"_s},
    });
}

// Passes the price as list price too, so a service of 100 at rate 0.9 shows 100 before the
// discount and 90 as its amount. Staff and line key are left out, so setting them on a quotation's
// service has no effect.
QJsonObject quotationItemsPacket(const QuotationFields &q)
{
    return packetOfLines(q.services, [](const ServiceFields &s) { return serviceCells(s, u"R_id", s.price); });
}

// Leaves out cost, stock flag and transfer; of a part's stock details only the warehouse is sent.
QJsonObject quotationPartPacket(const QuotationFields &q)
{
    return packetOfLines(q.parts, [](const PartFields &p) {
        return partOpening(p, u"配件"_s) +
               PacketCells{
                   {u"p_type", u"string", 50, u""_s},       {u"P_Brand", u"string", 50, u""_s},
                   {u"w_name", u"string", 50, p.warehouse}, {u"T_P_Tm", u"string", 20, u""_s},
                   {u"cx", u"string", 50, u""_s},
               };
    });
}

// Carries the labour total and no parts figure, and leaves the payment method and the temporary
// bill blank even when `r` has them set. With `dispatch` left at its default, Pgd_ID goes out
// empty and no open dispatch is named.
QJsonObject dispatchHeaderPacket(const RepairFields &r, const QString &dispatch)
{
    PacketCells cells = billOpening(r, 100, u"保养"_s, u""_s);
    cells << PacketCell{u"fkfs", u"string", 50, u""_s};
    cells << vehicleAndShop();
    cells << PacketCells{
        {u"WG_Date_Time", u"string", 20, u"2026-12-15 17:00:00"_s},
        {u"Linkman", u"string", 50, u"张三"_s},
        {u"Tel", u"string", 50, u"13800000000"_s},
        {u"wx_je", u"currency", 0, wireAmount(r.labourTotal())},
        {u"yl", u"string", 20, u""_s},
        {u"lcs", u"integer", 0, 12345},
        {u"gzms", u"string", 200, u""_s},
        {u"fdjh", u"string", 50, u""_s},
        {u"cjh", u"string", 50, u""_s},
        {u"old_id", u"string", 20, u""_s},
        {u"KhHyZt", u"integer", 0, r.partyKind},
        {u"Pgd_ID", u"string", 20, dispatch},
    };
    return oneRowPacket(cells);
}

// The counterpart for parts: it sends the parts total and no labour figure. Service lines in `r`
// therefore do not affect it, and one RepairFields can serve for both a dispatch and a
// requisition.
QJsonObject requisitionHeaderPacket(const RepairFields &r)
{
    PacketCells cells = billOpening(r, 100, u""_s, u""_s);
    cells << vehicleAndShop();
    cells << PacketCells{
        {u"pj_je", u"currency", 0, wireAmount(r.partsTotal())},
        {u"fdjh", u"string", 50, u""_s},
        {u"cjh", u"string", 50, u""_s},
        {u"old_id", u"string", 20, u""_s},
        {u"KhHyZt", u"integer", 0, r.partyKind},
    };
    return oneRowPacket(cells);
}
