#include "repair_packets.h"

#include "sale_packets.h"

#include <QJsonArray>
#include <cmath>
#include <currency.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString wireAmount(double amount)
{
    return Currency::fromDouble(amount)->toWire();
}

double lineTotal(double price, double quantity, double rate)
{
    return std::round(price * quantity * rate * 100) / 100;
}

} // namespace

double RepairSpec::partsTotal() const
{
    double sum = 0;
    for (const PartSpec &p : parts) {
        sum += lineTotal(p.price, p.quantity, p.rate);
    }
    return sum;
}

double RepairSpec::labourTotal() const
{
    double sum = 0;
    for (const ServiceSpec &s : services) {
        sum += s.total.value_or(lineTotal(s.price, s.quantity, s.rate));
    }
    return sum;
}

double RepairSpec::dueTotal() const
{
    return due.value_or(partsTotal() + labourTotal() + other + fee + tax);
}

QJsonObject repairHeaderPacket(const RepairSpec &r)
{
    struct Cell
    {
        const char16_t *name;
        const char16_t *type;
        int size;
        QJsonValue value;
    };
    const Cell cells[] = {
        {u"Date_Time", u"string", 20, r.date},
        {u"Provide_id", u"string", 20, r.party},
        {u"Provide_Name", u"string", 100, u"车主"_s},
        {u"CarNO", u"string", 50, r.plate},
        {u"bz", u"string", 250, u""_s},
        {u"Personnel_Name", u"string", 50, u"陈刚"_s},
        {u"wxlb", u"string", 50, u"保养"_s},
        {u"u_id", u"string", 20, u"01"_s},
        {u"U_Name", u"string", 50, r.operatorName},
        {u"Quotations_ID", u"string", 20, r.quotation},
        {u"Temp_ID", u"string", 20, r.temporary},
        {u"fkfs", u"string", 50, r.account},
        {u"Car_Type", u"string", 100, u"轿车"_s},
        {u"ckmc", u"string", 20, u""_s},
        {u"Chain_ID", u"string", 50, u"01"_s},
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
    };
    QJsonArray fields;
    QJsonArray row;
    for (const Cell &c : cells) {
        fields.append(packetField(QString::fromUtf16(c.name), QString::fromUtf16(c.type), c.size));
        row.append(c.value);
    }
    return packetOf(fields, QJsonArray{row});
}

QJsonObject servicePacket(const RepairSpec &r)
{
    const QJsonArray fields{packetField(u"P_id"_s, u"string"_s, 50),
                            packetField(u"r_name"_s, u"string"_s, 100),
                            packetField(u"dj"_s, u"currency"_s),
                            packetField(u"dzl"_s, u"float"_s),
                            packetField(u"sl"_s, u"float"_s),
                            packetField(u"ze"_s, u"currency"_s),
                            packetField(u"bz"_s, u"string"_s, 200),
                            packetField(u"R_Expense"_s, u"currency"_s),
                            packetField(u"R_FetchMoney"_s, u"currency"_s),
                            packetField(u"R_BZ"_s, u"string"_s, 100),
                            packetField(u"Personnel_Name"_s, u"string"_s, 50),
                            packetField(u"ID"_s, u"integer"_s)};
    QJsonArray rows;
    for (const ServiceSpec &s : r.services) {
        rows.append(QJsonArray{s.item, u"项目"_s + s.item, wireAmount(s.price), s.rate, s.quantity,
                               wireAmount(s.total.value_or(lineTotal(s.price, s.quantity, s.rate))), u""_s,
                               wireAmount(0), wireAmount(0), u""_s, s.staff, s.key});
    }
    return packetOf(fields, rows);
}

