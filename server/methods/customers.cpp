// Customers: codes for new customers, the editor's and the import's save with the vehicles and
// the opening balance, deletes, moving customers to a category and code changes.
#include "customer_references.h"
#include "db/transaction.h"
#include "errors.h"
#include "method_table.h"
#include "part_references.h"
#include "posting/opening_balance.h"
#include "posting/packet_row.h"
#include "posting/stored_values.h"
#include "rightful_write.h"
#include "settled_bill.h"
#include "vehicles.h"

#include <PYIndexUnit.h>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;
using posting::Need;
using posting::PacketRow;

namespace methods {

namespace {

// Customer rights (group 1): 13 opens the customers screen (adds there), 28 changes a customer and
// its code, 29 deletes customers.
constexpr Right addCustomer{1, 13};
constexpr Right changeCustomer{1, 28};
constexpr Right deleteCustomer{1, 29};

// The category a customer gets when the packet gives neither a code nor a name for one.
const QString rootCategory = u"00000001"_s;
constexpr int codeWidth = 50;
constexpr int autoCodeDigits = 5;
constexpr int highestPriceLevel = 4; // mrsj: 0 retail, 1–3 trade prices, 4 the last price charged

// Gives back the trimmed code, and callers must go on with that result, not with their argument: "
// K1 " and "K1" would otherwise count as two customers. Blank codes and those over codeWidth are
// refused, not shortened.
QString requiredCode(const QString &code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty()) {
        throw Refusal(u"客户编号不能为空"_s);
    }
    if (trimmed.size() > codeWidth) {
        throw Refusal(u"客户编号不能超过%1个字符"_s.arg(codeWidth));
    }
    return trimmed;
}

// An invalid result from scalar is taken to mean that no row was found. The check holds for the
// transaction it is given, so it belongs in the one that writes.
bool customerExists(db::Transaction &tx, const QString &code)
{
    return tx.scalar(u"SELECT C_ID FROM CustomerBasic WHERE C_ID = ?"_s, {code}).isValid();
}

void refuseUnknownCustomer(db::Transaction &tx, const QString &code)
{
    if (!customerExists(tx, code)) {
        throw Refusal(u"客户“%1”不存在"_s.arg(code));
    }
}

// Must run before an insert or a rename, in the same transaction, so that the refusal names the
// code in words the user understands.
void refuseTakenCode(db::Transaction &tx, const QString &code)
{
    if (customerExists(tx, code)) {
        throw Refusal(u"客户编号“%1”已经存在"_s.arg(code));
    }
}

void refuseUnknownCategory(db::Transaction &tx, const QString &code)
{
    if (!tx.scalar(u"SELECT ID FROM Customer_Type WHERE Child_Num = ?"_s, {code}).isValid()) {
        throw Refusal(u"客户类型不存在：%1"_s.arg(code));
    }
}

// The editor sends the category's code; the import sends only its name, which must name one.
QString categoryOf(db::Transaction &tx, const PacketRow &row)
{
    const QString code = row.text(u"C_Type", 100);
    if (!code.isEmpty()) {
        refuseUnknownCategory(tx, code);
        return code;
    }
    // C_TypeName is tried first and NoteName only when it is empty. A name that matches no
    // category is refused rather than filed under the root, so a misspelt import does not go
    // unnoticed.
    QString name = row.text(u"C_TypeName", 50);
    if (name.isEmpty()) {
        name = row.text(u"NoteName", 50);
    }
    if (name.isEmpty()) {
        return rootCategory;
    }
    const QVariant found = tx.scalar(u"SELECT Child_Num FROM Customer_Type WHERE NoteName = ?"_s, {name});
    if (!found.isValid()) {
        throw Refusal(u"客户类型“%1”不存在"_s.arg(name));
    }
    return found.toString();
}

// A member card is bound to one customer at most.
QString memberCardOf(db::Transaction &tx, const PacketRow &row, const QString &customer)
{
    const QString card = row.text(u"M_ID", 50);
    if (card.isEmpty()) {
        return card;
    }
    if (!tx.scalar(u"SELECT M_ID FROM Member WHERE M_ID = ?"_s, {card}).isValid()) {
        throw Refusal(u"会员卡号“%1”不存在"_s.arg(card));
    }
    // The customer being saved is left out of the search, otherwise saving it again with its own
    // card would be refused. If K1 holds the card, saving K1 passes, while saving K2 with it is
    // refused and names K1. For a new customer the exclusion has no effect, as no row carries its
    // code yet.
    const QVariant holder =
        tx.scalar(u"SELECT C_ID FROM CustomerBasic WHERE M_ID = ? AND C_ID <> ?"_s, {card, customer});
    if (holder.isValid()) {
        throw Refusal(u"会员卡号“%1”已经绑定了客户“%2”"_s.arg(card, holder.toString()));
    }
    return card;
}

// The columns of CustomerBasic that the editor shows, and so a change stores.
struct EditedColumns
{
    // Names and values run in parallel: the value at a position belongs to the column at the same
    // position. Insert and update build their SQL from that, so an entry added to one list needs
    // its partner in the other.
    QStringList names;
    QVariantList values;
};

// Checks and collects what insert and update have in common. It needs the transaction because
// category and member card are looked up, and the customer's code so that memberCardOf can leave
// out the customer's own row.
EditedColumns editedColumns(db::Transaction &tx, const PacketRow &row, const QString &code)
{
    const qint64 priceLevel = row.integer(u"mrsj");
    if (priceLevel < 0 || priceLevel > highestPriceLevel) {
        throw Refusal(u"默认售价不正确：%1"_s.arg(priceLevel));
    }
    const QString name = row.text(u"C_Name", 200, Need::Required);
    if (name.isEmpty()) {
        throw Refusal(u"客户名称不能为空"_s);
    }
    EditedColumns c;
    // Three rows of six names face eighteen values in the same order. Compare both lists after any
    // change: a swapped pair would still compile and store values in the wrong columns.
    c.names = {u"C_Name"_s, u"C_NameShort"_s, u"C_Type"_s, u"C_Linkman"_s,        u"C_Tel"_s,  u"C_Address"_s,
               u"C_Stop"_s, u"C_Birthday"_s,  u"C_BZ"_s,   u"C_Personnel_Name"_s, u"mr"_s,     u"mrsj"_s,
               u"PJ_zk"_s,  u"WX_zk"_s,       u"M_ID"_s,   u"C_Xyed"_s,           u"OpenID"_s, u"NickName"_s};
    // The short name is worked out from the name on every save, so it follows a renamed customer.
    // PJ_zk and WX_zk become 1.0 when the packet lacks the column, and this applies to a change as
    // well as to a new customer.
    c.values = {name,
                PYIndexUnit::GetStrPYIndex(name),
                categoryOf(tx, row),
                row.text(u"C_Linkman", 50),
                row.text(u"C_Tel", 50),
                row.text(u"C_Address", 200),
                row.flag(u"C_Stop") ? 1 : 0,
                row.text(u"C_Birthday", 50),
                row.text(u"C_BZ", 250),
                row.text(u"C_Personnel_Name", 100),
                row.flag(u"mr") ? 1 : 0,
                priceLevel,
                row.has(u"PJ_zk") ? row.number(u"PJ_zk") : 1.0,
                row.has(u"WX_zk") ? row.number(u"WX_zk") : 1.0,
                memberCardOf(tx, row, code),
                posting::bound(row.money(u"C_Xyed")),
                row.text(u"OpenID", 50),
                row.text(u"NickName", 50)};
    return c;
}

// Stores the row first and posts the opening balance second, because the posting needs the
// customer's row to exist.
void insertCustomer(MethodContext &ctx, db::Transaction &tx, const PacketRow &row, const QString &code)
{
    refuseTakenCode(tx, code);
    const QString operatorName = sessionOperator(ctx, row.text(u"U_Name", 50));
    EditedColumns c = editedColumns(tx, row, code);
    // Eight columns that only an insert sets; their eight values are appended below in the same
    // order. updateCustomer never sees them, which is how a change leaves balance, points and
    // branch alone.
    c.names << u"C_ID"_s << u"C_ZT"_s << u"C_Money"_s << u"Customer_Qcje"_s << u"xszk"_s << u"U_Name"_s << u"C_Jf"_s
            << u"Chain_ID"_s;
    // The balance column serves as the opening balance only if the packet has no Customer_Qcje
    // column; a Customer_Qcje that is present but zero still wins.
    const Currency opening = row.money(row.has(u"Customer_Qcje") ? u"Customer_Qcje" : u"C_Money");
    const QString branch = row.text(u"Chain_ID", 50);
    // C_Money starts at 0: the opening bill below adds the opening balance to it.
    c.values << code << row.text(u"C_ZT", 50) << 0 << posting::bound(opening) << 1 << operatorName
             << row.number(u"c_jf") << branch;
    // One question mark is made per name, 18 + 8 = 26 here, so the statement grows with the lists
    // and only column names from this code enter its text.
    tx.exec(u"INSERT INTO CustomerBasic (%1) VALUES (%2)"_s.arg(c.names.join(u", "_s),
                                                                QStringList(c.names.size(), u"?"_s).join(u", "_s)),
            c.values);
    // With an opening balance of 300 the row has just been stored with C_Money 0 and Customer_Qcje
    // 300; the posting then brings C_Money to 300. Storing 300 in the row as well would count it
    // twice.
    posting::postOpeningBalance(
        tx, {posting::Party::Customer, code, row.text(u"C_Name", 200), opening, operatorName, branch}, ctx.now());
}

// The balance, the opening balance and the points are kept: they move only with bills and points
// entries, whatever a stale packet carries.
void updateCustomer(db::Transaction &tx, const PacketRow &row, const QString &code)
{
    // Only the row's existence matters here. Without the test, an UPDATE for an unknown code would
    // change no row and still look like a success.
    const QVariant storedName = tx.scalar(u"SELECT C_Name FROM CustomerBasic WHERE C_ID = ?"_s, {code});
    if (!storedName.isValid()) {
        throw Refusal(u"客户“%1”不存在"_s.arg(code));
    }
    const EditedColumns c = editedColumns(tx, row, code);
    QStringList sets;
    for (const QString &name : c.names) {
        sets << name + u" = ?"_s;
    }
    // The code is bound last because its question mark, in the WHERE, comes after those of the SET
    // list.
    tx.exec(u"UPDATE CustomerBasic SET %1 WHERE C_ID = ?"_s.arg(sets.join(u", "_s)), c.values + QVariantList{code});
}

// Only suggests a code. Nothing is reserved, so two editors open at once may be offered the same
// one; refuseTakenCode then turns away the second save.
int Get_AutoKhid(MethodContext &ctx, QString &Result_Str, QString &C_id)
{
    db::Transaction &tx = ctx.beginRead();
    C_id = nextFreeNumericCode(tx, u"CustomerBasic"_s, u"C_ID"_s, autoCodeDigits);
    tx.commit();
    return 0;
}

constexpr int insertMode = 0;
constexpr int changeMode = 1;

// Saves the customer, then its vehicles, then the list of plates, all in one transaction. Errors
// in any of these steps leave before the commit.
int Update_Khxx(MethodContext &ctx, QString &Result_Str, const DataPacket &khxx, const DataPacket &Kh_Car, qint32 zt)
{
    // A first gate that either right passes, so that callers with neither get no answer about
    // their packets. The right that fits zt is demanded below, once zt is known to be valid.
    requireAnyRight(ctx, {addCustomer, changeCustomer});
    if (zt != insertMode && zt != changeMode) {
        throw BadParameters(u"zt 应为 0 或 1，收到 %1"_s.arg(zt));
    }
    if (khxx.rowCount() != 1) {
        throw BadParameters(u"客户数据包应为一行，收到 %1 行"_s.arg(khxx.rowCount()));
    }
    const Right right = zt == insertMode ? addCustomer : changeCustomer;
    ctx.requireRight(right.group, right.position);
    const PacketRow row(khxx, 0);
    const QString code = requiredCode(row.text(u"C_ID", 0, Need::Required));
    db::Transaction &tx = ctx.beginWrite();
    if (zt == insertMode) {
        insertCustomer(ctx, tx, row, code);
    } else {
        updateCustomer(tx, row, code);
    }
    // vehiclesOf is evaluated first, as an argument, and its result is what replaceVehicles
    // stores. The customer must already be saved, since the UPDATE of CarNO needs a row to write
    // to. The joined plates are cut to 800 characters.
    const QStringList plates =
        replaceVehicles(tx, customerVehicles, code, vehiclesOf(tx, Kh_Car, customerVehicles, code));
    // The list and the searches read the plates from the customer's row.
    tx.exec(u"UPDATE CustomerBasic SET CarNO = ? WHERE C_ID = ?"_s, {plates.join(u","_s).left(800), code});
    tx.commit();
    return 0;
}

// The codes of a list packet: the column C_ID (c_id), else its first column.
QStringList codesOf(const DataPacket &list)
{
    QStringList codes;
    // A packet without fields has no first column to fall back on, so it counts as an empty list.
    if (list.fields().isEmpty()) {
        return codes;
    }
    const int column = std::max(list.fieldIndex(u"C_ID"), 0);
    for (int r = 0; r < list.rowCount(); ++r) {
        // One blank or overlong code refuses the whole list. Duplicates are removed after
        // trimming, so "K1" and "K1 " end up as one entry and a refusal does not name a customer
        // twice.
        codes << requiredCode(list.text(r, column));
    }
    codes.removeDuplicates();
    return codes;
}

// All or nothing: one customer with bills or a balance refuses the whole list, naming each.
void deleteCustomers(MethodContext &ctx, const QStringList &codes)
{
    ctx.requireRight(deleteCustomer.group, deleteCustomer.position);
    db::Transaction &tx = ctx.beginWrite();
    QStringList refused;
    // The first pass only checks, and nothing is deleted until every code has passed. An unknown
    // customer stops the pass at once, while customers with business are collected so that the
    // message can list them together.
    for (const QString &code : codes) {
        const QVariant balance = tx.scalar(u"SELECT C_Money FROM CustomerBasic WHERE C_ID = ?"_s, {code});
        if (!balance.isValid()) {
            throw Refusal(u"客户“%1”不存在"_s.arg(code));
        }
        // A balance of either sign blocks the delete, money owed as well as money overpaid.
        // References are searched only when the balance is zero.
        if (!posting::storedMoney(balance).isZero() || customerIsReferenced(tx, code)) {
            refused << code;
        }
    }
    if (!refused.isEmpty()) {
        throw Refusal(u"以下客户已有业务数据或欠款，不能删除：%1"_s.arg(refused.join(u"，"_s)));
    }
    for (const QString &code : codes) {
        tx.exec(u"DELETE FROM C_CarBasic WHERE C_ID = ?"_s, {code});
        tx.exec(u"DELETE FROM CustomerBasic WHERE C_ID = ?"_s, {code});
    }
    tx.commit();
}

int Delete_KHxx(MethodContext &ctx, QString &Result_Str, const QString &c_id)
{
    ctx.requireRight(deleteCustomer.group, deleteCustomer.position);
    deleteCustomers(ctx, {requiredCode(c_id)});
    return 0;
}

int Delete_Khxx_Pl(MethodContext &ctx, QString &Result_Str, const DataPacket &C_id_List)
{
    // deleteCustomers tests the same right again; testing it here as well means that a caller
    // without it is refused before the list is read.
    ctx.requireRight(deleteCustomer.group, deleteCustomer.position);
    const QStringList codes = codesOf(C_id_List);
    // An empty list is a success that does nothing and opens no write transaction.
    if (!codes.isEmpty()) {
        deleteCustomers(ctx, codes);
    }
    return 0;
}

int Update_Khxx_lb(MethodContext &ctx, QString &Result_Str, const QString &lbid, const DataPacket &v0)
{
    const QString category = lbid.trimmed();
    const QStringList codes = codesOf(v0);
    ctx.requireRight(addCustomer.group, addCustomer.position);
    db::Transaction &tx = ctx.beginWrite();
    refuseUnknownCategory(tx, category);
    // The category has been checked once for all. An unknown customer in the middle of the list
    // throws before the commit, so the codes ahead of it are not moved on their own.
    for (const QString &code : codes) {
        refuseUnknownCustomer(tx, code);
        tx.exec(u"UPDATE CustomerBasic SET C_Type = ? WHERE C_ID = ?"_s, {category, code});
    }
    tx.commit();
    return 0;
}

int Update_ChangeKhid(MethodContext &ctx, QString &Result_Str, const QString &Khid_Old, const QString &Khid_New,
                      const QString &U_Name)
{
    ctx.requireRight(changeCustomer.group, changeCustomer.position);
    const QString oldCode = requiredCode(Khid_Old);
    const QString newCode = requiredCode(Khid_New);
    // The log entry names the user of the session; the U_Name argument is not read.
    const QString &operatorName = ctx.requireSession().uName;
    db::Transaction &tx = ctx.beginWrite();
    refuseUnknownCustomer(tx, oldCode);
    // An unchanged code is accepted and writes nothing, not even a log entry. Without this test
    // refuseTakenCode would find the customer itself and refuse.
    if (newCode != oldCode) {
        // Has to come before the rename: once two customers' bills carried the same code, they
        // could no longer be told apart.
        refuseTakenCode(tx, newCode);
        renameCustomerEverywhere(tx, oldCode, newCode);
        tx.exec(u"INSERT INTO UseLog (U_Name, Date_Time, Content) VALUES (?, ?, ?)"_s,
                {operatorName, posting::storedDateTime(ctx.now()), u"更换客户编号：%1 → %2"_s.arg(oldCode, newCode)});
    }
    tx.commit();
    return 0;
}

} // namespace

// Called from outside to make the handlers above known under these names. Delete_KHxx and
// Delete_Khxx_Pl differ in the case of their letters, so keep each spelling as it is.
void addCustomerMethods(MethodTable &table)
{
    table.add("Get_AutoKhid", Get_AutoKhid);
    table.add("Update_Khxx", Update_Khxx);
    table.add("Delete_KHxx", Delete_KHxx);
    table.add("Delete_Khxx_Pl", Delete_Khxx_Pl);
    table.add("Update_Khxx_lb", Update_Khxx_lb);
    table.add("Update_ChangeKhid", Update_ChangeKhid);
}

} // namespace methods
