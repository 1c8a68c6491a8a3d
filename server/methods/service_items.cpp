// Service items (RepairBasic): codes for new items, the editor's and the import's save, the disable
// toggle, deletes and code changes. A renamed item is renamed on its single-service consumption
// lines in the same transaction.
#include "code_references.h"
#include "db/transaction.h"
#include "errors.h"
#include "method_table.h"
#include "part_references.h"
#include "posting/packet_row.h"
#include "posting/stored_values.h"
#include "settled_bill.h"

#include <PYIndexUnit.h>

using namespace Qt::Literals::StringLiterals;
using posting::Need;
using posting::PacketRow;

namespace methods {

namespace {

// Service-item rights (group 1): 8 adds, 9 changes (also the code and the disable toggle),
// 10 deletes, 11 exports and imports.
constexpr Right addItem{1, 8};
constexpr Right changeItem{1, 9};
constexpr Right deleteItem{1, 10};
constexpr Right importItems{1, 11};

// Counted after trimming, in UTF-16 units as QString::size() counts them.
constexpr int codeWidth = 50;
constexpr int autoCodeDigits = 5;

// The numbers are the zt values callers send. Update_Wxxm checks zt only against Add and ImportRow
// before the cast, so these two must stay the lowest and highest, with no gap between.
enum class ItemSave { Add = 0, Change = 1, ToggleDisabled = 2, ImportRow = 3 };

// Where an item's code is stored besides RepairBasic; any row there keeps the item from a delete.
constexpr CodeReference itemReferences[] = {
    {u"StockChange", u"P_ID", u"wx_zt = 1"},
    {u"TempSheet", u"P_ID", u"wx_zt = 1"},
    {u"Quotations", u"p_ID", u"WX_ZT = 1"},
    {u"pgd", u"P_ID", nullptr},
    {u"Member_Consumption", u"T_ID", u"zt IN (1, 3)"},
    {u"TempSave_Consumption", u"T_ID", u"zt IN (1, 3)"},
    {u"Member_Package", u"s_id", u"Package_LX = 0"},
    {u"Package_mx", u"s_id", u"Package_lx = 0"},
    {u"StockChange_Temp", u"P_ID", u"wx_zt = 1"},
    {u"ygtcjl", u"t_id", nullptr},
};

// Rows in Items_Hyzk do not count here, as that table is not in itemReferences; deleteItems
// removes them along with the item.
bool itemIsReferenced(db::Transaction &tx, const QString &code)
{
    return isNamedIn(tx, itemReferences, code);
}

// Works from the same list as the delete check, so a table added to itemReferences is covered by
// both. Items_Hyzk stands outside that list and needs its own statement. The caller must have made
// sure that newCode is free, and commits.
void renameItemEverywhere(db::Transaction &tx, const QString &oldCode, const QString &newCode)
{
    renameIn(tx, itemReferences, oldCode, newCode);
    tx.exec(u"UPDATE Items_Hyzk SET R_ID = ? WHERE R_ID = ?"_s, {newCode, oldCode});
    tx.exec(u"UPDATE RepairBasic SET R_ID = ? WHERE R_ID = ?"_s, {newCode, oldCode});
}

bool itemExists(db::Transaction &tx, const QString &code)
{
    return tx.scalar(u"SELECT R_ID FROM RepairBasic WHERE R_ID = ?"_s, {code}).isValid();
}

// Callers must go on with the returned text, not their own: it is trimmed, and the width is tested
// after the trim, so 50 characters with a blank on either side still pass.
QString requiredCode(const QString &code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty()) {
        throw Refusal(u"服务编码不能为空，请重新输入！"_s);
    }
    if (trimmed.size() > codeWidth) {
        throw Refusal(u"服务编码不能超过%1个字符"_s.arg(codeWidth));
    }
    return trimmed;
}

// An UPDATE or DELETE that matches no row succeeds silently, so the methods that change an item
// call this first.
void refuseUnknownItem(db::Transaction &tx, const QString &code)
{
    if (!itemExists(tx, code)) {
        throw Refusal(u"服务项目“%1”不存在"_s.arg(code));
    }
}

// The columns the editor and the import write, in the order of the INSERT.
struct ItemValues
{
    QString name;
    qint64 hours = 1;
    QVariant price;
    QVariant commission;
    QString remark;
    QVariant pointsBase;
    // Kept in the same order as the columns, but updateItem binds the code last, for its WHERE,
    // while insertItem binds it first.
    qint64 usage = 0; // MrORWx: 0 common, 1 repair only, 2 car care only
};

// Shared by add, import and change. The disable toggle does not call it, so a toggle packet needs
// no more than R_ID.
ItemValues readItem(const PacketRow &row)
{
    ItemValues v;
    v.name = row.text(u"R_Name", 100, Need::Required);
    if (v.name.isEmpty()) {
        throw Refusal(u"服务名称不能为空，请重新输入！"_s);
    }
    // Only a packet without Man_Haur gets 1; a 0 that was sent stays 0.
    v.hours = row.has(u"Man_Haur") ? row.integer(u"Man_Haur") : 1;
    v.price = posting::bound(row.money(u"R_Expense"));
    v.commission = posting::bound(row.money(u"R_FetchMoney"));
    v.remark = row.text(u"R_BZ", 100);
    v.pointsBase = posting::bound(row.money(u"R_Jf"));
    v.usage = row.integer(u"MrORWx");
    if (v.usage < 0 || v.usage > 2) {
        throw Refusal(u"服务类型只能是通用、维修专用或美容专用"_s);
    }
    // Reads R_Jf a second time as Currency, because pointsBase already holds the value in its
    // bound form.
    if (row.money(u"R_Jf") < Currency()) {
        throw Refusal(u"积分金额不能小于0"_s);
    }
    return v;
}

// R_Zt is the literal 0, the state that the toggle turns into 1. The caller has to test first that
// the code is free.
void insertItem(db::Transaction &tx, const QString &code, const ItemValues &v)
{
    tx.exec(u"INSERT INTO RepairBasic (R_ID, R_Name, R_NameShort, Man_Haur, R_Expense, R_FetchMoney, R_BZ, R_Jf, "
            "MrORWx, R_Zt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"_s,
            {code, v.name, PYIndexUnit::GetStrPYIndex(v.name), v.hours, v.price, v.commission, v.remark, v.pointsBase,
             v.usage});
}

// Leaves R_Zt and R_ID alone: an edit neither enables a disabled item nor moves it to another
// code. Those changes go through the toggle and Update_ChangeXmid. R_NameShort is worked out again
// from the new name so the two stay in step.
void updateItem(db::Transaction &tx, const QString &code, const ItemValues &v)
{
    refuseUnknownItem(tx, code);
    tx.exec(u"UPDATE RepairBasic SET R_Name = ?, R_NameShort = ?, Man_Haur = ?, R_Expense = ?, R_FetchMoney = ?, "
            "R_BZ = ?, R_Jf = ?, MrORWx = ? WHERE R_ID = ?"_s,
            {v.name, PYIndexUnit::GetStrPYIndex(v.name), v.hours, v.price, v.commission, v.remark, v.pointsBase,
             v.usage, code});
    // These lines hold their own copy of the name. Lines with zt 3 also refer to an item by T_ID,
    // but their T_Name is left as it is.
    tx.exec(u"UPDATE Member_Consumption SET T_Name = ? WHERE T_ID = ? AND zt = 1"_s, {v.name, code});
}

Right rightOf(ItemSave save)
{
    // Without a default label, compilers can warn when a new ItemSave value has no case here;
    // until it gets one, it falls under changeItem.
    switch (save) {
    case ItemSave::Add:
        return addItem;
    case ItemSave::ImportRow:
        return importItems;
    case ItemSave::Change:
    case ItemSave::ToggleDisabled:
        break;
    }
    return changeItem;
}

// The code is looked up in a read transaction and not held for the caller. If another save takes
// it first, Update_Wxxm refuses the later add as a taken code.
int Get_AutoXmid(MethodContext &ctx, QString &Result_Str, QString &R_ID)
{
    db::Transaction &tx = ctx.beginRead();
    R_ID = nextFreeNumericCode(tx, u"RepairBasic"_s, u"R_ID"_s, autoCodeDigits);
    tx.commit();
    return 0;
}

// zt 0 adds (a taken code is refused), 1 changes, 2 toggles R_Zt, 3 adds one imported row.
int Update_Wxxm(MethodContext &ctx, QString &Result_Str, const DataPacket &v0, qint32 zt)
{
    // Must come before the cast below, since the switches know only these four values.
    if (zt < int(ItemSave::Add) || zt > int(ItemSave::ImportRow)) {
        throw BadParameters(u"zt 应为 0 到 3，收到 %1"_s.arg(zt));
    }
    if (v0.rowCount() != 1) {
        throw BadParameters(u"服务项目数据包应为一行，收到 %1 行"_s.arg(v0.rowCount()));
    }
    const ItemSave save = ItemSave(zt);
    const Right right = rightOf(save);
    // Tested before the packet's row is read, so a caller without the right learns nothing about
    // the data.
    ctx.requireRight(right.group, right.position);
    const PacketRow row(v0, 0);
    const QString code = requiredCode(row.text(u"R_ID", 0, Need::Required));
    db::Transaction &tx = ctx.beginWrite();
    switch (save) {
    case ItemSave::Add:
    case ItemSave::ImportRow:
        // Looked up in the same transaction as the insert that depends on it.
        if (itemExists(tx, code)) {
            throw Refusal(save == ItemSave::Add ? u"该服务编码已经存在，请重新输入！"_s : code + u"编号已经存在！"_s);
        }
        insertItem(tx, code, readItem(row));
        break;
    case ItemSave::Change:
        updateItem(tx, code, readItem(row));
        break;
    case ItemSave::ToggleDisabled:
        refuseUnknownItem(tx, code);
        // The database flips the value itself, so no earlier read is needed: 0 becomes 1, and 1
        // becomes 0. A NULL also ends as 0, because NULL = 0 is not true and falls to ELSE.
        tx.exec(u"UPDATE RepairBasic SET R_Zt = CASE WHEN R_Zt = 0 THEN 1 ELSE 0 END WHERE R_ID = ?"_s, {code});
        break;
    }
    tx.commit();
    return 0;
}

// All or nothing: one referenced item refuses the whole list, naming every such item.
void deleteItems(MethodContext &ctx, const QStringList &codes)
{
    ctx.requireRight(deleteItem.group, deleteItem.position);
    db::Transaction &tx = ctx.beginWrite();
    QStringList refused;
    // This pass only reads. An unknown code stops it at once, while referenced ones are collected:
    // of A, B and C with A and C in use, the refusal names A and C, and B stays too.
    for (const QString &code : codes) {
        refuseUnknownItem(tx, code);
        if (itemIsReferenced(tx, code)) {
            refused << code;
        }
    }
    if (!refused.isEmpty()) {
        throw Refusal(u"以下服务项目已有业务数据，不能删除：%1"_s.arg(refused.join(u"，"_s)));
    }
    for (const QString &code : codes) {
        // Not guarded by itemReferences, so these rows must go here or they would be left pointing
        // at a deleted item.
        tx.exec(u"DELETE FROM Items_Hyzk WHERE R_ID = ?"_s, {code});
        tx.exec(u"DELETE FROM RepairBasic WHERE R_ID = ?"_s, {code});
    }
    tx.commit();
}

int Delete_Wxxm(MethodContext &ctx, QString &Result_Str, const QString &R_ID)
{
    // deleteItems tests the right again; testing it here first lets a missing right be reported
    // before a bad code.
    ctx.requireRight(deleteItem.group, deleteItem.position);
    deleteItems(ctx, {requiredCode(R_ID)});
    return 0;
}

// The codes of the list packet: the column R_ID, else its first column.
int Delete_Wxxm_Pl(MethodContext &ctx, QString &Result_Str, const DataPacket &C_id_List)
{
    // For an empty list this is the only test, as deleteItems is then not called.
    ctx.requireRight(deleteItem.group, deleteItem.position);
    QStringList codes;
    if (!C_id_List.fields().isEmpty()) {
        // A missing column gives a negative index, which max turns into 0, the first column.
        const int c = std::max(0, C_id_List.fieldIndex(u"R_ID"));
        for (int r = 0; r < C_id_List.rowCount(); ++r) {
            // One blank or overlong code refuses the whole list before a transaction is opened.
            codes << requiredCode(C_id_List.text(r, c));
        }
    }
    // Runs after the trim, so "A1" and " A1 " count as one. A repeated code would otherwise be
    // named twice in the refusal.
    codes.removeDuplicates();
    if (!codes.isEmpty()) {
        deleteItems(ctx, codes);
    }
    return 0;
}

int Update_ChangeXmid(MethodContext &ctx, QString &Result_Str, const QString &Xmid_Old, const QString &Xmid_New,
                      const QString &U_Name)
{
    ctx.requireRight(changeItem.group, changeItem.position);
    const QString oldCode = requiredCode(Xmid_Old);
    const QString newCode = requiredCode(Xmid_New);
    const QString operatorName = sessionOperator(ctx, U_Name.trimmed());
    db::Transaction &tx = ctx.beginWrite();
    // Comes before the comparison, so an unknown code is refused even when old and new are the
    // same.
    refuseUnknownItem(tx, oldCode);
    // Equal codes, compared after trimming, succeed without a write or a log entry.
    if (newCode != oldCode) {
        // Without this test two items could end up under one code, and their references could no
        // longer be told apart.
        if (itemExists(tx, newCode)) {
            throw Refusal(u"服务项目编号“%1”已经存在"_s.arg(newCode));
        }
        renameItemEverywhere(tx, oldCode, newCode);
        // Written in the same transaction as the rename, so neither is stored without the other.
        tx.exec(
            u"INSERT INTO UseLog (U_Name, Date_Time, Content) VALUES (?, ?, ?)"_s,
            {operatorName, posting::storedDateTime(ctx.now()), u"更换服务项目编号：%1 → %2"_s.arg(oldCode, newCode)});
    }
    tx.commit();
    return 0;
}

} // namespace

// The handlers sit in the unnamed namespace, so other source files reach them only through the
// names entered here.
void addServiceItemMethods(MethodTable &table)
{
    table.add("Get_AutoXmid", Get_AutoXmid);
    table.add("Update_Wxxm", Update_Wxxm);
    table.add("Delete_Wxxm", Delete_Wxxm);
    table.add("Delete_Wxxm_Pl", Delete_Wxxm_Pl);
    table.add("Update_ChangeXmid", Update_ChangeXmid);
}

} // namespace methods
