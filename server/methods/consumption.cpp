// Consumption at the car-care counter: the settled bill of services, products and package uses,
// its parked lines, and its void, each posted through the posting core.
#include "db/transaction.h"
#include "errors.h"
#include "method_table.h"
#include "posting/member_consumption.h"
#include "posting/packet_row.h"
#include "settled_bill.h"

using namespace Qt::Literals::StringLiterals;
using posting::Need;
using posting::PacketRow;

namespace methods {

namespace {

// Car-care rights (group 9).
constexpr Right walkInConsumption{9, 1};
constexpr Right debt{9, 4};
constexpr Right discount{9, 5};
constexpr Right voidBill{9, 6};
// A temporary save replaces the member's parked lines, which the counter lets only the holder of
// the void right delete ("删除临时消费"); the checkout itself tests no right for it.
constexpr Right parkLines = voidBill;

// Reads every row of the packet in order. The cells fill posting::ConsumptionLine by position, so
// a field added to or moved in that struct must be matched here and in productsOf.
QList<posting::ConsumptionLine> servicesOf(const DataPacket &packet)
{
    QList<posting::ConsumptionLine> lines;
    for (int r = 0; r < packet.rowCount(); ++r) {
        const PacketRow row(packet, r);
        // The last two cells stay empty for a service: they are the places where productsOf puts
        // W_Name and dw.
        lines << posting::ConsumptionLine{row.integer(u"ID", Need::Required),
                                          row.text(u"T_ID", 50, Need::Required),
                                          row.text(u"S_Name", 100),
                                          row.quantity(u"sl", Need::Required),
                                          row.money(u"dj", Need::Required),
                                          row.money(u"ZJE", Need::Required),
                                          row.text(u"tcbz", 200),
                                          {},
                                          {}};
    }
    return lines;
}

// Differs from servicesOf in the name column (P_Name, up to 200 characters) and in filling the
// warehouse and unit cells. Checkout and temporary save both read their lines through these two
// functions, so a change here reaches both.
QList<posting::ConsumptionLine> productsOf(const DataPacket &packet)
{
    QList<posting::ConsumptionLine> lines;
    for (int r = 0; r < packet.rowCount(); ++r) {
        const PacketRow row(packet, r);
        lines << posting::ConsumptionLine{row.integer(u"ID", Need::Required),
                                          row.text(u"T_ID", 50, Need::Required),
                                          row.text(u"P_Name", 200),
                                          row.quantity(u"sl", Need::Required),
                                          row.money(u"dj", Need::Required),
                                          row.money(u"ZJE", Need::Required),
                                          row.text(u"tcbz", 200),
                                          row.text(u"W_Name", 50),
                                          row.text(u"dw", 50)};
    }
    return lines;
}

// The ticked lines of the member's packages; the others travel along and are ignored.
QList<posting::PackageUse> usesOf(const DataPacket &packet)
{
    QList<posting::PackageUse> uses;
    for (int r = 0; r < packet.rowCount(); ++r) {
        const PacketRow row(packet, r);
        // The tick is tested before anything else is read, so the required ID and Package_XFCS are
        // asked for only on ticked rows.
        if (!row.flag(u"xzzt")) {
            continue;
        }
        posting::PackageUse use;
        use.balanceId = row.integer(u"ID", Need::Required);
        use.count = row.integer(u"Package_XFCS", Need::Required);
        use.staff = row.text(u"ygtc", 200);
        use.warehouse = row.text(u"W_Name", 50);
        use.item = row.text(u"S_ID", 50);
        use.name = row.text(u"S_Name", 100);
        // Only Package_LX 1 makes the use a product; any other value leaves it a service.
        use.product = row.integer(u"Package_LX") == 1;
        use.unitPrice = row.money(u"Package_DJ");
        uses << use;
    }
    return uses;
}

// Turns each row into a commission for one staff member on one line. Both codes are checked before
// use, and one bad row refuses the whole packet.
QList<posting::LineCommission> commissionsOf(const DataPacket &packet)
{
    constexpr qint64 fixedAmount = 2;
    constexpr qint64 percentage = 3;
    QList<posting::LineCommission> found;
    for (int r = 0; r < packet.rowCount(); ++r) {
        const PacketRow row(packet, r);
        const qint64 kind = row.integer(u"tclx", Need::Required);
        const qint64 lineKind = row.integer(u"zt", Need::Required);
        if (kind != fixedAmount && kind != percentage) {
            throw BadParameters(u"tclx 应为 2 或 3，收到 %1"_s.arg(kind));
        }
        // The range must be tested while the value is still an integer: the cast to
        // ConsumptionLineKind below would accept any number. The test relies on the enum running
        // without gaps from Service to ServiceUse.
        if (lineKind < int(posting::ConsumptionLineKind::Service) ||
            lineKind > int(posting::ConsumptionLineKind::ServiceUse)) {
            throw BadParameters(u"zt 应为 1、2 或 3，收到 %1"_s.arg(lineKind));
        }
        // Rate (tcbl) and amount (tcje) are both passed on whatever the kind is; the flag kind ==
        // percentage tells the posting which of them counts.
        found << posting::LineCommission{row.integer(u"ID", Need::Required),
                                         posting::ConsumptionLineKind(lineKind),
                                         row.text(u"Staff_name", 50, Need::Required),
                                         kind == percentage,
                                         row.number(u"tcbl"),
                                         row.money(u"tcje")};
    }
    return found;
}

// Collects the money side of the bill from the header row. Card, due and paid are required, while
// discount and the split by means of payment are optional. Nothing is compared here: the rights
// that depend on these amounts are tested by the caller.
posting::MemberPayment paymentOf(MethodContext &ctx, const PacketRow &row)
{
    posting::MemberPayment p;
    p.card = row.text(u"Member_ID", 50, Need::Required);
    p.due = row.money(u"ys", Need::Required);
    p.paid = row.money(u"ss", Need::Required);
    p.discount = row.money(u"yh");
    p.split.cash = row.money(u"ssxj");
    p.split.card = row.money(u"CZK");
    p.split.creditCard = row.money(u"Xyk");
    p.split.voucher = row.money(u"DJQ");
    p.split.weChat = row.money(u"Wx");
    p.split.alipay = row.money(u"Zfb");
    p.account = row.text(u"fkfs", 50);
    p.remark = row.text(u"bz", 100);
    p.content = row.text(u"NR", 100);
    // The operator comes from sessionOperator, which is given the session's context as well as the
    // packet's U_Name, so the packet's name is not taken over directly here.
    p.operatorName = sessionOperator(ctx, row.text(u"U_Name", 50));
    p.branchId = row.text(u"Chain_ID", 50);
    p.branchName = row.text(u"Chain_Name", 100);
    return p;
}

// The header's points (Consumption_Integral) are the client's and are ignored: the server works
// the bill's points out from the scheme.
int Update_Save_Consumption(MethodContext &ctx, QString &Result_Str, QString &ID, const DataPacket &V_Fw,
                            const DataPacket &V_Cp, const DataPacket &V_Tc, const DataPacket &V_Dj,
                            const DataPacket &V_Ygtc)
{
    // All packets are turned into the Consumption before beginWrite, so a malformed one is refused
    // without a write transaction having been opened.
    const PacketRow header = PacketRow::onlyRow(V_Dj, u"消费单数据包");
    posting::Consumption c;
    c.payment = paymentOf(ctx, header);
    c.services = servicesOf(V_Fw);
    c.products = productsOf(V_Cp);
    c.uses = usesOf(V_Tc);
    c.commissions = commissionsOf(V_Ygtc);
    c.plate = header.text(u"CpNO", 50);
    // Read for every bill, but kept only for the walk-in card; the member branch below blanks it
    // again.
    c.prospect = {header.text(u"Temp_M_Name", 20), header.text(u"Temp_M_Tel", 50), header.text(u"Temp_M_Add", 100),
                  header.text(u"Temp_M_Bz", 100)};
    // The walk-in card has a right of its own. For any other card the prospect's name, telephone,
    // address and note are dropped, so they cannot travel along with a member's bill.
    if (c.payment.card == posting::walkInCard) {
        ctx.requireRight(walkInConsumption.group, walkInConsumption.position);
    } else {
        c.prospect = {};
    }
    // What neither payment nor discount covers becomes debt. With 100 due, 80 paid and 10
    // discount, 90 < 100 asks for the debt right, and the discount asks for its own right below.
    // With 80 paid and 20 discount the bill is covered and only the discount right is needed.
    if (c.payment.paid + c.payment.discount < c.payment.due) {
        ctx.requireRight(debt.group, debt.position);
    }
    if (c.payment.discount > Currency()) {
        ctx.requireRight(discount.group, discount.position);
    }
    db::Transaction &tx = ctx.beginWrite();
    // The ID handed back to the client is the one the posting returns. Every right has been tested
    // by now, so the transaction holds nothing but the posting and its commit.
    ID = posting::postConsumption(tx, c, ctx.now());
    tx.commit();
    return 0;
}

// Stores the lines without settling them: no payment, commission or plate is taken, and no bill ID
// goes back. Lines are read by the same functions as at checkout, so the same fields are required.
int Update_TempSave_Consumption(MethodContext &ctx, QString &Result_Str, const QString &Member_ID,
                                const QString &U_name, const DataPacket &V_Fw, const DataPacket &V_Cp,
                                const DataPacket &V_Tc)
{
    ctx.requireRight(parkLines.group, parkLines.position);
    // Trimmed first, because the comparison with walkInCard is exact and a padded card would
    // otherwise slip past it. Parked lines belong to a card, so an empty or walk-in card has
    // nothing to hang them on.
    const QString card = Member_ID.trimmed();
    if (card.isEmpty() || card == posting::walkInCard) {
        throw Refusal(u"只有会员才能临时保存消费单！"_s);
    }
    const QString operatorName = sessionOperator(ctx, U_name.trimmed());
    const QList<posting::ConsumptionLine> services = servicesOf(V_Fw);
    const QList<posting::ConsumptionLine> products = productsOf(V_Cp);
    const QList<posting::PackageUse> uses = usesOf(V_Tc);
    db::Transaction &tx = ctx.beginWrite();
    // The three lists go over in one call, even when some are empty, and the commit follows only
    // if that call returns.
    posting::parkConsumption(tx, card, operatorName, services, products, uses, ctx.now());
    tx.commit();
    return 0;
}

// The points taken back are the stored ones; the argument is the client's and is ignored.
int Delete_Consumption(MethodContext &ctx, QString &Result_Str, const QString &Member_ID, const QString &dj_id,
                       const QString &u_name, const QString &Chain_ID, qint32 Consumption_Integral)
{
    // The parameter stays in the signature although nothing reads it, because the method table
    // registers the function with its full argument list.
    Q_UNUSED(Chain_ID)
    Q_UNUSED(Consumption_Integral)
    ctx.requireRight(voidBill.group, voidBill.position);
    const QString operatorName = sessionOperator(ctx, u_name.trimmed());
    db::Transaction &tx = ctx.beginWrite();
    // The card is passed beside the bill's ID, both trimmed. Any refusal thrown by the posting
    // leaves before the commit.
    posting::voidConsumption(tx, Member_ID.trimmed(), dj_id.trimmed(), operatorName, ctx.now());
    tx.commit();
    return 0;
}

} // namespace

// The handlers sit in the unnamed namespace, so this registration is the only way to reach them
// from outside. The strings are the names they are called by and must stay as callers know them.
void addConsumptionMethods(MethodTable &table)
{
    table.add("Update_Save_Consumption", Update_Save_Consumption);
    table.add("Update_TempSave_Consumption", Update_TempSave_Consumption);
    table.add("Delete_Consumption", Delete_Consumption);
}

} // namespace methods
