/*
 * Turns the packets of the member money methods into posting values and checks the right those
 * methods share. The functions keep no state and write nothing; commissionsOf only queries the
 * staff table through the caller's transaction. Bad input leaves as a Refusal, so a caller should
 * run them before it posts.
 */
#include "member_money_packets.h"

#include "errors.h"

using namespace Qt::Literals::StringLiterals;
using posting::PacketRow;

namespace methods {

// The members right is tried first, and its Refusal only leads to the second try. A user with
// neither right therefore sees the refusal for the car-care group. Other exceptions pass straight
// through.
void requireMemberMoneyRight(MethodContext &ctx)
{
    constexpr int memberGroup = 8;
    constexpr int carCareGroup = 9;
    constexpr int payments = 7;
    try {
        ctx.requireRight(memberGroup, payments);
    } catch (const Refusal &) {
        ctx.requireRight(carCareGroup, payments);
    }
}

QList<posting::Commission> commissionsOf(db::SqlRunner &tx, const DataPacket &packet)
{
    QList<posting::Commission> found;
    for (int r = 0; r < packet.rowCount(); ++r) {
        const PacketRow row(packet, r);
        const Currency amount = row.money(u"tcje");
        // Skipped before the name is looked at, so a row left at 0 may have an empty or unknown
        // staff name.
        if (amount.isZero()) {
            continue;
        }
        const QString staff = row.text(u"ygmc", 50);
        if (amount < Currency()) {
            throw Refusal(u"员工“%1”的提成金额不能为负数"_s.arg(staff));
        }
        if (!tx.scalar(u"SELECT Personnel_Name FROM PersonnelBasic WHERE Personnel_Name = ?"_s, {staff}).isValid()) {
            throw Refusal(u"员工“%1”不存在"_s.arg(staff));
        }
        found << posting::Commission{staff, amount, row.number(u"tcbl")};
    }
    return found;
}

posting::PaymentSplit splitOf(const PacketRow &row, const SplitFields &f)
{
    posting::PaymentSplit s;
    s.cash = row.money(f.cash);
    // An empty card field name means the caller's packet has no such payment, and the part counts
    // as 0. The other three names must be given, while wx and zfb are fixed for all callers.
    s.card = f.card.isEmpty() ? Currency() : row.money(f.card);
    s.creditCard = row.money(f.creditCard);
    s.voucher = row.money(f.voucher);
    s.weChat = row.money(u"wx");
    s.alipay = row.money(u"zfb");
    return s;
}

} // namespace methods
