// Member types: the editor's save (a new type gets its id here; a renamed type's members and
// member rates follow it) and the delete of a type no member carries.
#include "db/transaction.h"
#include "errors.h"
#include "method_table.h"
#include "posting/packet_row.h"
#include "posting/stored_values.h"
#include "settled_bill.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;
using posting::Need;
using posting::PacketRow;

namespace methods {

namespace {

// One right covers adding, changing and deleting types.
constexpr Right editTypes{8, 1};
constexpr int insertMode = 0;
constexpr int changeMode = 1;
constexpr int nameWidth = 50;

// Where a type's name is stored besides Member_Type.
const QString namedBy[] = {u"Member"_s, u"Part_Class_Hyzk"_s, u"Items_Hyzk"_s};
// Paired with namedBy by index, so both arrays must grow together. Member has to stay first:
// Delete_hylx starts at index 1 to reach only the rate tables.
const QString nameColumnOf[] = {u"M_Type"_s, u"M_T_Name"_s, u"M_T_Name"_s};

// A type as read from the editor's packet, already checked by typeOf. The four rates lie between 0
// and 1, and a rate the packet lacks counts as 1.
struct MemberType
{
    QString name;
    double partsRate = 1;
    double itemsRate = 1;
    double careProductsRate = 1;
    double careItemsRate = 1;
    double yuanPerPoint = 0;
    Currency bandStart;
    Currency bandEnd;
    bool memberPrices = false;
};

// The band text of the lists: "升级区间为：5000.00元至8000.00元", or "无" for no band.
QString bandText(Currency start, Currency end)
{
    // Only two zeros mean no band. A band from 0 to 8000 still gets its text,
    // "升级区间为：0.00元至8000.00元".
    if (start.isZero() && end.isZero()) {
        return u"无"_s;
    }
    return u"升级区间为：%1元至%2元"_s.arg(start.toString(2), end.toString(2));
}

// Reads and checks the whole packet without touching the database, so bad values are refused
// before Update_hylx opens its transaction.
MemberType typeOf(const PacketRow &row)
{
    MemberType t;
    t.name = row.text(u"M_T_Name", nameWidth, Need::Required);
    if (t.name.isEmpty()) {
        throw Refusal(u"会员类型不能为空！"_s);
    }
    // Each rate is paired with its packet field, so one loop applies the same default and range
    // check to all four.
    const std::pair<double *, QStringView> rates[] = {{&t.partsRate, u"Dzl"},
                                                      {&t.itemsRate, u"Dzl_Wx"},
                                                      {&t.careProductsRate, u"Mr_cpDzl"},
                                                      {&t.careItemsRate, u"Mr_Dzl"}};
    for (const auto &[rate, field] : rates) {
        *rate = row.has(field) ? row.number(field) : 1.0;
        // Written as a negated range because every comparison with NaN is false: this form refuses
        // NaN, while "< 0 || > 1" would let it through.
        if (!(*rate >= 0 && *rate <= 1)) {
            throw Refusal(u"折扣率应该大于0小于1，请重新输入！"_s);
        }
    }
    t.yuanPerPoint = row.number(u"M_T_Jf");
    if (t.yuanPerPoint < 0) {
        throw Refusal(u"积分金额不能小于0"_s);
    }
    t.bandStart = row.money(u"sx");
    t.bandEnd = row.money(u"xx");
    // Equal ends pass, which is how a type without a band, 0 and 0, is saved.
    if (t.bandEnd < t.bandStart) {
        throw Refusal(u"升级区间上限不能大于下限，请重新输入！"_s);
    }
    t.memberPrices = row.flag(u"UseHydj");
    return t;
}

// The values are bound by position, so their order must match both typeColumns and the column list
// of the INSERT in Update_hylx. The band text is built anew on each save and so follows the two
// amounts.
QVariantList valuesOf(const MemberType &t)
{
    return {t.name,
            t.partsRate,
            t.itemsRate,
            t.careProductsRate,
            t.careItemsRate,
            t.yuanPerPoint,
            posting::bound(t.bandStart),
            posting::bound(t.bandEnd),
            bandText(t.bandStart, t.bandEnd),
            t.memberPrices ? 1 : 0};
}

// Ten placeholders in the order of valuesOf; the id for the WHERE clause is appended after them.
const QString typeColumns = u"M_T_Name = ?, dzl = ?, Dzl_Wx = ?, Mr_cpDzl = ?, Mr_Dzl = ?, M_T_Jf = ?, sx = ?, "
                            "xx = ?, sjbz = ?, Usehydj = ?"_s;

// Members and rates refer to a type by its name, so two types sharing one would mix them up. ownId
// leaves the type itself out of the search, which lets a change keep its name.
void refuseTakenName(db::Transaction &tx, const QString &name, qint64 ownId)
{
    if (tx.scalar(u"SELECT id FROM Member_Type WHERE M_T_Name = ? AND id <> ?"_s, {name, ownId}).isValid()) {
        throw Refusal(u"会员类型“%1”已经存在"_s.arg(name));
    }
}

// Ids arrive as text. " 12 " gives 12, while an empty text, "abc", "0", "-3" or a number too large
// for 64 bits is refused as a type that does not exist.
qint64 typeId(const QString &text)
{
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    if (!ok || id <= 0) {
        throw Refusal(u"会员类型不存在：%1"_s.arg(text));
    }
    return id;
}

// Adds a type when zt is 0 and changes one when it is 1; any other value is a malformed call, not
// a refusal to the user. The id field is read only for a change.
int Update_hylx(MethodContext &ctx, QString &Result_Str, const DataPacket &hylx, qint32 zt)
{
    ctx.requireRight(editTypes.group, editTypes.position);
    if (zt != insertMode && zt != changeMode) {
        throw BadParameters(u"zt 应为 0 或 1，收到 %1"_s.arg(zt));
    }
    const PacketRow row = PacketRow::onlyRow(hylx, u"会员类型数据包");
    const MemberType type = typeOf(row);
    db::Transaction &tx = ctx.beginWrite();
    if (zt == insertMode) {
        // Id 0 excludes nothing that typeId would accept, so a new name is compared with every
        // such type.
        refuseTakenName(tx, type.name, 0);
        tx.exec(u"INSERT INTO Member_Type (M_T_Name, dzl, Dzl_Wx, Mr_cpDzl, Mr_Dzl, M_T_Jf, sx, xx, sjbz, Usehydj) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                valuesOf(type));
        tx.commit();
        return 0;
    }
    const qint64 id = typeId(row.text(u"id", 20));
    // Fetched before the UPDATE, since afterwards the old name, the only link to the type's
    // members and rates, would be gone.
    const QVariant oldName = tx.scalar(u"SELECT M_T_Name FROM Member_Type WHERE id = ?"_s, {id});
    if (!oldName.isValid()) {
        throw Refusal(u"会员类型不存在：%1"_s.arg(id));
    }
    refuseTakenName(tx, type.name, id);
    tx.exec(u"UPDATE Member_Type SET %1 WHERE id = ?"_s.arg(typeColumns), valuesOf(type) + QVariantList{id});
    // Renaming 金卡 to 白金卡 rewrites Member.M_Type and the M_T_Name of both rate tables in the same
    // transaction. Without this they would point to a type that no longer exists.
    if (oldName.toString() != type.name) {
        for (int i = 0; i < int(std::size(namedBy)); ++i) {
            tx.exec(u"UPDATE %1 SET %2 = ? WHERE %2 = ?"_s.arg(namedBy[i], nameColumnOf[i]),
                    {type.name, oldName.toString()});
        }
    }
    tx.commit();
    return 0;
}

// Deletes a type by its id. The name is looked up first because members and rates are found by
// name. The member count runs before the first DELETE, so a type still in use is refused with
// nothing removed.
int Delete_hylx(MethodContext &ctx, QString &Result_Str, const QString &lx_id)
{
    ctx.requireRight(editTypes.group, editTypes.position);
    const qint64 id = typeId(lx_id);
    db::Transaction &tx = ctx.beginWrite();
    const QVariant name = tx.scalar(u"SELECT M_T_Name FROM Member_Type WHERE id = ?"_s, {id});
    if (!name.isValid()) {
        throw Refusal(u"会员类型不存在：%1"_s.arg(id));
    }
    const int members = tx.scalar(u"SELECT COUNT(*) FROM Member WHERE M_Type = ?"_s, {name}).toInt();
    if (members > 0) {
        throw Refusal(u"还有%1个会员属于会员类型“%2”，不能删除"_s.arg(members).arg(name.toString()));
    }
    // The type's rates of part categories and service items go with it.
    for (int i = 1; i < int(std::size(namedBy)); ++i) {
        tx.exec(u"DELETE FROM %1 WHERE %2 = ?"_s.arg(namedBy[i], nameColumnOf[i]), {name});
    }
    tx.exec(u"DELETE FROM Member_Type WHERE id = ?"_s, {id});
    tx.commit();
    return 0;
}

} // namespace

void addMemberTypeMethods(MethodTable &table)
{
    table.add("Update_hylx", Update_hylx);
    table.add("Delete_hylx", Delete_hylx);
}

} // namespace methods
