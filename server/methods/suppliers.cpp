// The supplier list: numbers for new suppliers, the editor's save (with the opening debt booked as
// an open bill), deletes and moving suppliers to a category. Every write needs
// the supplier-settings right.
#include "code_references.h"
#include "db/transaction.h"
#include "errors.h"
#include "method_table.h"
#include "part_references.h"
#include "posting/balances.h"
#include "posting/opening_balance.h"
#include "posting/packet_row.h"
#include "posting/stored_values.h"
#include "settled_bill.h"

#include <PYIndexUnit.h>

using namespace Qt::Literals::StringLiterals;
using posting::Need;
using posting::PacketRow;

namespace methods {

namespace {

constexpr Right supplierSettings{1, 12};
constexpr int codeWidth = 50;
constexpr int autoCodeDigits = 5;
constexpr int insertMode = 0;
constexpr int changeMode = 1;

QString requiredCode(const QString &code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty()) {
        throw Refusal(u"供货商编号不能为空"_s);
    }
    if (trimmed.size() > codeWidth) {
        throw Refusal(u"供货商编号不能超过%1个字符"_s.arg(codeWidth));
    }
    return trimmed;
}

bool supplierExists(db::Transaction &tx, const QString &code)
{
    return tx.scalar(u"SELECT Provide_id FROM ProvideBasic WHERE Provide_id = ?"_s, {code}).isValid();
}

void refuseUnknownSupplier(db::Transaction &tx, const QString &code)
{
    if (!supplierExists(tx, code)) {
        throw Refusal(u"供货商“%1”不存在"_s.arg(code));
    }
}

// An empty category is the root; any other must be a node of the supplier-category tree.
QString categoryOf(db::Transaction &tx, const PacketRow &row)
{
    const QString category = row.text(u"P_Type", 50);
    if (category.isEmpty()) {
        return u"00000001"_s;
    }
    if (!tx.scalar(u"SELECT ID FROM Provide_Type WHERE Child_Num = ?"_s, {category}).isValid()) {
        throw Refusal(u"供货商类型不存在：%1"_s.arg(category));
    }
    return category;
}

// The columns the editor changes, in the order of the statements below.
QVariantList editedValues(db::Transaction &tx, const PacketRow &row, const QString &name)
{
    return {name,
            PYIndexUnit::GetStrPYIndex(name),
            row.text(u"Provide_Linkman", 50),
            row.text(u"Provide_Tel", 50),
            row.text(u"Provide_Address", 200),
            row.text(u"Provide_BZ", 250),
            row.flag(u"Provide_Stop") ? 1 : 0,
            row.flag(u"mr") ? 1 : 0,
            categoryOf(tx, row)};
}

// The editor sends the typed opening debt in Provide_Money. The opening bill belongs to the branch
// of the operator who saves the supplier.
posting::OpeningBalance openingBalanceOf(MethodContext &ctx, db::Transaction &tx, const PacketRow &row,
                                         const QString &code, const QString &name)
{
    const QString operatorName = sessionOperator(ctx, row.text(u"u_name", 20));
    const QString branch = tx.scalar(u"SELECT Chain_ID FROM Users WHERE U_Name = ?"_s, {operatorName}).toString();
    return {posting::Party::Supplier, code, name, row.money(u"Provide_Money"), operatorName, branch};
}

void insertSupplier(MethodContext &ctx, db::Transaction &tx, const PacketRow &row, const QString &code)
{
    if (supplierExists(tx, code)) {
        throw Refusal(u"供货商编号“%1”已经存在"_s.arg(code));
    }
    const QString name = row.text(u"Provide_Name", 200, Need::Required);
    const posting::OpeningBalance opening = openingBalanceOf(ctx, tx, row, code, name);
    QVariantList values{code};
    values << editedValues(tx, row, name) << opening.operatorName << posting::bound(opening.amount);
    tx.exec(u"INSERT INTO ProvideBasic (Provide_id, Provide_Name, Provide_NameShort, Provide_Linkman, Provide_Tel, "
            "Provide_Address, Provide_BZ, Provide_Stop, mr, P_Type, u_name, Provide_Qcje, Provide_Money) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"_s,
            values);
    posting::postOpeningBalance(tx, opening, ctx.now());
}

// While nothing has moved the balance away from the opening debt, the editor may restate the
// opening debt; afterwards the stored one stays whatever the packet says.
void restateOpeningDebt(MethodContext &ctx, db::Transaction &tx, const PacketRow &row, const QString &code,
                        const QString &name)
{
    const Currency balance = posting::lockBalance(tx, posting::Party::Supplier, code).value_or(Currency());
    const Currency stored =
        posting::storedMoney(tx.scalar(u"SELECT Provide_Qcje FROM ProvideBasic WHERE Provide_id = ?"_s, {code}));
    const posting::OpeningBalance opening = openingBalanceOf(ctx, tx, row, code, name);
    if (balance != stored || opening.amount == stored) {
        return;
    }
    if (posting::replaceOpeningBalance(tx, opening, stored, ctx.now())) {
        tx.exec(u"UPDATE ProvideBasic SET Provide_Qcje = ? WHERE Provide_id = ?"_s,
                {posting::bound(opening.amount), code});
    }
}

// The packet carries the opening debt where the balance would be: the balance is the books'
// business and moves only with a restated opening debt.
void updateSupplier(MethodContext &ctx, db::Transaction &tx, const PacketRow &row, const QString &code)
{
    refuseUnknownSupplier(tx, code);
    const QString name = row.text(u"Provide_Name", 200, Need::Required);
    QVariantList values = editedValues(tx, row, name);
    values << code;
    tx.exec(u"UPDATE ProvideBasic SET Provide_Name = ?, Provide_NameShort = ?, Provide_Linkman = ?, Provide_Tel = ?, "
            "Provide_Address = ?, Provide_BZ = ?, Provide_Stop = ?, mr = ?, P_Type = ? WHERE Provide_id = ?"_s,
            values);
    restateOpeningDebt(ctx, tx, row, code, name);
}

int Get_AutoGhsid(MethodContext &ctx, QString &Result_Str, QString &P_id)
{
    db::Transaction &tx = ctx.beginRead();
    P_id = nextFreeNumericCode(tx, u"ProvideBasic"_s, u"Provide_id"_s, autoCodeDigits);
    tx.commit();
    return 0;
}

int Update_Ghsxx(MethodContext &ctx, QString &Result_Str, const DataPacket &ghsxx, qint32 zt)
{
    ctx.requireRight(supplierSettings.group, supplierSettings.position);
    if (zt != insertMode && zt != changeMode) {
        throw BadParameters(u"zt 应为 0 或 1，收到 %1"_s.arg(zt));
    }
    if (ghsxx.rowCount() != 1) {
        throw BadParameters(u"供货商数据包应为一行，收到 %1 行"_s.arg(ghsxx.rowCount()));
    }
    const PacketRow row(ghsxx, 0);
    const QString code = requiredCode(row.text(u"Provide_id", 0, Need::Required));
    db::Transaction &tx = ctx.beginWrite();
    if (zt == insertMode) {
        insertSupplier(ctx, tx, row, code);
    } else {
        updateSupplier(ctx, tx, row, code);
    }
    tx.commit();
    return 0;
}

// Where bills, movements and parked bills name a supplier. The ledger and the parked bills name
// customers in the same columns, so only the purchase kinds count (receipts, returns, orders);
// requisitions name customers alone.
constexpr CodeReference supplierReferences[] = {{u"PJ_RK", u"Provide_id", nullptr},
                                                {u"TempSheet", u"Provide_id", u"zt IN (2, 3, 22)"},
                                                {u"StockChange", u"DW_ID", u"zt IN (2, 3)"}};

bool supplierIsInUse(db::Transaction &tx, const QString &code)
{
    if (isNamedIn(tx, supplierReferences, code)) {
        return true;
    }
    const QVariant balance = tx.scalar(u"SELECT Provide_Money FROM ProvideBasic WHERE Provide_id = ?"_s, {code});
    return !posting::storedMoney(balance).isZero();
}

// All or nothing: one supplier in use refuses the whole list, naming every such supplier.
void deleteSuppliers(MethodContext &ctx, const QStringList &codes)
{
    ctx.requireRight(supplierSettings.group, supplierSettings.position);
    db::Transaction &tx = ctx.beginWrite();
    QStringList refused;
    for (const QString &code : codes) {
        refuseUnknownSupplier(tx, code);
        if (supplierIsInUse(tx, code)) {
            refused << code;
        }
    }
    if (!refused.isEmpty()) {
        throw Refusal(u"以下供货商已有业务往来或欠款，不能删除：%1"_s.arg(refused.join(u"，"_s)));
    }
    for (const QString &code : codes) {
        tx.exec(u"DELETE FROM ProvideBasic WHERE Provide_id = ?"_s, {code});
    }
    tx.commit();
}

QStringList codesOf(const DataPacket &list)
{
    QStringList codes;
    if (list.fields().isEmpty()) {
        return codes;
    }
    const int c = list.fieldIndex(u"Provide_id") >= 0 ? list.fieldIndex(u"Provide_id") : 0;
    for (int r = 0; r < list.rowCount(); ++r) {
        codes << requiredCode(list.text(r, c));
    }
    codes.removeDuplicates();
    return codes;
}

int Delete_Ghsxx(MethodContext &ctx, QString &Result_Str, const QString &p_id)
{
    ctx.requireRight(supplierSettings.group, supplierSettings.position);
    deleteSuppliers(ctx, {requiredCode(p_id)});
    return 0;
}

int Delete_Ghsxx_Pl(MethodContext &ctx, QString &Result_Str, const DataPacket &C_id_List)
{
    ctx.requireRight(supplierSettings.group, supplierSettings.position);
    const QStringList codes = codesOf(C_id_List);
    if (!codes.isEmpty()) {
        deleteSuppliers(ctx, codes);
    }
    return 0;
}

int Update_Ghsxx_lb(MethodContext &ctx, QString &Result_Str, const QString &lbid, const DataPacket &v0)
{
    const QString category = lbid.trimmed();
    const QStringList codes = codesOf(v0);
    ctx.requireRight(supplierSettings.group, supplierSettings.position);
    db::Transaction &tx = ctx.beginWrite();
    if (!tx.scalar(u"SELECT ID FROM Provide_Type WHERE Child_Num = ?"_s, {category}).isValid()) {
        throw Refusal(u"供货商类型不存在：%1"_s.arg(category));
    }
    for (const QString &code : codes) {
        refuseUnknownSupplier(tx, code);
        tx.exec(u"UPDATE ProvideBasic SET P_Type = ? WHERE Provide_id = ?"_s, {category, code});
    }
    tx.commit();
    return 0;
}

} // namespace

void addSupplierMethods(MethodTable &table)
{
    table.add("Get_AutoGhsid", Get_AutoGhsid);
    table.add("Update_Ghsxx", Update_Ghsxx);
    table.add("Delete_Ghsxx", Delete_Ghsxx);
    table.add("Delete_Ghsxx_Pl", Delete_Ghsxx_Pl);
    table.add("Update_Ghsxx_lb", Update_Ghsxx_lb);
}

} // namespace methods