QJsonObject partPacket(const RepairSpec &r)
{
    const QJsonArray fields{packetField(u"p_id"_s, u"string"_s, 50),
                            packetField(u"p_name"_s, u"string"_s, 100),
                            packetField(u"dj"_s, u"currency"_s),
                            packetField(u"dzl"_s, u"float"_s),
                            packetField(u"sl"_s, u"float"_s),
                            packetField(u"zje"_s, u"currency"_s),
                            packetField(u"bz"_s, u"string"_s, 200),
                            packetField(u"P_Unit"_s, u"string"_s, 50),
                            packetField(u"P_Import"_s, u"boolean"_s),
                            packetField(u"p_type"_s, u"string"_s, 50),
                            packetField(u"W_Name"_s, u"string"_s, 50),
                            packetField(u"P_Brand"_s, u"string"_s, 50),
                            packetField(u"cx"_s, u"string"_s, 50),
                            packetField(u"cb"_s, u"currency"_s),
                            packetField(u"Kc_SP"_s, u"integer"_s),
                            packetField(u"Ghs_id"_s, u"string"_s, 20),
                            packetField(u"Ghs_Name"_s, u"string"_s, 200),
                            packetField(u"rkje"_s, u"float"_s),
                            packetField(u"rkqk"_s, u"boolean"_s),
                            packetField(u"rkfkfs"_s, u"string"_s, 50),
                            packetField(u"rksl"_s, u"float"_s),
                            packetField(u"Lld_Auto_ID"_s, u"integer"_s)};
    QJsonArray rows;
    for (const PartSpec &p : r.parts) {
        const TransferSpec t = p.transfer.value_or(TransferSpec{u""_s, 0, 0, false, u""_s});
        rows.append(QJsonArray{p.part,
                               u"名称"_s + p.part,
                               wireAmount(p.price),
                               p.rate,
                               p.quantity,
                               wireAmount(p.total.value_or(lineTotal(p.price, p.quantity, p.rate))),
                               u""_s,
                               u"个"_s,
                               false,
                               u""_s,
                               p.warehouse,
                               u""_s,
                               u""_s,
                               wireAmount(p.transfer ? t.cost : p.cost),
                               p.stockFlag,
                               t.supplier,
                               p.transfer ? u"供货商一"_s : u""_s,
                               t.cost,
                               t.onAccount,
                               t.account,
                               t.quantity,
                               p.requisitionLine});
    }
    return packetOf(fields, rows);
}

QJsonObject commissionPacket(const RepairSpec &r)
{
    const QJsonArray fields{packetField(u"ygid"_s, u"string"_s, 50),    packetField(u"ygmc"_s, u"string"_s, 50),
                            packetField(u"tcje"_s, u"currency"_s),      packetField(u"mcjm"_s, u"string"_s, 20),
                            packetField(u"bz"_s, u"string"_s, 50),      packetField(u"ID"_s, u"integer"_s),
                            packetField(u"R_Expense"_s, u"currency"_s), packetField(u"R_FetchMoney"_s, u"currency"_s),
                            packetField(u"R_BZ"_s, u"string"_s, 100),   packetField(u"tczt"_s, u"string"_s, 20),
                            packetField(u"tcbl"_s, u"float"_s)};
    QJsonArray rows;
    for (const CommissionSpec &c : r.commissions) {
        rows.append(QJsonArray{c.staffId, c.staffName, wireAmount(c.amount), u""_s, u""_s, c.key, wireAmount(0),
                               wireAmount(0), u""_s, c.kind, c.rate});
    }
    return packetOf(fields, rows);
}

