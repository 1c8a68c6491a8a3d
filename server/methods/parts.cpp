// The parts catalogue: codes for new parts, the editor's and the import's save, deletes, the
// disable toggle, moving parts to a category, code changes and the member rates of a category.
#include "db/transaction.h"
#include "errors.h"
#include "method_table.h"
#include "part_references.h"
#include "posting/opening_stock.h"
#include "posting/packet_row.h"
#include "posting/stored_values.h"
#include "rightful_write.h"
#include "settled_bill.h"

#include <PYIndexUnit.h>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;
using posting::Need;
using posting::PacketRow;

namespace methods {

namespace {

// Parts rights (group 1): 2 adds a part, 3 changes one, 4 deletes one.
constexpr Right addPart{1, 2};
constexpr Right changePart{1, 3};
constexpr Right deletePart{1, 4};

// Refused by refuseTakenCode as a new or changed code, whether or not PartBasic holds such a row.
const QString temporaryPart = u"临时配件"_s;
// Given to a row that has the splx column but leaves it empty.
const QString rootCategory = u"00000001"_s;
constexpr int codeWidth = 50;
constexpr int autoCodeDigits = 5;

// Selects how cellValue reads a packet cell and what it binds to the statement.
enum class Kind { Text, Money, Integer, Flag };

struct PartColumn
{
    const char16_t *name;
    Kind kind;
    // Passed to row.text for Text columns; the other kinds ignore it and carry 0.
    int width;
    // The editor shows the column; a change stores it. The others keep their stored values.
    bool edited;
};

// The columns of PartBasic that the part packet carries, P_ID and P_NameShort aside.
constexpr PartColumn partColumns[] = {
    {u"P_Name", Kind::Text, 200, true},
    {u"P_Unit", Kind::Text, 50, true},
    {u"P_A_Unit", Kind::Text, 50, false},
    {u"Unit_Connec", Kind::Integer, 0, false},
    {u"Unit_Connec_BZ", Kind::Text, 50, false},
    {u"P_Type", Kind::Text, 50, true},
    {u"P_Specifications", Kind::Text, 50, true},
    {u"P_Brand", Kind::Text, 100, true},
    {u"P_Address", Kind::Text, 200, true},
    {u"P_Costing", Kind::Text, 50, false},
    {u"P_Useful_Life", Kind::Integer, 0, false},
    {u"P_Tm", Kind::Text, 50, true},
    {u"P_Tm1", Kind::Text, 50, false},
    {u"P_PurchasePrice1", Kind::Money, 0, true},
    {u"P_PurchasePrice2", Kind::Money, 0, true},
    {u"P_PurchasePrice3", Kind::Money, 0, true},
    {u"P_TradePrice1", Kind::Money, 0, true},
    {u"P_TradePrice2", Kind::Money, 0, true},
    {u"P_TradePrice3", Kind::Money, 0, true},
    {u"P_RetailPrice", Kind::Money, 0, true},
    {u"P_MinimumPrice", Kind::Money, 0, true},
    {u"P_Member_Price", Kind::Money, 0, true},
    {u"P_StockUp", Kind::Integer, 0, true},
    {u"P_StockDown", Kind::Integer, 0, true},
    {u"P_BZ", Kind::Text, 250, true},
    {u"P_StopUse", Kind::Flag, 0, true},
    {u"Lately_PurchasePrice", Kind::Money, 0, false},
    {u"Tc", Kind::Integer, 0, true},
    {u"Tc_Money", Kind::Money, 0, true},
    {u"TM_SL", Kind::Integer, 0, false},
    {u"Kc_SP", Kind::Integer, 0, false},
    {u"P_jf", Kind::Integer, 0, false},
    {u"P_jf_zt", Kind::Flag, 0, false},
    {u"hjwz", Kind::Text, 50, true},
    {u"P_Useful_Life_zt", Kind::Integer, 0, false},
    {u"P_Useful_Life_bz", Kind::Text, 50, false},
    {u"P_A_RetailPrice", Kind::Money, 0, false},
    {u"P_A_Member_Price", Kind::Money, 0, false},
    {u"P_A_Purchase_Price", Kind::Money, 0, false},
    {u"Tclb", Kind::Flag, 0, true},
    {u"P_Sycx", Kind::Text, 200, true},
    {u"P_zbq", Kind::Integer, 0, true},
};

// Insert and update both convert through here, so a column is stored the same way on either path.
// A Flag becomes exactly 0 or 1, whatever non-zero number the packet holds.
QVariant cellValue(const PacketRow &row, const PartColumn &column)
{
    const QString name = QString::fromUtf16(column.name);
    switch (column.kind) {
    case Kind::Text:
        return row.text(name, column.width);
    case Kind::Money:
        return posting::bound(row.money(name));
    case Kind::Integer:
        // The packet spells TM_SL as TM_sl.
        return row.integer(name == u"TM_SL"_s && !row.has(name) ? u"TM_sl"_s : name);
    case Kind::Flag:
        return row.number(name) != 0 ? 1 : 0;
    }
    return {};
}

bool partExists(db::Transaction &tx, const QString &code)
{
    return tx.scalar(u"SELECT P_ID FROM PartBasic WHERE P_ID = ?"_s, {code}).isValid();
}

QString requiredCode(const QString &code)
{
    // Trimming comes first, so a code of blanks counts as empty and surrounding blanks do not
    // count towards the 50 characters.
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty()) {
        throw Refusal(u"配件编码不能为空"_s);
    }
    if (trimmed.size() > codeWidth) {
        throw Refusal(u"配件编码不能超过%1个字符"_s.arg(codeWidth));
    }
    return trimmed;
}

// A code that a new part, or a part whose code changes, may take.
void refuseTakenCode(db::Transaction &tx, const QString &code)
{
    if (code == temporaryPart) {
        throw Refusal(u"“%1”是系统保留的编码，不能使用"_s.arg(temporaryPart));
    }
    if (partExists(tx, code)) {
        throw Refusal(u"配件编码“%1”已经存在"_s.arg(code));
    }
}

// Expects the category's code from Child_Num, not its name; categoryOf turns names into codes
// beforehand.
void refuseUnknownCategory(db::Transaction &tx, const QString &code)
{
    if (!tx.scalar(u"SELECT ID FROM Part_Class WHERE Child_Num = ?"_s, {code}).isValid()) {
        throw Refusal(u"配件类型不存在：%1"_s.arg(code));
    }
}

// A new part may carry its opening stock in one warehouse (the editor's stock page, the import's
// quantity column); it is booked through the posting core in the part's transaction.
void bookOpeningStock(MethodContext &ctx, db::Transaction &tx, const PacketRow &row, const QString &code)
{
    const double quantity = row.number(u"Part_SL");
    // Leaving here before the warehouse is read lets a part without opening stock be saved with no
    // warehouse named. A negative quantity is not zero and goes on to the posting.
    if (quantity == 0) {
        return;
    }
    posting::OpeningStock entry;
    entry.warehouse = row.text(u"W_Name", 50);
    if (entry.warehouse.isEmpty()) {
        throw Refusal(u"请选择期初建账的配件存放的仓库！"_s);
    }
    entry.partId = code;
    entry.quantity = quantity;
    entry.unitCost = row.money(u"Part_Cb");
    entry.operatorName = sessionOperator(ctx, row.text(u"u_name", 20));
    entry.unit = row.text(u"P_Unit", 50);
    entry.barcode = row.text(u"P_Tm", 50);
    entry.branchId = row.text(u"Chain_ID", 50);
    posting::postOpeningStock(tx, entry, ctx.now());
}

// The import names the category by its name; a name the tree does not hold refuses the row.
QString categoryOf(db::Transaction &tx, const PacketRow &row)
{
    // The presence of the splx column decides the source, not its content. Without it,
    // P_Specifications already holds a category code and is returned as it stands, possibly empty.
    if (!row.has(u"splx")) {
        return row.text(u"P_Specifications", 50);
    }
    const QString name = row.text(u"splx", 50);
    if (name.isEmpty()) {
        return rootCategory;
    }
    const QVariant code = tx.scalar(u"SELECT Child_Num FROM Part_Class WHERE NoteName = ?"_s, {name});
    if (!code.isValid()) {
        throw Refusal(u"配件类型“%1”不存在"_s.arg(name));
    }
    return code.toString();
}

// Adds the part and then its opening stock, all in the caller's transaction. A refusal at any step
// leaves before Update_Spxx commits, so neither the part nor its stock is kept alone.
void insertPart(MethodContext &ctx, db::Transaction &tx, const PacketRow &row, const QString &code)
{
    refuseTakenCode(tx, code);
    // Names and values must grow in step, because each value is bound to the column at the same
    // position.
    QStringList names{u"P_ID"_s, u"P_NameShort"_s};
    const QString name = row.text(u"P_Name", 200, Need::Required);
    QVariantList values{code, PYIndexUnit::GetStrPYIndex(name)};
    const QString category = categoryOf(tx, row);
    for (const PartColumn &column : partColumns) {
        names << QString::fromUtf16(column.name);
        // names.last() is the column appended just above. The category found by categoryOf takes
        // the place of the packet's own cell here, since an import row may give only a name.
        values << (names.last() == u"P_Specifications"_s ? QVariant(category) : cellValue(row, column));
    }
    // A part may have no category, but one that is given must exist in Part_Class.
    if (!category.isEmpty()) {
        refuseUnknownCategory(tx, category);
    }
    // The placeholders are counted from the names, so three names would give "?, ?, ?". A column
    // added to partColumns needs no change to this statement.
    tx.exec(u"INSERT INTO PartBasic (%1) VALUES (%2)"_s.arg(names.join(u", "_s),
                                                            QStringList(names.size(), u"?"_s).join(u", "_s)),
            values);
    bookOpeningStock(ctx, tx, row, code);
}

// Only the columns the editor shows change; the name's short code follows a changed name.
void updatePart(db::Transaction &tx, const PacketRow &row, const QString &code)
{
    // One read serves two purposes: an invalid result means there is no such part, and the stored
    // name shows below whether the short code has to be rebuilt.
    const QVariant storedName = tx.scalar(u"SELECT P_Name FROM PartBasic WHERE P_ID = ?"_s, {code});
    if (!storedName.isValid()) {
        throw Refusal(u"配件“%1”不存在"_s.arg(code));
    }
    const QString name = row.text(u"P_Name", 200, Need::Required);
    QStringList sets;
    QVariantList values;
    // With an unchanged name P_NameShort stays out of the statement, so the stored short code is
    // kept.
    if (name != storedName.toString()) {
        sets << u"P_NameShort = ?"_s;
        values << PYIndexUnit::GetStrPYIndex(name);
    }
    for (const PartColumn &column : partColumns) {
        if (column.edited) {
            sets << u"%1 = ?"_s.arg(QString::fromUtf16(column.name));
            values << cellValue(row, column);
        }
    }
    const QString category = row.text(u"P_Specifications", 50);
    if (!category.isEmpty()) {
        refuseUnknownCategory(tx, category);
    }
    // The code is bound last because the placeholder of the WHERE clause follows all those of the
    // SET list.
    values << code;
    tx.exec(u"UPDATE PartBasic SET %1 WHERE P_ID = ?"_s.arg(sets.join(u", "_s)), values);
}

// Every part of the category takes this part's commission mode.
void spreadCommission(db::Transaction &tx, const PacketRow &row)
{
    // A Tclb of 0 keeps the commission change to the saved part and leaves the rest of its
    // category as it is.
    if (row.number(u"Tclb") == 0) {
        return;
    }
    tx.exec(u"UPDATE PartBasic SET Tc = ?, Tc_Money = ? WHERE P_Specifications = ?"_s,
            {row.integer(u"Tc"), posting::bound(row.money(u"Tc_Money")), row.text(u"P_Specifications", 50)});
}

// The code is only a proposal. Nothing is written or reserved, so two callers may get the same
// one; refuseTakenCode settles it when the part is saved.
int Get_AutoSpid(MethodContext &ctx, QString &Result_Str, QString &P_id)
{
    db::Transaction &tx = ctx.beginRead();
    P_id = nextFreeNumericCode(tx, u"PartBasic"_s, u"P_ID"_s, autoCodeDigits);
    tx.commit();
    return 0;
}

constexpr int insertPartMode = 0;
constexpr int changePartMode = 1;

int Update_Spxx(MethodContext &ctx, QString &Result_Str, const DataPacket &spxx, qint32 zt)
{
    // Either right is enough to reach the parameter checks; the one right that fits the mode is
    // asked for once zt is known to be valid. Holding only the right to add therefore does not
    // allow a change.
    requireAnyRight(ctx, {addPart, changePart});
    if (zt != insertPartMode && zt != changePartMode) {
        throw BadParameters(u"zt 应为 0 或 1，收到 %1"_s.arg(zt));
    }
    // Only row 0 is read below, so further rows would be dropped silently if they were let
    // through.
    if (spxx.rowCount() != 1) {
        throw BadParameters(u"配件数据包应为一行，收到 %1 行"_s.arg(spxx.rowCount()));
    }
    const Right right = zt == insertPartMode ? addPart : changePart;
    ctx.requireRight(right.group, right.position);
    const PacketRow row(spxx, 0);
    const QString code = requiredCode(row.text(u"P_ID", 0, Need::Required));
    db::Transaction &tx = ctx.beginWrite();
    if (zt == insertPartMode) {
        insertPart(ctx, tx, row, code);
    } else {
        updatePart(tx, row, code);
    }
    // Follows the save in the same transaction, for new and changed parts alike.
    spreadCommission(tx, row);
    tx.commit();
    return 0;
}

// Works in two passes: the first checks every code, the second deletes. An unknown code stops the
// first pass at once, while referenced ones are collected so that the refusal can name them
// together. No row is touched until the whole list has passed.
void deleteParts(MethodContext &ctx, const QStringList &codes)
{
    ctx.requireRight(deletePart.group, deletePart.position);
    db::Transaction &tx = ctx.beginWrite();
    QStringList refused;
    for (const QString &code : codes) {
        if (!partExists(tx, code)) {
            throw Refusal(u"配件“%1”不存在"_s.arg(code));
        }
        if (partIsReferenced(tx, code)) {
            refused << code;
        }
    }
    if (!refused.isEmpty()) {
        throw Refusal(u"以下配件已有业务数据或库存，不能删除：%1"_s.arg(refused.join(u"，"_s)));
    }
    for (const QString &code : codes) {
        // The pictures are found by the part's code, so they are removed along with it; otherwise
        // a later part given the same code would take them over.
        tx.exec(u"DELETE FROM Part_image WHERE p_id = ?"_s, {code});
        tx.exec(u"DELETE FROM PartBasic WHERE P_ID = ?"_s, {code});
    }
    tx.commit();
}

int Delete_Spxx(MethodContext &ctx, QString &Result_Str, const QString &p_id)
{
    // Asked before the code is checked, so that a missing right is reported ahead of a bad code.
    // deleteParts asks again on its own account.
    ctx.requireRight(deletePart.group, deletePart.position);
    deleteParts(ctx, {requiredCode(p_id)});
    return 0;
}

// The codes of a list packet: the column P_ID, else its first column.
QStringList codesOf(const DataPacket &list)
{
    QStringList codes;
    if (list.fields().isEmpty()) {
        return codes;
    }
    // A negative index means the packet has no P_ID column.
    const int c = list.fieldIndex(u"P_ID") >= 0 ? list.fieldIndex(u"P_ID") : 0;
    for (int r = 0; r < list.rowCount(); ++r) {
        // An empty or overlong code in any row refuses the whole list.
        codes << requiredCode(list.text(r, c));
    }
    // Runs on trimmed codes, so "00012" and " 00012" count as one part and a refusal names it
    // once.
    codes.removeDuplicates();
    return codes;
}

// All or nothing: one referenced part refuses the whole list, naming every such part.
int Delete_Spxx_Pl(MethodContext &ctx, QString &Result_Str, const DataPacket &p_id_List)
{
    ctx.requireRight(deletePart.group, deletePart.position);
    const QStringList codes = codesOf(p_id_List);
    // An empty list succeeds without opening a transaction.
    if (!codes.isEmpty()) {
        deleteParts(ctx, codes);
    }
    return 0;
}

int jy_Spxx(MethodContext &ctx, QString &Result_Str, const QString &p_id)
{
    ctx.requireRight(changePart.group, changePart.position);
    const QString code = requiredCode(p_id);
    db::Transaction &tx = ctx.beginWrite();
    if (!partExists(tx, code)) {
        throw Refusal(u"配件“%1”不存在"_s.arg(code));
    }
    // The new state is worked out from the stored one inside the statement, so the caller need not
    // know it: 0 becomes 1, and anything else, NULL included, becomes 0.
    tx.exec(u"UPDATE PartBasic SET P_StopUse = CASE WHEN P_StopUse = 0 THEN 1 ELSE 0 END WHERE P_ID = ?"_s, {code});
    tx.commit();
    return 0;
}

// "禁用0库存商品": every part whose stock rows add up to nothing is disabled at once.
int Disable_ZeroStock(MethodContext &ctx, QString &Result_Str)
{
    ctx.requireRight(changePart.group, changePart.position);
    db::Transaction &tx = ctx.beginWrite();
    // Rows are summed over all warehouses, so 3 in one and -3 in another count as nothing. A part
    // without any Stock row is not in the subquery and stays enabled.
    tx.exec(u"UPDATE PartBasic SET P_StopUse = 1 WHERE P_StopUse = 0 AND P_ID IN "
            "(SELECT P_ID FROM Stock GROUP BY P_ID HAVING SUM(Part_SL) = 0)"_s);
    tx.commit();
    return 0;
}

int Update_Spxx_lb(MethodContext &ctx, QString &Result_Str, const QString &lbid, const DataPacket &v0)
{
    const QString category = lbid.trimmed();
    const QStringList codes = codesOf(v0);
    ctx.requireRight(changePart.group, changePart.position);
    db::Transaction &tx = ctx.beginWrite();
    refuseUnknownCategory(tx, category);
    for (const QString &code : codes) {
        // An unknown part throws before the commit, so the parts already moved in this loop are
        // not kept in the new category either.
        if (!partExists(tx, code)) {
            throw Refusal(u"配件“%1”不存在"_s.arg(code));
        }
        tx.exec(u"UPDATE PartBasic SET P_Specifications = ? WHERE P_ID = ?"_s, {category, code});
    }
    tx.commit();
    return 0;
}

// Moves a part to another code together with everything that names it, and logs the change. The
// check, the rename and the log entry share one transaction, so a rename is not committed without
// its log row.
int Update_ChangeSpid(MethodContext &ctx, QString &Result_Str, const QString &Spid_Old, const QString &Spid_New,
                      const QString &U_Name)
{
    ctx.requireRight(changePart.group, changePart.position);
    const QString oldCode = requiredCode(Spid_Old);
    const QString newCode = requiredCode(Spid_New);
    // The log names the operator of the session, not the U_Name that the caller sends.
    const QString &operatorName = ctx.requireSession().uName;
    db::Transaction &tx = ctx.beginWrite();
    if (!partExists(tx, oldCode)) {
        throw Refusal(u"配件“%1”不存在"_s.arg(oldCode));
    }
    // Codes that are equal after trimming succeed without a log entry. Without this test
    // refuseTakenCode would find the part itself and refuse.
    if (newCode != oldCode) {
        // Must come before the rename, which does not look whether the new code is in use.
        refuseTakenCode(tx, newCode);
        renamePartEverywhere(tx, oldCode, newCode);
        tx.exec(u"INSERT INTO UseLog (U_Name, Date_Time, Content) VALUES (?, ?, ?)"_s,
                {operatorName, posting::storedDateTime(ctx.now()), u"更换配件编号：%1 → %2"_s.arg(oldCode, newCode)});
    }
    tx.commit();
    return 0;
}

} // namespace

// The handlers live in the unnamed namespace, so code elsewhere reaches them only through the
// entries made here; a new handler needs its own line.
void addPartMethods(MethodTable &table)
{
    table.add("Get_AutoSpid", Get_AutoSpid);
    table.add("Update_Spxx", Update_Spxx);
    table.add("Delete_Spxx", Delete_Spxx);
    table.add("Delete_Spxx_Pl", Delete_Spxx_Pl);
    table.add("jy_Spxx", jy_Spxx);
    table.add("Disable_ZeroStock", Disable_ZeroStock);
    table.add("Update_Spxx_lb", Update_Spxx_lb);
    table.add("Update_ChangeSpid", Update_ChangeSpid);
}

} // namespace methods
