// Cash and bank entries, transfers between accounts, expenses and other income: each is one money
// row that moves an account and stores in dqje the account's balance right after it (posting.h,
// invariant 6). Changing a stored row is refused for now; only new rows are written.
#include "errors.h"
#include "method_table.h"
#include "posting/balances.h"
#include "posting/bill_number.h"
#include "posting/packet_row.h"
#include "posting/stored_values.h"
#include "settled_bill.h"

using namespace Qt::Literals::StringLiterals;
using posting::Need;

namespace methods {

namespace {

// Money rights (group 6): 1 expenses, 2 other income, 3 the cash and bank window.
constexpr Right bookExpense{6, 1};
constexpr Right bookIncome{6, 2};
constexpr Right bookCashEntry{6, 3};

// The column widths of Xj_Yh_jl and Fy_Sr_jl: a longer value is refused, never cut.
constexpr int accountWidth = 50;
constexpr int nameWidth = 50;
constexpr int textWidth = 100;
constexpr int idWidth = 20;

const posting::PacketRow onlyRow(const DataPacket &packet)
{
    if (packet.rowCount() != 1) {
        throw BadParameters(u"数据包应为一行，收到 %1 行"_s.arg(packet.rowCount()));
    }
    return posting::PacketRow(packet, 0);
}

QString knownAccount(db::SqlRunner &tx, const QString &account)
{
    if (account.isEmpty()) {
        throw Refusal(u"账户名称不能为空，请选择！"_s);
    }
    if (!posting::accountExists(tx, account)) {
        throw Refusal(u"付款方式[%1]不存在！"_s.arg(account));
    }
    return account;
}

void refuseChange(const QString &id)
{
    if (!id.isEmpty()) {
        throw Refusal(u"出入款记录[%1]暂不能修改，请删除后重新录入！"_s.arg(id));
    }
}

struct CashRow
{
    QString id, account;
    Currency amount;
    QString date, handler, explanation, remark, branch;
};

void writeCashRow(MethodContext &ctx, db::SqlRunner &tx, const CashRow &r)
{
    const Currency after = posting::moveAccount(tx, r.account, r.amount);
    tx.exec(u"INSERT INTO Xj_Yh_jl (T_ID, mc, je, rq, jrrq, Personnel_Name, sm, bz, U_Name, Chain_name, dqje) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {r.id, r.account, posting::bound(r.amount), r.date, posting::storedDateTime(ctx.now()), r.handler,
             r.explanation, r.remark, ctx.requireSession().uName, r.branch, posting::bound(after)});
}

QString entryDate(const posting::PacketRow &row)
{
    return row.dateTime(u"rq", Need::Required).toString(u"yyyy-MM-dd"_s);
}

int Update_Money_XjYh(MethodContext &ctx, QString &Result_Str, const DataPacket &v1)
{
    const posting::PacketRow row = onlyRow(v1);
    sessionOperator(ctx, row.text(u"U_Name", nameWidth));
    refuseChange(row.text(u"t_id", idWidth));
    CashRow r{{},
              row.text(u"mc", accountWidth),
              row.money(u"je", Need::Required),
              entryDate(row),
              row.text(u"Personnel_Name", nameWidth),
              row.text(u"sm", textWidth),
              row.text(u"bz", textWidth),
              row.text(u"Chain_name", textWidth)};
    ctx.requireRight(bookCashEntry.group, bookCashEntry.position);
    db::Transaction &tx = ctx.beginWrite();
    knownAccount(tx, r.account);
    r.id = posting::nextBillNumber(tx, bills::BillKind::CashEntry, ctx.now().date());
    writeCashRow(ctx, tx, r);
    tx.commit();
    return 0;
}

// Two rows under one "ZZ" number: the source account with minus the amount, then the target.
int Update_Money_XjYh_zz(MethodContext &ctx, QString &Result_Str, const DataPacket &v1)
{
    const posting::PacketRow row = onlyRow(v1);
    sessionOperator(ctx, row.text(u"U_Name", nameWidth));
    refuseChange(row.text(u"t_id", idWidth));
    CashRow out{{},
                row.text(u"mc_c", accountWidth),
                row.money(u"je_c", Need::Required),
                entryDate(row),
                row.text(u"Personnel_Name", nameWidth),
                row.text(u"sm", textWidth),
                row.text(u"bz", textWidth),
                row.text(u"Chain_name", textWidth)};
    CashRow in = out;
    in.account = row.text(u"mc_r", accountWidth);
    in.amount = row.money(u"je_r", Need::Required);
    if (out.account.isEmpty() || in.account.isEmpty()) {
        throw Refusal(u"出款账户和入款账户不能为空，请选择！"_s);
    }
    if (out.account.compare(in.account, Qt::CaseInsensitive) == 0) {
        throw Refusal(u"出款账户与入款账户不能相同，请选择！"_s);
    }
    if (in.amount < Currency() || out.amount != -in.amount) {
        throw Refusal(u"转账的出款金额[%1]与入款金额[%2]不符！"_s.arg(out.amount.toString(2), in.amount.toString(2)));
    }
    ctx.requireRight(bookCashEntry.group, bookCashEntry.position);
    db::Transaction &tx = ctx.beginWrite();
    knownAccount(tx, out.account);
    knownAccount(tx, in.account);
    out.id = in.id = posting::nextBillNumber(tx, bills::BillKind::AccountTransfer, ctx.now().date());
    // Two transfers in opposite directions lock their accounts in one order, so they queue instead of deadlocking.
    const bool outFirst = out.account.toLower() < in.account.toLower();
    writeCashRow(ctx, tx, outFirst ? out : in);
    writeCashRow(ctx, tx, outFirst ? in : out);
    tx.commit();
    return 0;
}

// An expense (zt 0) takes je off the account, other income (zt 1) adds it.
int Update_Money_FyZc(MethodContext &ctx, QString &Result_Str, const DataPacket &v1)
{
    const posting::PacketRow row = onlyRow(v1);
    const QString operatorName = sessionOperator(ctx, row.text(u"U_Name", nameWidth));
    const qint64 kind = row.integer(u"zt", Need::Required);
    if (kind != 0 && kind != 1) {
        throw BadParameters(u"zt 应为 0（费用支出）或 1（其它收入），收到 %1"_s.arg(kind));
    }
    const bool income = kind == 1;
    if (row.integer(u"add") != 0) {
        throw Refusal(u"%1记录暂不能修改，请删除后重新录入！"_s.arg(income ? u"其它收入"_s : u"费用支出"_s));
    }
    const QString category = row.text(u"mc", nameWidth);
    const Currency amount = row.money(u"je", Need::Required);
    const QString date = entryDate(row);
    const QString account = row.text(u"Settlement", accountWidth);
    const Right right = income ? bookIncome : bookExpense;
    ctx.requireRight(right.group, right.position);
    db::Transaction &tx = ctx.beginWrite();
    const QString categoryKind = income ? u"收入"_s : u"费用"_s;
    if (tx.scalar(u"SELECT COUNT(*) FROM Fy_Sr WHERE mc = ? AND zt = ?"_s, {category, categoryKind}).toInt() == 0) {
        throw Refusal(u"%1名称[%2]不存在！"_s.arg(categoryKind, category));
    }
    knownAccount(tx, account);
    const Currency after = posting::moveAccount(tx, account, income ? amount : -amount);
    tx.exec(u"INSERT INTO Fy_Sr_jl (mc, je, rq, jrrq, Personnel_Name, Settlement, bz, zt, U_Name, Chain_name, dqje) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {category, posting::bound(amount), date, posting::storedDateTime(ctx.now()),
             row.text(u"Personnel_Name", nameWidth), account, row.text(u"bz", textWidth), int(kind), operatorName,
             row.text(u"Chain_name", textWidth), posting::bound(after)});
    tx.commit();
    return 0;
}

} // namespace

void addMoneyMethods(MethodTable &table)
{
    table.add("Update_Money_XjYh", Update_Money_XjYh);
    table.add("Update_Money_XjYh_zz", Update_Money_XjYh_zz);
    table.add("Update_Money_FyZc", Update_Money_FyZc);
}

} // namespace methods