QJsonObject quotationHeaderPacket(const QuotationSpec &q)
{
    RepairSpec sums;
    sums.services = q.services;
    sums.parts = q.parts;
    const QJsonArray fields{packetField(u"rq"_s, u"string"_s, 20),
                            packetField(u"C_ID"_s, u"string"_s, 20),
                            packetField(u"C_Name"_s, u"string"_s, 100),
                            packetField(u"C_Linkman"_s, u"string"_s, 50),
                            packetField(u"C_Tel"_s, u"string"_s, 50),
                            packetField(u"CarNO"_s, u"string"_s, 50),
                            packetField(u"C_Type"_s, u"string"_s, 50),
                            packetField(u"Other_je"_s, u"currency"_s),
                            packetField(u"bz"_s, u"string"_s, 100),
                            packetField(u"Personnel_Name"_s, u"string"_s, 50),
                            packetField(u"PJ_je"_s, u"currency"_s),
                            packetField(u"WX_je"_s, u"currency"_s),
                            packetField(u"wxlb"_s, u"string"_s, 50),
                            packetField(u"Begin_Date_Time"_s, u"string"_s, 20),
                            packetField(u"End_Date_Time"_s, u"string"_s, 20),
                            packetField(u"yl"_s, u"string"_s, 20),
                            packetField(u"lcs"_s, u"integer"_s),
                            packetField(u"sxr_Tel"_s, u"string"_s, 20),
                            packetField(u"gzms"_s, u"string"_s, 100),
                            packetField(u"fdjh"_s, u"string"_s, 50),
                            packetField(u"cjh"_s, u"string"_s, 50),
                            packetField(u"u_id"_s, u"string"_s, 20),
                            packetField(u"U_Name"_s, u"string"_s, 50),
                            packetField(u"Quotations_ID"_s, u"string"_s, 20),
                            packetField(u"KhHyZt"_s, u"integer"_s),
                            packetField(u"Wx_Jdy"_s, u"string"_s, 50),
                            packetField(u"ys"_s, u"string"_s, 50)};
    const QJsonArray row{u"2026-12-15 09:30:00"_s,
                         q.party,
                         u"车主"_s,
                         u"张三"_s,
                         u"13800000000"_s,
                         q.plate,
                         u"轿车"_s,
                         wireAmount(0),
                         u""_s,
                         u"陈刚"_s,
                         wireAmount(q.partsEstimate.value_or(sums.partsTotal())),
                         wireAmount(sums.labourTotal()),
                         u"保养"_s,
                         u"2026-12-15 08:00:00"_s,
                         u"2026-12-15 17:00:00"_s,
                         u""_s,
                         12345,
                         u""_s,
                         q.fault,
                         u""_s,
                         u""_s,
                         u"01"_s,
                         u"admin"_s,
                         q.replaced,
                         q.partyKind,
                         u"李四"_s,
                         u"白色"_s};
    return packetOf(fields, QJsonArray{row});
}

QJsonObject quotationItemsPacket(const QuotationSpec &q)
{
    const QJsonArray fields{packetField(u"R_id"_s, u"string"_s, 50),
                            packetField(u"r_name"_s, u"string"_s, 100),
                            packetField(u"dj"_s, u"currency"_s),
                            packetField(u"dzl"_s, u"float"_s),
                            packetField(u"sl"_s, u"float"_s),
                            packetField(u"ze"_s, u"currency"_s),
                            packetField(u"bz"_s, u"string"_s, 200),
                            packetField(u"R_Expense"_s, u"currency"_s),
                            packetField(u"R_FetchMoney"_s, u"currency"_s),
                            packetField(u"R_BZ"_s, u"string"_s, 100)};
    QJsonArray rows;
    for (const ServiceSpec &s : q.services) {
        rows.append(QJsonArray{s.item, u"项目"_s + s.item, wireAmount(s.price), s.rate, s.quantity,
                               wireAmount(s.total.value_or(lineTotal(s.price, s.quantity, s.rate))), u""_s,
                               wireAmount(s.price), wireAmount(0), u""_s});
    }
    return packetOf(fields, rows);
}

QJsonObject quotationPartPacket(const QuotationSpec &q)
{
    const QJsonArray fields{packetField(u"p_id"_s, u"string"_s, 50),   packetField(u"p_name"_s, u"string"_s, 100),
                            packetField(u"dj"_s, u"currency"_s),       packetField(u"dzl"_s, u"float"_s),
                            packetField(u"sl"_s, u"float"_s),          packetField(u"zje"_s, u"currency"_s),
                            packetField(u"bz"_s, u"string"_s, 200),    packetField(u"P_Unit"_s, u"string"_s, 50),
                            packetField(u"p_type"_s, u"string"_s, 50), packetField(u"P_Brand"_s, u"string"_s, 50),
                            packetField(u"w_name"_s, u"string"_s, 50), packetField(u"T_P_Tm"_s, u"string"_s, 20),
                            packetField(u"cx"_s, u"string"_s, 50)};
    QJsonArray rows;
    for (const PartSpec &p : q.parts) {
        rows.append(QJsonArray{p.part, u"配件"_s + p.part, wireAmount(p.price), p.rate, p.quantity,
                               wireAmount(p.total.value_or(lineTotal(p.price, p.quantity, p.rate))), u""_s, u"个"_s,
                               u""_s, u""_s, p.warehouse, u""_s, u""_s});
    }
    return packetOf(fields, rows);
}

