// The member-type discount rates of a part category (Update_Pj_Hyzk) and of a service item
// (Update_Items_Hyzk): each row replaces the rate of its member type for its category or item.
#include "db/transaction.h"
#include "errors.h"
#include "method_table.h"
#include "posting/packet_row.h"
#include "settled_bill.h"

using namespace Qt::Literals::StringLiterals;
using posting::Need;
using posting::PacketRow;

namespace methods {

namespace {

// A category's rates are set from the parts screen (parts right 3), an item's from the service
// items screen (service-item right 9).
constexpr Right categoryRates{1, 3};
constexpr Right itemRates{1, 9};

struct RateTable
{
    QString table;
    QString keyColumn;
    // Where the key must exist, and how a missing one is named.
    QString ownerSql;
    QString unknownOwner;
};

void saveRates(MethodContext &ctx, const RateTable &rates, Right right, const DataPacket &packet)
{
    ctx.requireRight(right.group, right.position);
    db::Transaction &tx = ctx.beginWrite();
    for (int r = 0; r < packet.rowCount(); ++r) {
        const PacketRow row(packet, r);
        const QString key = row.text(rates.keyColumn, 50, Need::Required);
        const QString memberType = row.text(u"M_T_Name", 50, Need::Required);
        const double rate = row.number(row.has(u"Dzl") ? u"Dzl" : u"dzl", Need::Required);
        if (!(rate > 0 && rate <= 1)) {
            throw Refusal(u"会员类型“%1”的折扣率必须大于0且不大于1"_s.arg(memberType));
        }
        if (!tx.scalar(rates.ownerSql, {key}).isValid()) {
            throw Refusal(rates.unknownOwner.arg(key));
        }
        if (!tx.scalar(u"SELECT id FROM Member_Type WHERE M_T_Name = ?"_s, {memberType}).isValid()) {
            throw Refusal(u"会员类型不存在：%1"_s.arg(memberType));
        }
        tx.exec(u"DELETE FROM %1 WHERE %2 = ? AND M_T_Name = ?"_s.arg(rates.table, rates.keyColumn), {key, memberType});
        tx.exec(u"INSERT INTO %1 (%2, M_T_Name, dzl) VALUES (?, ?, ?)"_s.arg(rates.table, rates.keyColumn),
                {key, memberType, rate});
    }
    tx.commit();
}

int Update_Pj_Hyzk(MethodContext &ctx, QString &Result_Str, const DataPacket &v1)
{
    saveRates(
        ctx,
        {u"Part_Class_Hyzk"_s, u"P_ID"_s, u"SELECT ID FROM Part_Class WHERE Child_Num = ?"_s, u"配件类型不存在：%1"_s},
        categoryRates, v1);
    return 0;
}

int Update_Items_Hyzk(MethodContext &ctx, QString &Result_Str, const DataPacket &v1)
{
    saveRates(ctx,
              {u"Items_Hyzk"_s, u"R_ID"_s, u"SELECT R_ID FROM RepairBasic WHERE R_ID = ?"_s, u"维修项目不存在：%1"_s},
              itemRates, v1);
    return 0;
}

} // namespace

void addMemberRateMethods(MethodTable &table)
{
    table.add("Update_Pj_Hyzk", Update_Pj_Hyzk);
    table.add("Update_Items_Hyzk", Update_Items_Hyzk);
}

} // namespace methods
