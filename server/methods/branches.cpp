// Branches: the editor's save (Update_Chain) and the delete of a branch nothing names any more
// (Delete_Chain). The head office "01" is neither stopped nor deleted. Both need the branch right.
#include "code_references.h"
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

// Position 27 of rights group 1, tested by both methods before they look at their input.
constexpr Right branchSettings{1, 27};
const QString headOffice = u"01"_s;

// Where bills, money rows, customers, members, operators and staff name a branch by its id.
constexpr CodeReference branchIdColumns[] = {
    {u"PJ_CK", u"Chain_ID", nullptr},
    {u"PJ_RK", u"Chain_ID", nullptr},
    {u"PJ_CK_Temp", u"Chain_ID", nullptr},
    {u"TempSheet", u"Chain_ID", nullptr},
    {u"StockChange", u"Chain_ID", nullptr},
    {u"StockPD", u"Chain_ID", nullptr},
    {u"pgd", u"Chain_ID", nullptr},
    {u"lld", u"Chain_ID", nullptr},
    {u"CustomerBasic", u"Chain_ID", nullptr},
    {u"Kdxx", u"Chain_ID", nullptr},
    {u"Member", u"Chain_ID", nullptr},
    {u"Member_Temp", u"Chain_ID", nullptr},
    {u"Member_Account", u"Chain_ID", nullptr},
    {u"Member_Account_FKJL", u"Chain_id", nullptr},
    {u"Member_Consumption", u"Chain_ID", nullptr},
    {u"M_Money", u"Chain_ID", nullptr},
    {u"Users", u"Chain_ID", nullptr},
};

// … and by its name.
constexpr CodeReference branchNameColumns[] = {
    {u"PersonnelBasic", u"Chain_Name", nullptr},
    {u"Fy_Sr_jl", u"Chain_name", nullptr},
    {u"Xj_Yh_jl", u"Chain_name", nullptr},
};

// The name must be the stored one, read before the branch's row changes, because the second list
// of tables is searched by name and not by id.
bool anythingNames(db::Transaction &tx, const QString &id, const QString &name)
{
    return isNamedIn(tx, branchIdColumns, id) || isNamedIn(tx, branchNameColumns, name);
}

// Callers also use the result as a test of existence: an invalid value means that no branch has
// this id.
QVariant storedName(db::Transaction &tx, const QString &id)
{
    return tx.scalar(u"SELECT Chain_Name FROM Chain WHERE Chain_ID = ?"_s, {id});
}

// Names must stay unique because some tables refer to a branch by name alone. If two branches
// shared one, renaming the first would also rename it on the staff of the second. ownId leaves the
// branch's own row out, so that a save that keeps the name passes.
void refuseTakenName(db::Transaction &tx, const QString &name, const QString &ownId)
{
    const QVariant other =
        tx.scalar(u"SELECT Chain_ID FROM Chain WHERE Chain_Name = ? AND Chain_ID <> ?"_s, {name, ownId});
    if (other.isValid()) {
        throw Refusal(u"分店名称“%1”已经存在"_s.arg(name));
    }
}

