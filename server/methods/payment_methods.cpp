// Payment methods, which are also the shop's cash and bank accounts: adding one, renaming one
// with everything that names it, and deleting one that nothing names.
#include "code_references.h"
#include "db/transaction.h"
#include "errors.h"
#include "method_table.h"
#include "posting/packet_row.h"
#include "posting/stored_values.h"
#include "settled_bill.h"

using namespace Qt::Literals::StringLiterals;
using posting::Need;
using posting::PacketRow;

namespace methods {

namespace {

// The payment-method list (group 1, position 26).
constexpr Right paymentMethodRight{1, 26};
constexpr int nameWidth = 50;

// Every row that names a payment method: bills, ledger and temporary rows, member money, income
// and expenses, cash and bank entries, and the allocations of receipts and payments.
constexpr CodeReference references[] = {
    {u"PJ_CK", u"Settlement", nullptr},       {u"PJ_RK", u"Settlement", nullptr},
    {u"StockChange", u"Settlement", nullptr}, {u"TempSheet", u"Settlement", nullptr},
    {u"PJ_CK_Temp", u"Settlement", nullptr},  {u"M_Money", u"Settlement", nullptr},
    {u"Fy_Sr_jl", u"Settlement", nullptr},    {u"Xj_Yh_jl", u"mc", nullptr},
    {u"GhsFk", u"Settlement", nullptr},       {u"KHFk", u"Settlement", nullptr},
};

QString requiredName(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        throw Refusal(u"付款方式不能为空！"_s);
    }
    if (trimmed.size() > nameWidth) {
        throw Refusal(u"付款方式不能超过%1个字符"_s.arg(nameWidth));
    }
    return trimmed;
}

bool isUsed(db::Transaction &tx, const QString &name)
{
    return isNamedIn(tx, references, name);
}

bool exists(db::Transaction &tx, const QString &name)
{
    return tx.scalar(u"SELECT id FROM Settlement WHERE Settlement = ?"_s, {name}).isValid();
}

constexpr int addMode = 1;
constexpr int changeMode = 2;

// zt 1 adds a method; zt 2 changes the method named Old_Settlement. The opening amount of a method
// already used stays as it is; otherwise a change moves the current balance by the difference.
int Update_Settlement(MethodContext &ctx, QString &Result_Str, const DataPacket &v0)
{
    ctx.requireRight(paymentMethodRight.group, paymentMethodRight.position);
    if (v0.rowCount() != 1) {
        throw BadParameters(u"付款方式数据包应为一行，收到 %1 行"_s.arg(v0.rowCount()));
    }
    const PacketRow row(v0, 0);
    const qint64 zt = row.integer(u"zt", Need::Required);
    if (zt != addMode && zt != changeMode) {
        throw BadParameters(u"zt 应为 1 或 2，收到 %1"_s.arg(zt));
    }
    const QString name = requiredName(row.text(u"Settlement", 0, Need::Required));
    const Currency opening = row.money(u"S_Money");
    const int onAccountPurchases = row.flag(u"jhqk") ? 1 : 0;
    const int onAccountSales = row.flag(u"xsqk") ? 1 : 0;
    db::Transaction &tx = ctx.beginWrite();
    if (zt == addMode) {
        if (exists(tx, name)) {
            throw Refusal(u"付款方式“%1”已经存在"_s.arg(name));
        }
        tx.exec(u"INSERT INTO Settlement (Settlement, S_Money, dqje, jhqk, xsqk) VALUES (?, ?, ?, ?, ?)"_s,
                {name, posting::bound(opening), posting::bound(opening), onAccountPurchases, onAccountSales});
        tx.commit();
        return 0;
    }
    const QString oldName = requiredName(row.text(u"Old_Settlement", 0, Need::Required));
    const QVariant storedOpening = tx.scalar(u"SELECT S_Money FROM Settlement WHERE Settlement = ?"_s, {oldName});
    if (!storedOpening.isValid()) {
        throw Refusal(u"付款方式“%1”不存在"_s.arg(oldName));
    }
    if (name != oldName && exists(tx, name)) {
        throw Refusal(u"付款方式“%1”已经存在"_s.arg(name));
    }
    const Currency before = posting::storedMoney(storedOpening);
    const Currency after = isUsed(tx, oldName) ? before : opening;
    tx.exec(u"UPDATE Settlement SET Settlement = ?, S_Money = ?, dqje = dqje + ?, jhqk = ?, xsqk = ? "
            "WHERE Settlement = ?"_s,
            {name, posting::bound(after), posting::bound(after - before), onAccountPurchases, onAccountSales, oldName});
    if (name != oldName) {
        renameIn(tx, references, oldName, name);
    }
    tx.commit();
    return 0;
}

int Delete_Settlement(MethodContext &ctx, QString &Result_Str, const QString &Settlement)
{
    ctx.requireRight(paymentMethodRight.group, paymentMethodRight.position);
    const QString name = requiredName(Settlement);
    db::Transaction &tx = ctx.beginWrite();
    if (!exists(tx, name)) {
        throw Refusal(u"付款方式“%1”不存在"_s.arg(name));
    }
    if (isUsed(tx, name)) {
        throw Refusal(u"该付款方式已经在使用，不能删除！"_s);
    }
    tx.exec(u"DELETE FROM Settlement WHERE Settlement = ?"_s, {name});
    tx.commit();
    return 0;
}

} // namespace

void addPaymentMethodMethods(MethodTable &table)
{
    table.add("Update_Settlement", Update_Settlement);
    table.add("Delete_Settlement", Delete_Settlement);
}

} // namespace methods
