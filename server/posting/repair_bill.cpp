/*
 * Turns the four packets of a repair order into one RepairBill and tests that its pieces fit
 * together. The readers take each row through PacketRow, which refuses badly formed fields, while
 * checkRepairLines throws Refusal for values that are readable but contradict each other. The line
 * key ties the lists: a commission names the key of its service line, and staffListsOf groups the
 * names by the same key. The readers compare nothing across rows or packets, so checkRepairLines
 * has to run before the bill is written.
 */
#include "repair_bill.h"

#include "errors.h"
#include "packet_row.h"

#include <QSet>
#include <case_blind.h>
#include <money_rules.h>

using namespace Qt::Literals::StringLiterals;

namespace posting {

namespace {

// Widths are in UTF-16 units, as QString counts them; a longer text is refused by PacketRow::text,
// not cut.
constexpr int idWidth = 50;
constexpr int billIdWidth = 20;
constexpr int nameWidth = 100;
constexpr int wideNameWidth = 200;
constexpr int remarkWidth = 250;
constexpr int lineRemarkWidth = 200;
constexpr int shortWidth = 20;
constexpr int faultWidth = 200;
constexpr double maxCommissionPercent = 100; // tcbl is a percentage of the line

// Required on Date_Time demands a value, but on yfje and sfje only the column: a NULL amount there
// reads as 0.
RepairHeader readHeader(const DataPacket &packet)
{
    const PacketRow row = PacketRow::onlyRow(packet, u"维修单表头");
    RepairHeader h;
    BillHeader &b = h.bill;
    b.date = row.dateTime(u"Date_Time", Need::Required);
    b.counterpartyId = row.text(u"Provide_id", billIdWidth);
    b.counterpartyName = row.text(u"Provide_Name", nameWidth);
    b.remark = row.text(u"bz", remarkWidth);
    b.handler = row.text(u"Personnel_Name", idWidth);
    b.operatorName = row.text(u"U_Name", idWidth);
    b.replacedId = row.text(u"Temp_ID", billIdWidth);
    b.paymentMethod = row.text(u"fkfs", idWidth);
    b.warehouse = row.text(u"ckmc", shortWidth);
    b.branchId = row.text(u"Chain_ID", idWidth);
    b.due = row.money(u"yfje", Need::Required);
    b.paid = row.money(u"sfje", Need::Required);
    b.discount = row.money(u"yhje");
    b.prepaymentUsed = row.money(u"yfk");
    // A missing KhHyZt reads as 0, the customer. The value is checked before the cast so that no
    // other number becomes a Counterparty.
    const qint64 kind = row.integer(u"KhHyZt");
    if (kind != int(bills::Counterparty::Customer) && kind != int(bills::Counterparty::Member)) {
        throw BadParameters(u"字段 KhHyZt 只能是 0 或 1"_s);
    }
    b.counterparty = bills::Counterparty(kind);
    h.quotationId = row.text(u"Quotations_ID", billIdWidth);
    h.repaymentDate = row.dateTime(u"HK_Date_Time").date();
    h.partsTotal = row.money(u"pj_je");
    h.labourTotal = row.money(u"wx_je");
    h.otherCharges = row.money(u"Other_je");
    h.fee = row.money(u"Glf");
    h.tax = row.money(u"Sjje");
    h.feeRate = row.number(u"Glf_Bl");
    h.taxRate = row.number(u"Sjje_Bl");
    // What the order charges besides its part lines: labour 200, other 30, fee 10 and tax 5 make
    // 245. partsTotal is left out, since the parts travel as lines of the bill.
    b.charges = h.labourTotal + h.otherCharges + h.fee + h.tax;
    RepairVehicle &v = h.vehicle;
    v.plate = row.text(u"CarNO", idWidth);
    v.brandAndModel = row.text(u"Car_Type", nameWidth);
    v.linkman = row.text(u"Linkman", idWidth);
    v.phone = row.text(u"Tel", idWidth);
    v.category = row.text(u"wxlb", idWidth);
    v.begin = row.dateTime(u"Begin_Date_Time");
    v.end = row.dateTime(u"End_Date_Time");
    v.fuel = row.text(u"yl", shortWidth);
    v.mileage = row.integer(u"lcs");
    v.senderPhone = row.text(u"sxr_Tel", idWidth);
    v.fault = row.text(u"gzms", faultWidth);
    v.engineNo = row.text(u"fdjh", idWidth);
    v.vin = row.text(u"cjh", idWidth);
    v.nextService = row.dateTime(u"Next_by").date();
    v.nextMileage = row.integer(u"Next_Lc");
    v.insurer = row.text(u"Bxgs", nameWidth);
    v.assessor = row.text(u"Bxgs_Dsy", idWidth);
    v.receptionist = row.text(u"Wx_Jdy", idWidth);
    v.colour = row.text(u"Car_Ys", idWidth);
    return h;
}

ServiceLine readService(const DataPacket &packet, int index)
{
    const PacketRow row(packet, index);
    ServiceLine s;
    // A NULL ID reads as 0, so two such lines share key 0 and checkRepairLines refuses the second.
    s.key = row.integer(u"ID", Need::Required);
    s.itemId = row.text(u"P_id", idWidth, Need::Required);
    s.itemName = row.text(u"r_name", nameWidth);
    s.unitPrice = row.money(u"dj", Need::Required);
    // A packet without dzl means full price. Where the column exists, a NULL reads as 0 and
    // checkRepairLines refuses the line.
    s.discountRate = row.has(u"dzl") ? row.number(u"dzl") : 1.0;
    s.quantity = row.quantity(u"sl", Need::Required);
    s.sentTotal = row.money(u"ze");
    s.remark = row.text(u"bz", lineRemarkWidth);
    s.expense = row.money(u"R_Expense");
    s.fetchMoney = row.money(u"R_FetchMoney");
    s.itemRemark = row.text(u"R_BZ", nameWidth);
    // Read without a limit; the staff list a settled bill stores is built by staffListsOf from the
    // commission rows, not from this text.
    s.staff = row.text(u"Personnel_Name", 0);
    return s;
}

RepairPartLine readPart(const DataPacket &packet, int index)
{
    const PacketRow row(packet, index);
    RepairPartLine p;
    BillLine &l = p.line;
    l.partId = row.text(u"p_id", idWidth, Need::Required);
    l.partName = row.text(u"p_name", nameWidth);
    l.unitPrice = row.money(u"dj", Need::Required);
    l.discountRate = row.has(u"dzl") ? row.number(u"dzl") : 1.0;
    l.quantity = row.quantity(u"sl", Need::Required);
    // Keeps an absent zje apart from a sent 0, since money() reads both as 0.
    l.hasSentTotal = row.has(u"zje");
    l.sentTotal = row.money(u"zje");
    l.remark = row.text(u"bz", lineRemarkWidth);
    l.unit = row.text(u"P_Unit", idWidth);
    l.warehouse = row.text(u"W_Name", idWidth);
    l.category = row.text(u"cx", idWidth);
    l.typedCost = row.money(u"cb");
    // The supplier id alone decides whether the part is bought in; without it the other supplier
    // fields are not read and transfer stays empty.
    const QString supplier = row.text(u"Ghs_id", billIdWidth);
    if (!supplier.isEmpty()) {
        Transfer t;
        t.supplierId = supplier;
        t.supplierName = row.text(u"Ghs_Name", wideNameWidth);
        t.unitCost = row.money(u"rkje");
        t.quantity = row.quantity(u"rksl");
        t.onAccount = row.flag(u"rkqk");
        t.account = row.text(u"rkfkfs", idWidth);
        p.transfer = t;
    }
    return p;
}

StaffCommission readCommission(const DataPacket &packet, int index)
{
    const PacketRow row(packet, index);
    StaffCommission c;
    c.key = row.integer(u"ID", Need::Required);
    c.staffId = row.text(u"ygid", idWidth);
    c.staffName = row.text(u"ygmc", idWidth);
    c.amount = row.money(u"tcje");
    c.code = row.text(u"mcjm", shortWidth);
    c.remark = row.text(u"bz", idWidth);
    c.expense = row.money(u"R_Expense");
    c.fetchMoney = row.money(u"R_FetchMoney");
    c.itemRemark = row.text(u"R_BZ", nameWidth);
    c.kind = row.text(u"tczt", shortWidth);
    c.rate = row.number(u"tcbl");
    return c;
}

} // namespace

QList<ServiceLine> readServiceLines(const DataPacket &services)
{
    QList<ServiceLine> lines;
    for (int i = 0; i < services.rowCount(); ++i) {
        lines << readService(services, i);
    }
    return lines;
}

QList<StaffCommission> readCommissions(const DataPacket &commissions)
{
    QList<StaffCommission> rows;
    for (int i = 0; i < commissions.rowCount(); ++i) {
        rows << readCommission(commissions, i);
    }
    return rows;
}

QList<RepairPartLine> readPartLines(const DataPacket &parts)
{
    QList<RepairPartLine> lines;
    for (int i = 0; i < parts.rowCount(); ++i) {
        lines << readPart(parts, i);
    }
    return lines;
}

RepairBill readRepairBill(const DataPacket &header, const DataPacket &services, const DataPacket &parts,
                          const DataPacket &commissions)
{
    RepairBill bill;
    bill.header = readHeader(header);
    bill.services = readServiceLines(services);
    bill.parts = readPartLines(parts);
    bill.commissions = readCommissions(commissions);
    return bill;
}

// operator[] starts a new key with an empty string, so rows A and B of key 7 give "A;B;" in packet
// order. A key without commissions has no entry, and value() on the result then gives an empty
// string.
QHash<qint64, QString> staffListsOf(const QList<StaffCommission> &commissions)
{
    QHash<qint64, QString> lists;
    for (const StaffCommission &c : commissions) {
        lists[c.key] += c.staffName + u';';
    }
    return lists;
}

// The order of the loops matters: the service lines fill keys and the labour sum, and the
// commissions are tested last against the finished keys. Throws at the first mismatch and changes
// nothing.
void checkRepairLines(const RepairBill &bill)
{
    if (bill.services.isEmpty() && bill.parts.isEmpty()) {
        throw Refusal(u"单据没有维修项目和配件明细，不能保存！"_s);
    }
    QSet<qint64> keys;
    Currency labour;
    for (const ServiceLine &s : bill.services) {
        if (s.quantity <= 0) {
            throw Refusal(u"维修项目[%1]的数量必须大于0！"_s.arg(s.itemId));
        }
        if (s.unitPrice < Currency()) {
            throw Refusal(u"维修项目[%1]的单价不能为负数！"_s.arg(s.itemId));
        }
        if (s.discountRate <= 0 || s.discountRate > 1) {
            throw Refusal(u"维修项目[%1]的折扣率必须大于0且不大于1！"_s.arg(s.itemId));
        }
        // The total is worked out again from its factors: 100 at rate 0.9 times 2 is 180, and the
        // ze the client sent must agree with it.
        const Currency total = money::lineTotal(s.unitPrice, s.discountRate, s.quantity);
        if (!money::agrees(s.sentTotal, total)) {
            throw Refusal(u"维修项目[%1]的金额[%2]与单价×数量×折扣率[%3]不符！"_s.arg(s.itemId, s.sentTotal.toString(2),
                                                                                      total.toString(2)));
        }
        // Commissions find their line by this key; with two lines on one key, each would be given
        // the whole commission sum.
        if (keys.contains(s.key)) {
            throw Refusal(u"维修项目[%1]的行号[%2]重复，请重新添加该项目！"_s.arg(s.itemId).arg(s.key));
        }
        keys.insert(s.key);
        labour += total;
    }
    if (!money::agrees(bill.header.labourTotal, labour)) {
        throw Refusal(
            u"单据维修金额[%1]与维修项目合计[%2]不符！"_s.arg(bill.header.labourTotal.toString(2), labour.toString(2)));
    }
    Currency parts;
    for (const RepairPartLine &p : bill.parts) {
        if (p.line.quantity <= 0) {
            throw Refusal(u"配件[%1]的数量必须大于0！"_s.arg(p.line.partId));
        }
        if (p.line.unitPrice < Currency()) {
            throw Refusal(u"配件[%1]的单价不能为负数！"_s.arg(p.line.partId));
        }
        if (p.line.discountRate <= 0 || p.line.discountRate > 1) {
            throw Refusal(u"配件[%1]的折扣率必须大于0且不大于1！"_s.arg(p.line.partId));
        }
        // Only the sum of the parts is compared with the header here; the zje of a single line is
        // not.
        parts += money::lineTotal(p.line.unitPrice, p.line.discountRate, p.line.quantity);
    }
    if (!money::agrees(bill.header.partsTotal, parts)) {
        throw Refusal(
            u"单据配件金额[%1]与配件明细合计[%2]不符！"_s.arg(bill.header.partsTotal.toString(2), parts.toString(2)));
    }
    QSet<QString> staffPerLine;
    for (const StaffCommission &c : bill.commissions) {
        if (!keys.contains(c.key)) {
            throw Refusal(u"员工[%1]的提成没有对应的维修项目！"_s.arg(c.staffName));
        }
        if (c.amount < Currency() || c.rate < 0) {
            throw Refusal(u"员工[%1]的提成不能为负数！"_s.arg(c.staffName));
        }
        if (c.rate > maxCommissionPercent) {
            throw Refusal(u"员工[%1]的提成比例[%2%]不能大于100%！"_s.arg(c.staffName).arg(c.rate));
        }
        // The separator keeps key 1 with staff 23 apart from key 12 with staff 3. The case-blind
        // key makes ids that differ only in case one person, and two rows with an empty id on the
        // same line count as a repeat.
        const QString slot = QString::number(c.key) + u'\x1f' + case_blind::key(c.staffId);
        if (staffPerLine.contains(slot)) {
            throw Refusal(u"员工[%1]在同一维修项目中重复提成！"_s.arg(c.staffName));
        }
        staffPerLine.insert(slot);
    }
}

} // namespace posting
