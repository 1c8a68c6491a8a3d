// Prospective members (Member_Temp): the prospects screen saves one prospect, new or changed, and
// deletes one, each under its members' right. A new prospect belongs to the saving operator's
// branch and joins today; the short code of its name is made here.
#include "db/transaction.h"
#include "errors.h"
#include "method_table.h"
#include "posting/packet_row.h"
#include "rightful_write.h"
#include "settled_bill.h"

#include <PYIndexUnit.h>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;
using posting::Need;
using posting::PacketRow;

namespace methods {

namespace {

constexpr Right addProspect{8, 3};
constexpr Right changeProspect{8, 4};
constexpr Right deleteProspect{8, 5};

struct Prospect
{
    QString name;
    QString tel;
    QString address;
    QString adviser;
    QString remark;
};

Prospect prospectOf(const DataPacket &v0)
{
    const PacketRow row = PacketRow::onlyRow(v0, u"意向会员数据包");
    Prospect p;
    p.name = row.text(u"Member_Name", 200, Need::Required).trimmed();
    if (p.name.isEmpty()) {
        throw Refusal(u"会员姓名不能为空！"_s);
    }
    p.tel = row.text(u"Member_Tel", 50);
    p.address = row.text(u"Member_Add", 250);
    p.adviser = row.text(u"Staff_Name", 50);
    p.remark = row.text(u"bz", 250);
    return p;
}

// v0: one row of Member_Name, Member_Tel, Member_Add, Staff_Name, bz. id 0 adds the prospect and
// returns its new id; any other id changes that prospect, which must exist.
int Save_Member_Temp(MethodContext &ctx, QString &Result_Str, const DataPacket &v0, qint32 &id)
{
    requireAnyRight(ctx, {addProspect, changeProspect});
    const Prospect p = prospectOf(v0);
    const QString code = PYIndexUnit::GetStrPYIndex(p.name);
    if (id == 0) {
        ctx.requireRight(addProspect.group, addProspect.position);
        db::Transaction &tx = ctx.beginWrite();
        const QString branch =
            tx.scalar(u"SELECT Chain_ID FROM Users WHERE U_Name = ?"_s, {ctx.requireSession().uName}).toString();
        const QVariant newId = tx.scalar(
            u"INSERT INTO Member_Temp (Member_Name, Member_Name_Code, Member_Tel, Member_Add, Staff_Name, "
            "bz, Member_JoinDate, Chain_ID) VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"_s,
            {p.name, code, p.tel, p.address, p.adviser, p.remark, ctx.now().date().toString(u"yyyy-MM-dd"_s), branch});
        tx.commit();
        id = qint32(newId.toLongLong());
        return 0;
    }
    ctx.requireRight(changeProspect.group, changeProspect.position);
    db::Transaction &tx = ctx.beginWrite();
    const QSqlQuery q = tx.exec(u"UPDATE Member_Temp SET Member_Name = ?, Member_Name_Code = ?, Member_Tel = ?, "
                                "Member_Add = ?, Staff_Name = ?, bz = ? WHERE id = ?"_s,
                                {p.name, code, p.tel, p.address, p.adviser, p.remark, id});
    if (q.numRowsAffected() != 1) {
        throw Refusal(u"意向会员不存在：%1"_s.arg(id));
    }
    tx.commit();
    return 0;
}

int Delete_Member_Temp(MethodContext &ctx, QString &Result_Str, qint32 id)
{
    ctx.requireRight(deleteProspect.group, deleteProspect.position);
    db::Transaction &tx = ctx.beginWrite();
    const QSqlQuery q = tx.exec(u"DELETE FROM Member_Temp WHERE id = ?"_s, {id});
    if (q.numRowsAffected() != 1) {
        throw Refusal(u"意向会员不存在：%1"_s.arg(id));
    }
    tx.commit();
    return 0;
}

} // namespace

void addMemberProspectMethods(MethodTable &table)
{
    table.add("Save_Member_Temp", Save_Member_Temp);
    table.add("Delete_Member_Temp", Delete_Member_Temp);
}

} // namespace methods
