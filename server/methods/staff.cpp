// Staff: codes for new staff, the editor's save with the rename of the live references, deletes
// of staff that no bill or commission names, and the commission settings with their tiers.
#include "code_references.h"
#include "db/transaction.h"
#include "errors.h"
#include "method_table.h"
#include "part_references.h"
#include "posting/packet_row.h"
#include "posting/stored_values.h"
#include "settled_bill.h"

#include <PYIndexUnit.h>
#include <QSqlQuery>
#include <algorithm>
#include <commission_tiers.h>
#include <sql_literal.h>
#include <tuple>

using namespace Qt::Literals::StringLiterals;
using posting::Need;
using posting::PacketRow;

namespace methods {

namespace {

// The staff screen (group 1, position 15) adds, changes and deletes staff and sets commissions.
constexpr Right staffRight{1, 15};
constexpr int codeWidth = 50;
constexpr int nameWidth = 50;
constexpr int autoCodeDigits = 5;

QString requiredCode(const QString &code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty()) {
        throw Refusal(u"员工编号不能为空"_s);
    }
    if (trimmed.size() > codeWidth) {
        throw Refusal(u"员工编号不能超过%1个字符"_s.arg(codeWidth));
    }
    return trimmed;
}

// The stored name of the staff member, or a refusal.
QString storedName(db::Transaction &tx, const QString &code)
{
    const QVariant name = tx.scalar(u"SELECT Personnel_Name FROM PersonnelBasic WHERE Personnel_id = ?"_s, {code});
    if (!name.isValid()) {
        throw Refusal(u"员工“%1”不存在"_s.arg(code));
    }
    return name.toString();
}

// Bills and settings name staff, so a name names one person.
void refuseTakenName(db::Transaction &tx, const QString &name, const QString &code)
{
    const QVariant other = tx.scalar(
        u"SELECT Personnel_id FROM PersonnelBasic WHERE Personnel_Name = ? AND Personnel_id <> ?"_s, {name, code});
    if (other.isValid()) {
        throw Refusal(u"员工姓名“%1”已经存在"_s.arg(name));
    }
}

void refuseUnknownBranch(db::Transaction &tx, const QString &branch)
{
    if (!branch.isEmpty() && !tx.scalar(u"SELECT Chain_ID FROM Chain WHERE Chain_Name = ?"_s, {branch}).isValid()) {
        throw Refusal(u"所属分店“%1”不存在"_s.arg(branch));
    }
}

// Where a staff member's name is a setting rather than history: these follow a rename. Bills
// keep the name they were made with.
constexpr CodeReference liveNames[] = {
    {u"CustomerBasic", u"C_Personnel_Name", nullptr},
    {u"Users", u"Ht_Myyg", nullptr},
    {u"Users", u"Mobile_Myyg", nullptr},
    {u"Personnel_Tc", u"Personnel_Name", nullptr},
};

// Bill and commission rows that name one person.
constexpr CodeReference historyNames[] = {
    {u"StockChange", u"Personnel_Name", nullptr},
    {u"PJ_CK", u"Personnel_Name", nullptr},
    {u"PJ_RK", u"Personnel_Name", nullptr},
    {u"TempSheet", u"Personnel_Name", nullptr},
    {u"PJ_CK_Temp", u"Personnel_Name", nullptr},
    {u"Quotations", u"Personnel_Name", nullptr},
    {u"pgd", u"Personnel_Name", nullptr},
    {u"lld", u"Personnel_Name", nullptr},
    {u"StockPD", u"Personnel_Name", nullptr},
    {u"Fy_Sr_jl", u"Personnel_Name", nullptr},
    {u"Xj_Yh_jl", u"Personnel_Name", nullptr},
    {u"Items_Ygtc", u"ygmc", nullptr},
    {u"Temp_Ygtc", u"ygmc", nullptr},
    {u"Pgd_Items_Ygtc", u"ygmc", nullptr},
    {u"ygtcjl", u"ygmc", nullptr},
};

// Columns that hold a list of the mechanics or commissioned staff of a line.
constexpr CodeReference listedNames[] = {
    {u"StockChange", u"Personnel_Name_wx", nullptr},
    {u"pgd", u"Personnel_Name_wx", nullptr},
    {u"Member_Consumption", u"tcyg", nullptr},
};

bool namedOnBills(db::Transaction &tx, const QString &name)
{
    if (isNamedIn(tx, historyNames, name)) {
        return true;
    }
    // A list naming someone whose name contains this one also counts: a delete had better refuse
    // too often than leave a line naming nobody.
    for (const CodeReference &c : listedNames) {
        if (tx.scalar(u"SELECT 1 FROM %1 WHERE %2 LIKE %3%4 LIMIT 1"_s.arg(
                          QString::fromUtf16(c.table), QString::fromUtf16(c.column), sql::likeContains(name),
                          QString::fromLatin1(sql::likeEscape)))
                .isValid()) {
            return true;
        }
    }
    return false;
}

int Get_AutoYgid(MethodContext &ctx, QString &Result_Str, QString &YG_id)
{
    db::Transaction &tx = ctx.beginRead();
    YG_id = nextFreeNumericCode(tx, u"PersonnelBasic"_s, u"Personnel_id"_s, autoCodeDigits);
    tx.commit();
    return 0;
}

constexpr int insertMode = 0;
constexpr int changeMode = 1;

// A change keeps the commission mode and value, the workshop flag and the group: the editor does
// not show them and sends them unset.
int Update_ygxx(MethodContext &ctx, QString &Result_Str, const DataPacket &ygxx, qint32 zt)
{
    ctx.requireRight(staffRight.group, staffRight.position);
    if (zt != insertMode && zt != changeMode) {
        throw BadParameters(u"zt 应为 0 或 1，收到 %1"_s.arg(zt));
    }
    if (ygxx.rowCount() != 1) {
        throw BadParameters(u"员工数据包应为一行，收到 %1 行"_s.arg(ygxx.rowCount()));
    }
    const PacketRow row(ygxx, 0);
    const QString code = requiredCode(row.text(u"Personnel_id", 0, Need::Required));
    const QString name = row.text(u"Personnel_Name", nameWidth, Need::Required);
    if (name.isEmpty()) {
        throw Refusal(u"员工姓名不能为空"_s);
    }
    const QString branch = row.text(u"Chain_Name", 50);
    const QVariantList shown{name,
                             PYIndexUnit::GetStrPYIndex(name),
                             row.text(u"Personnel_Section", 50),
                             row.flag(u"Personnel_Stop") ? 1 : 0,
                             row.text(u"Personnel_BZ", 250),
                             branch};
    db::Transaction &tx = ctx.beginWrite();
    refuseUnknownBranch(tx, branch);
    refuseTakenName(tx, name, code);
    if (zt == insertMode) {
        if (tx.scalar(u"SELECT Personnel_id FROM PersonnelBasic WHERE Personnel_id = ?"_s, {code}).isValid()) {
            throw Refusal(u"员工编号“%1”已经存在"_s.arg(code));
        }
        tx.exec(u"INSERT INTO PersonnelBasic (Personnel_Name, Personnel_NameShort, Personnel_Section, Personnel_Stop, "
                "Personnel_BZ, Chain_Name, Personnel_id, Personnel_Repair, Personnel_Group, Personnel_Tc, "
                "Personnel_Tc_Je) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"_s,
                shown + QVariantList{code, row.flag(u"Personnel_Repair") ? 1 : 0, row.text(u"Personnel_Group", 50)});
    } else {
        const QString oldName = storedName(tx, code);
        tx.exec(u"UPDATE PersonnelBasic SET Personnel_Name = ?, Personnel_NameShort = ?, Personnel_Section = ?, "
                "Personnel_Stop = ?, Personnel_BZ = ?, Chain_Name = ? WHERE Personnel_id = ?"_s,
                shown + QVariantList{code});
        if (oldName != name) {
            renameIn(tx, liveNames, oldName, name);
        }
    }
    tx.commit();
    return 0;
}

int Delete_ygxx(MethodContext &ctx, QString &Result_Str, const QString &yg_id)
{
    ctx.requireRight(staffRight.group, staffRight.position);
    const QString code = requiredCode(yg_id);
    db::Transaction &tx = ctx.beginWrite();
    const QString name = storedName(tx, code);
    if (namedOnBills(tx, name)) {
        throw Refusal(u"该员工已经发生过业务，不能删除！"_s);
    }
    tx.exec(u"DELETE FROM Personnel_Tc WHERE Personnel_id = ?"_s, {code});
    tx.exec(u"DELETE FROM PersonnelBasic WHERE Personnel_id = ?"_s, {code});
    tx.commit();
    return 0;
}

// Personnel_Tc mode: 0 none, 1 per part, 2 percentage tiers, 3 percentage of profit, 4 fixed tiers.
constexpr int percentageTiersMode = 2;
constexpr int profitMode = 3;
constexpr int fixedTiersMode = 4;

struct Tier
{
    Currency low;  // Tc_SX
    Currency high; // Tc_XX
    Currency value;
    QString remark;
};

// The bands of one list, checked: none inverted, none overlapping another beyond a shared bound.
QList<Tier> tiersOf(const DataPacket &packet)
{
    QList<Tier> tiers;
    for (int r = 0; r < packet.rowCount(); ++r) {
        const PacketRow row(packet, r);
        Tier t{row.money(u"Tc_SX", Need::Required), row.money(u"Tc_XX", Need::Required),
               row.money(u"Tc_JE", Need::Required), row.text(u"Tc_bz", 100)};
        if (t.low < Currency() || t.value < Currency()) {
            throw Refusal(u"提成等级和提成金额不能为负数！"_s);
        }
        if (t.high < t.low) {
            throw Refusal(u"等级下限不能大于等级上限！"_s);
        }
        tiers << t;
    }
    std::sort(tiers.begin(), tiers.end(),
              [](const Tier &a, const Tier &b) { return std::tie(a.low, a.high) < std::tie(b.low, b.high); });
    for (int i = 1; i < tiers.size(); ++i) {
        if (commission::overlaps({tiers[i - 1].low, tiers[i - 1].high}, {tiers[i].low, tiers[i].high})) {
            throw Refusal(u"提成等级[%1至%2]与[%3至%4]重叠，请重新设置！"_s.arg(
                tiers[i - 1].low.toWire(), tiers[i - 1].high.toWire(), tiers[i].low.toWire(), tiers[i].high.toWire()));
        }
    }
    return tiers;
}

int Update_ygxx_tc(MethodContext &ctx, QString &Result_Str, const DataPacket &v0, const DataPacket &v1)
{
    ctx.requireRight(staffRight.group, staffRight.position);
    if (v0.rowCount() != 1) {
        throw BadParameters(u"提成数据包应为一行，收到 %1 行"_s.arg(v0.rowCount()));
    }
    const PacketRow header(v0, 0);
    const QString code = requiredCode(header.text(u"Personnel_id", 0, Need::Required));
    const qint64 mode = header.integer(u"zt", Need::Required);
    if (mode < 0 || mode > fixedTiersMode) {
        throw Refusal(u"提成方式不正确：%1"_s.arg(mode));
    }
    const Currency profitShare = mode == profitMode ? header.money(u"Personnel_Tc_Je") : Currency();
    if (profitShare < Currency()) {
        throw Refusal(u"提成比例不能为负数！"_s);
    }
    // Only the tier modes keep tiers; the others ignore the hidden list the dialog still sends.
    const bool tiered = mode == percentageTiersMode || mode == fixedTiersMode;
    const QList<Tier> tiers = tiered ? tiersOf(v1) : QList<Tier>();
    db::Transaction &tx = ctx.beginWrite();
    const QString name = storedName(tx, code);
    tx.exec(u"UPDATE PersonnelBasic SET Personnel_Tc = ?, Personnel_Tc_Je = ? WHERE Personnel_id = ?"_s,
            {mode, posting::bound(profitShare), code});
    tx.exec(u"DELETE FROM Personnel_Tc WHERE Personnel_id = ?"_s, {code});
    const int tierKind = mode == percentageTiersMode ? 0 : 1; // Tc_zt: 0 percentage, 1 fixed amount
    for (const Tier &t : tiers) {
        tx.exec(
            u"INSERT INTO Personnel_Tc (Personnel_id, Personnel_Name, Tc_SX, Tc_XX, Tc_zt, Tc_JE, Tc_bz) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
            {code, name, posting::bound(t.low), posting::bound(t.high), tierKind, posting::bound(t.value), t.remark});
    }
    tx.commit();
    return 0;
}

} // namespace

void addStaffMethods(MethodTable &table)
{
    table.add("Get_AutoYgid", Get_AutoYgid);
    table.add("Update_ygxx", Update_ygxx);
    table.add("Delete_ygxx", Delete_ygxx);
    table.add("Update_ygxx_tc", Update_ygxx_tc);
}

} // namespace methods
