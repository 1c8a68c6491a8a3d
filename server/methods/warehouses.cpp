// Warehouses: adding one (which the adding operator may then use), renaming one everywhere it is
// named, and deleting one that holds no stock and no movement. Both need the warehouse right.
#include "code_references.h"
#include "db/transaction.h"
#include "errors.h"
#include "method_table.h"
#include "settled_bill.h"

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

constexpr Right warehouseSettings{1, 14};
constexpr int nameWidth = 50;
constexpr int addMode = 1;
constexpr int renameMode = 2;

// Where bills and movements name a warehouse: a delete must find them empty.
constexpr CodeReference warehouseMovements[] = {
    {u"StockChange", u"W_Name", nullptr},
    {u"StockChange", u"w_name_kcdb", nullptr},
    {u"StockChange_Temp", u"W_Name", nullptr},
    {u"TempSheet", u"W_Name", nullptr},
    {u"PJ_CK", u"W_Name", nullptr},
    {u"PJ_RK", u"W_Name", nullptr},
    {u"lld", u"w_name", nullptr},
    {u"Quotations", u"w_name", nullptr},
    {u"StockPD", u"W_Name", nullptr},
    {u"Stock_Yj", u"W_Name", nullptr},
    {u"Stock_Yk", u"W_Name1", nullptr},
    {u"Stock_Yk", u"W_Name2", nullptr},
    {u"CB_Change", u"W_Name", nullptr},
    {u"Member_Consumption", u"W_Name", nullptr},
    {u"TempSave_Consumption", u"W_Name", nullptr},
};

// Renamed with the warehouse, and deleted with it: its stock rows (a delete needs them at zero,
// stockHeld) and the operators' permissions.
constexpr CodeReference warehouseHolders[] = {
    {u"Stock", u"W_Name", nullptr},
    {u"U_Ware", u"w_name", nullptr},
};
constexpr CodeReference stockHeld[] = {{u"Stock", u"W_Name", u"Part_SL <> 0"}};

bool warehouseIsInUse(db::Transaction &tx, const QString &name)
{
    return isNamedIn(tx, warehouseMovements, name) || isNamedIn(tx, stockHeld, name);
}

QString requiredName(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        throw Refusal(u"仓库名称不能为空！"_s);
    }
    if (trimmed.size() > nameWidth) {
        throw Refusal(u"仓库名称不能超过%1个字符"_s.arg(nameWidth));
    }
    return trimmed;
}

// The stored name of exactly that spelling, or empty.
bool warehouseExists(db::Transaction &tx, const QString &name)
{
    return tx.scalar(u"SELECT W_Name FROM WareBasic WHERE W_Name = ?"_s, {name}).toString() == name;
}

// Taken by another warehouse, in any case (the name columns compare without case).
bool nameIsTaken(db::Transaction &tx, const QString &name, const QString &except)
{
    const QVariant stored = tx.scalar(u"SELECT W_Name FROM WareBasic WHERE W_Name = ?"_s, {name});
    return stored.isValid() && stored.toString() != except;
}

int Update_Ware(MethodContext &ctx, QString &Result_Str, const QString &Ware_Name, const QString &Ware_Name_Old,
                qint32 zt)
{
    if (zt != 0 && zt != addMode && zt != renameMode) {
        throw BadParameters(u"zt 应为 1 或 2，收到 %1"_s.arg(zt));
    }
    ctx.requireRight(warehouseSettings.group, warehouseSettings.position);
    const QString name = requiredName(Ware_Name);
    const QString &operatorName = ctx.requireSession().uName;
    db::Transaction &tx = ctx.beginWrite();
    if (zt != renameMode) {
        if (nameIsTaken(tx, name, QString())) {
            throw Refusal(u"仓库“%1”已经存在"_s.arg(name));
        }
        tx.exec(u"INSERT INTO WareBasic (W_Name) VALUES (?)"_s, {name});
        tx.exec(u"INSERT INTO U_Ware (U_Name, w_name) VALUES (?, ?)"_s, {operatorName, name});
        tx.commit();
        return 0;
    }
    const QString oldName = Ware_Name_Old.trimmed();
    if (!warehouseExists(tx, oldName)) {
        throw Refusal(u"仓库“%1”不存在"_s.arg(oldName));
    }
    if (name != oldName) {
        if (nameIsTaken(tx, name, oldName)) {
            throw Refusal(u"仓库“%1”已经存在"_s.arg(name));
        }
        renameIn(tx, warehouseMovements, oldName, name);
        renameIn(tx, warehouseHolders, oldName, name);
        tx.exec(u"UPDATE WareBasic SET W_Name = ? WHERE W_Name = ?"_s, {name, oldName});
    }
    tx.commit();
    return 0;
}

int Delete_Ware(MethodContext &ctx, QString &Result_Str, const QString &Ware_name)
{
    ctx.requireRight(warehouseSettings.group, warehouseSettings.position);
    const QString name = requiredName(Ware_name);
    db::Transaction &tx = ctx.beginWrite();
    if (!warehouseExists(tx, name)) {
        throw Refusal(u"仓库“%1”不存在"_s.arg(name));
    }
    if (warehouseIsInUse(tx, name)) {
        throw Refusal(u"仓库“%1”已有库存或业务数据，不能删除！"_s.arg(name));
    }
    tx.exec(u"DELETE FROM Stock WHERE W_Name = ?"_s, {name});
    tx.exec(u"DELETE FROM U_Ware WHERE w_name = ?"_s, {name});
    tx.exec(u"DELETE FROM WareBasic WHERE W_Name = ?"_s, {name});
    tx.commit();
    return 0;
}

} // namespace

void addWarehouseMethods(MethodTable &table)
{
    table.add("Update_Ware", Update_Ware);
    table.add("Delete_Ware", Delete_Ware);
}

} // namespace methods