// Adds a branch when zt is 0 and changes an existing one when zt is 1. The packet is checked
// before the transaction begins; the checks that need the database follow inside it, ahead of the
// first write.
int Update_Chain(MethodContext &ctx, QString &Result_Str, const DataPacket &v0)
{
    ctx.requireRight(branchSettings.group, branchSettings.position);
    if (v0.rowCount() != 1) {
        throw BadParameters(u"分店数据包应为一行，收到 %1 行"_s.arg(v0.rowCount()));
    }
    const PacketRow row(v0, 0);
    const qint64 zt = row.integer(u"zt", Need::Required);
    if (zt != 0 && zt != 1) {
        throw BadParameters(u"zt 应为 0 或 1，收到 %1"_s.arg(zt));
    }
    const QString id = row.text(u"Chain_ID", 50, Need::Required);
    const QString name = row.text(u"Chain_Name", 50, Need::Required);
    if (id.isEmpty()) {
        throw Refusal(u"分店编号不能为空，请重新输入！"_s);
    }
    if (name.isEmpty()) {
        throw Refusal(u"分店名称不能为空，请重新输入！"_s);
    }
    const bool stopped = row.flag(u"Chain_Stop");
    // Shared by the INSERT and the UPDATE, which both list their columns in this order. Chain_ID
    // stands last because the UPDATE needs it for its WHERE, so a new column goes before it, in
    // both statements.
    const QVariantList details{
        name, row.text(u"Chain_Tel", 50), row.text(u"Chain_Address", 250), row.text(u"Chain_bz", 250), stopped ? 1 : 0,
        id};
    db::Transaction &tx = ctx.beginWrite();
    // Read before the UPDATE overwrites it: it tells whether the id exists, and the staff rows are
    // later found by this old name.
    const QVariant oldName = storedName(tx, id);
    refuseTakenName(tx, name, id);
    if (zt == 0) {
        if (oldName.isValid()) {
            throw Refusal(u"分店编号“%1”已经存在"_s.arg(id));
        }
        tx.exec(u"INSERT INTO Chain (Chain_Name, Chain_Tel, Chain_Address, Chain_bz, Chain_Stop, Chain_ID) "
                "VALUES (?, ?, ?, ?, ?, ?)"_s,
                details);
        tx.commit();
        return 0;
    }
    if (!oldName.isValid()) {
        throw Refusal(u"分店“%1”不存在"_s.arg(id));
    }
    // Only the stop is refused; the head office's name, telephone and address can still be
    // changed.
    if (id == headOffice && stopped) {
        throw Refusal(u"总店不能停止使用！"_s);
    }
    tx.exec(u"UPDATE Chain SET Chain_Name = ?, Chain_Tel = ?, Chain_Address = ?, Chain_bz = ?, Chain_Stop = ? "
            "WHERE Chain_ID = ?"_s,
            details);
    // Operators and staff carry the branch's present name; bills keep the name they were saved with.
    if (oldName.toString() != name) {
        tx.exec(u"UPDATE Users SET Chain_Name = ? WHERE Chain_ID = ?"_s, {name, id});
        // Staff rows are matched by the old name, operators by id. When branch 02 goes from A to
        // B, operators with Chain_ID 02 and staff with Chain_Name A both get B.
        tx.exec(u"UPDATE PersonnelBasic SET Chain_Name = ? WHERE Chain_Name = ?"_s, {name, oldName});
    }
    tx.commit();
    return 0;
}

int Delete_Chain(MethodContext &ctx, QString &Result_Str, const QString &Chain_ID)
{
    ctx.requireRight(branchSettings.group, branchSettings.position);
    // Trimmed before the comparison, so that 01 with spaces around it is still recognised as the
    // head office.
    const QString id = Chain_ID.trimmed();
    if (id == headOffice) {
        throw Refusal(u"该分店为系统默认不能被删除！"_s);
    }
    db::Transaction &tx = ctx.beginWrite();
    // Serves twice: as proof that the branch exists and as the name to search for in the tables
    // that hold no id.
    const QVariant name = storedName(tx, id);
    if (!name.isValid()) {
        throw Refusal(u"分店“%1”不存在"_s.arg(id));
    }
    // Runs in the same transaction as the DELETE, and one row that names the branch, by id or by
    // name, is enough to refuse.
    if (anythingNames(tx, id, name.toString())) {
        throw Refusal(u"该分店已经在使用不能被删除！"_s);
    }
    tx.exec(u"DELETE FROM Chain WHERE Chain_ID = ?"_s, {id});
    tx.commit();
    return 0;
}

} // namespace

void addBranchMethods(MethodTable &table)
{
    table.add("Update_Chain", Update_Chain);
    table.add("Delete_Chain", Delete_Chain);
}

} // namespace methods