QJsonObject dispatchHeaderPacket(const RepairSpec &r, const QString &dispatch)
{
    const QJsonArray fields{packetField(u"Date_Time"_s, u"string"_s, 20),
                            packetField(u"Provide_id"_s, u"string"_s, 20),
                            packetField(u"Provide_Name"_s, u"string"_s, 100),
                            packetField(u"CarNO"_s, u"string"_s, 50),
                            packetField(u"bz"_s, u"string"_s, 100),
                            packetField(u"Personnel_Name"_s, u"string"_s, 50),
                            packetField(u"wxlb"_s, u"string"_s, 50),
                            packetField(u"u_id"_s, u"string"_s, 20),
                            packetField(u"U_Name"_s, u"string"_s, 50),
                            packetField(u"Quotations_ID"_s, u"string"_s, 20),
                            packetField(u"Temp_ID"_s, u"string"_s, 20),
                            packetField(u"fkfs"_s, u"string"_s, 50),
                            packetField(u"Car_Type"_s, u"string"_s, 100),
                            packetField(u"ckmc"_s, u"string"_s, 20),
                            packetField(u"Chain_ID"_s, u"string"_s, 50),
                            packetField(u"WG_Date_Time"_s, u"string"_s, 20),
                            packetField(u"Linkman"_s, u"string"_s, 50),
                            packetField(u"Tel"_s, u"string"_s, 50),
                            packetField(u"wx_je"_s, u"currency"_s),
                            packetField(u"yl"_s, u"string"_s, 20),
                            packetField(u"lcs"_s, u"integer"_s),
                            packetField(u"gzms"_s, u"string"_s, 200),
                            packetField(u"fdjh"_s, u"string"_s, 50),
                            packetField(u"cjh"_s, u"string"_s, 50),
                            packetField(u"old_id"_s, u"string"_s, 20),
                            packetField(u"KhHyZt"_s, u"integer"_s),
                            packetField(u"Pgd_ID"_s, u"string"_s, 20)};
    const QJsonArray row{r.date,
                         r.party,
                         u"车主"_s,
                         r.plate,
                         u""_s,
                         u"陈刚"_s,
                         u"保养"_s,
                         u"01"_s,
                         r.operatorName,
                         r.quotation,
                         u""_s,
                         u""_s,
                         u"轿车"_s,
                         u""_s,
                         u"01"_s,
                         u"2026-12-15 17:00:00"_s,
                         u"张三"_s,
                         u"13800000000"_s,
                         wireAmount(r.labourTotal()),
                         u""_s,
                         12345,
                         u""_s,
                         u""_s,
                         u""_s,
                         u""_s,
                         r.partyKind,
                         dispatch};
    return packetOf(fields, QJsonArray{row});
}

QJsonObject requisitionHeaderPacket(const RepairSpec &r)
{
    const QJsonArray fields{packetField(u"Date_Time"_s, u"string"_s, 20),
                            packetField(u"Provide_id"_s, u"string"_s, 20),
                            packetField(u"Provide_Name"_s, u"string"_s, 100),
                            packetField(u"CarNO"_s, u"string"_s, 50),
                            packetField(u"bz"_s, u"string"_s, 100),
                            packetField(u"Personnel_Name"_s, u"string"_s, 50),
                            packetField(u"wxlb"_s, u"string"_s, 50),
                            packetField(u"u_id"_s, u"string"_s, 20),
                            packetField(u"U_Name"_s, u"string"_s, 50),
                            packetField(u"Quotations_ID"_s, u"string"_s, 20),
                            packetField(u"Temp_ID"_s, u"string"_s, 20),
                            packetField(u"Car_Type"_s, u"string"_s, 100),
                            packetField(u"ckmc"_s, u"string"_s, 20),
                            packetField(u"Chain_ID"_s, u"string"_s, 50),
                            packetField(u"pj_je"_s, u"currency"_s),
                            packetField(u"fdjh"_s, u"string"_s, 50),
                            packetField(u"cjh"_s, u"string"_s, 50),
                            packetField(u"old_id"_s, u"string"_s, 20),
                            packetField(u"KhHyZt"_s, u"integer"_s)};
    const QJsonArray row{r.date,    r.party,   u"车主"_s, r.plate,        u""_s,
                         u"陈刚"_s, u""_s,     u"01"_s,   r.operatorName, r.quotation,
                         u""_s,     u"轿车"_s, u""_s,     u"01"_s,        wireAmount(r.partsTotal()),
                         u""_s,     u""_s,     u""_s,     r.partyKind};
    return packetOf(fields, QJsonArray{row});
}
