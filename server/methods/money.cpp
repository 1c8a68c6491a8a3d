// Cash and bank entries, transfers between accounts, expenses and other income: each is one money
// row that moves an account and stores in dqje the account's balance right after it (posting.h,
// invariant 6). A change or a delete of a stored row shifts the balance of every newer row of its
// account (posting/account_book.h), in the method's one transaction.
#include "errors.h"
#include "method_table.h"
#include "posting/account_book.h"
#include "posting/balances.h"
#include "posting/bill_number.h"
#include "posting/packet_row.h"
#include "posting/stored_values.h"
#include "rightful_write.h"

#include <QSqlQuery>
#include <algorithm>
#include <case_blind.h>

using namespace Qt::Literals::StringLiterals;
using posting::Need;

namespace methods {

namespace {

// Money rights (group 6): 1 expenses, 2 other income, 3 the cash and bank window; changes and
// deletes: 5 and 6 of an expense, 7 and 8 of other income, 9 and 10 of a cash or bank entry.
constexpr Right bookExpense{6, 1};
constexpr Right bookIncome{6, 2};
constexpr Right bookCashEntry{6, 3};
constexpr Right changeExpense{6, 5};
constexpr Right deleteExpense{6, 6};
constexpr Right changeIncome{6, 7};
constexpr Right deleteIncome{6, 8};
constexpr Right changeCashEntry{6, 9};
constexpr Right deleteCashEntry{6, 10};

// The column widths of Xj_Yh_jl and Fy_Sr_jl: a longer value is refused, never cut.
constexpr int accountWidth = 50;
constexpr int nameWidth = 50;
constexpr int textWidth = 100;
constexpr int idWidth = 20;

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

struct CashRow
{
    QString id, account;
    Currency amount;
    QString date, handler, explanation, remark, branch;
};

struct StoredCashRow
{
    qint64 rowId = 0;
    posting::StoredEntry entry; // a cash row's effect is its je
};

QList<StoredCashRow> readCashRows(db::SqlRunner &tx, const QString &id)
{
    QList<StoredCashRow> rows;
    QSqlQuery q = tx.exec(u"SELECT id, mc, je, Account_Seq FROM Xj_Yh_jl WHERE T_ID = ? ORDER BY id"_s, {id});
    while (q.next()) {
        rows << StoredCashRow{q.value(0).toLongLong(),
                              {q.value(1).toString(), q.value(3).toLongLong(), posting::storedMoney(q.value(2))}};
    }
    return rows;
}

// The stored rows of entry `id`, read after their accounts and `otherAccounts` are locked. An
// entry whose account another call changed in between is refused rather than shifted unlocked.
QList<StoredCashRow> lockedCashRows(db::SqlRunner &tx, const QString &id, const QStringList &otherAccounts)
{
    QStringList accounts = otherAccounts;
    for (const StoredCashRow &row : readCashRows(tx, id)) {
        accounts << row.entry.account;
    }
    posting::lockAccounts(tx, accounts);
    const QList<StoredCashRow> rows = readCashRows(tx, id);
    for (const StoredCashRow &row : rows) {
        const auto locked = [&row](const QString &account) { return case_blind::same(account, row.entry.account); };
        if (std::none_of(accounts.cbegin(), accounts.cend(), locked)) {
            throw Refusal(u"出入款记录[%1]正在被修改，请重试！"_s.arg(id));
        }
    }
    if (rows.isEmpty()) {
        throw Refusal(u"出入款记录[%1]不存在！"_s.arg(id));
    }
    return rows;
}

void insertCashRow(MethodContext &ctx, db::SqlRunner &tx, const CashRow &r)
{
    const posting::AccountEntry entry = posting::bookOnAccount(tx, r.account, r.amount);
    tx.exec(u"INSERT INTO Xj_Yh_jl (T_ID, mc, je, rq, jrrq, Personnel_Name, sm, bz, U_Name, Chain_name, dqje, "
            "Account_Seq) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {r.id, r.account, posting::bound(r.amount), r.date, posting::storedDateTime(ctx.now()), r.handler,
             r.explanation, r.remark, ctx.requireSession().uName, r.branch, posting::bound(entry.balanceAfter),
             entry.seq});
}

// A stored row takes the values of `r`; its place and balance move with posting::restateMoneyRow.
void rewriteCashRow(MethodContext &ctx, db::SqlRunner &tx, const StoredCashRow &stored, const CashRow &r)
{
    posting::restateMoneyRow(tx, u"Xj_Yh_jl"_s, stored.rowId, stored.entry, r.account, r.amount);
    tx.exec(u"UPDATE Xj_Yh_jl SET mc = ?, je = ?, rq = ?, Personnel_Name = ?, sm = ?, bz = ?, U_Name = ?, "
            "Chain_name = ? WHERE id = ?"_s,
            {r.account, posting::bound(r.amount), r.date, r.handler, r.explanation, r.remark,
             ctx.requireSession().uName, r.branch, stored.rowId});
}

void refuseOtherKind(const QString &id, bills::BillKind kind)
{
    if (!id.startsWith(bills::numberPrefix(kind))) {
        throw Refusal(u"出入款记录[%1]不是%2记录，不能在此修改！"_s.arg(
            id, kind == bills::BillKind::AccountTransfer ? u"转账"_s : u"入款或出款"_s));
    }
}

QString entryDate(const posting::PacketRow &row)
{
    return row.dateTime(u"rq", Need::Required).toString(u"yyyy-MM-dd"_s);
}

int Update_Money_XjYh(MethodContext &ctx, QString &Result_Str, const DataPacket &v1)
{
    const posting::PacketRow row = posting::PacketRow::onlyRow(v1, u"出入款数据包");
    sessionOperator(ctx, row.text(u"U_Name", nameWidth));
    const QString storedId = row.text(u"t_id", idWidth);
    CashRow r{storedId,
              row.text(u"mc", accountWidth),
              row.money(u"je", Need::Required),
              entryDate(row),
              row.text(u"Personnel_Name", nameWidth),
              row.text(u"sm", textWidth),
              row.text(u"bz", textWidth),
              row.text(u"Chain_name", textWidth)};
    db::Transaction &tx = storedId.isEmpty() ? beginWriteUnder(ctx, {bookCashEntry})
                                             : beginWriteUnder(ctx, {bookCashEntry, changeCashEntry});
    knownAccount(tx, r.account);
    if (storedId.isEmpty()) {
        r.id = posting::nextBillNumber(tx, bills::BillKind::CashEntry, ctx.now().date());
        insertCashRow(ctx, tx, r);
    } else {
        // The stored amount, not the packet's t_je, is what the account holds of this entry.
        refuseOtherKind(storedId, bills::BillKind::CashEntry);
        const QList<StoredCashRow> stored = lockedCashRows(tx, storedId, {r.account});
        rewriteCashRow(ctx, tx, stored.first(), r);
    }
    tx.commit();
    return 0;
}

// Two rows under one "ZZ" number: the source account with minus the amount, then the target.
int Update_Money_XjYh_zz(MethodContext &ctx, QString &Result_Str, const DataPacket &v1)
{
    const posting::PacketRow row = posting::PacketRow::onlyRow(v1, u"转账数据包");
    sessionOperator(ctx, row.text(u"U_Name", nameWidth));
    const QString storedId = row.text(u"t_id", idWidth);
    CashRow out{storedId,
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
    if (case_blind::same(out.account, in.account)) {
        throw Refusal(u"出款账户与入款账户不能相同，请选择！"_s);
    }
    if (in.amount < Currency() || out.amount != -in.amount) {
        throw Refusal(u"转账的出款金额[%1]与入款金额[%2]不符！"_s.arg(out.amount.toString(2), in.amount.toString(2)));
    }
    db::Transaction &tx = storedId.isEmpty() ? beginWriteUnder(ctx, {bookCashEntry})
                                             : beginWriteUnder(ctx, {bookCashEntry, changeCashEntry});
    knownAccount(tx, out.account);
    knownAccount(tx, in.account);
    if (storedId.isEmpty()) {
        out.id = in.id = posting::nextBillNumber(tx, bills::BillKind::AccountTransfer, ctx.now().date());
        // Two transfers in opposite directions lock their accounts in one order, so they queue instead of deadlocking.
        posting::lockAccounts(tx, {out.account, in.account});
        insertCashRow(ctx, tx, out);
        insertCashRow(ctx, tx, in);
    } else {
        refuseOtherKind(storedId, bills::BillKind::AccountTransfer);
        const QList<StoredCashRow> stored = lockedCashRows(tx, storedId, {out.account, in.account});
        if (stored.size() != 2) {
            throw Refusal(u"转账记录[%1]不完整，不能修改！"_s.arg(storedId));
        }
        const bool firstIsOut = stored[0].entry.effect < Currency();
        rewriteCashRow(ctx, tx, stored[firstIsOut ? 0 : 1], out);
        rewriteCashRow(ctx, tx, stored[firstIsOut ? 1 : 0], in);
    }
    tx.commit();
    return 0;
}

// Both rows of a transfer go together.
int Delete_Money_XjYh(MethodContext &ctx, QString &Result_Str, const QString &T_ID)
{
    const QString id = T_ID.trimmed();
    if (id.size() > idWidth) {
        throw BadParameters(u"T_ID 超过 %1 个字符"_s.arg(idWidth));
    }
    ctx.requireSession();
    db::Transaction &tx = beginWriteUnder(ctx, {bookCashEntry, deleteCashEntry});
    for (const StoredCashRow &row : lockedCashRows(tx, id, {})) {
        posting::removeFromAccount(tx, row.entry.account, row.entry.seq, row.entry.effect);
    }
    tx.exec(u"DELETE FROM Xj_Yh_jl WHERE T_ID = ?"_s, {id});
    tx.commit();
    return 0;
}

struct StoredExpense
{
    bool income = false;
    posting::StoredEntry entry; // an expense takes je off, other income adds it
};

std::optional<StoredExpense> readExpense(db::SqlRunner &tx, qint64 id)
{
    QSqlQuery q = tx.exec(u"SELECT zt, Settlement, je, Account_Seq FROM Fy_Sr_jl WHERE id = ?"_s, {id});
    if (!q.next()) {
        return std::nullopt;
    }
    const bool income = q.value(0).toInt() == 1;
    const Currency amount = posting::storedMoney(q.value(2));
    return StoredExpense{income, {q.value(1).toString(), q.value(3).toLongLong(), income ? amount : -amount}};
}

// The stored entry `id`, read after its account and `otherAccount` are locked.
StoredExpense lockedExpense(db::SqlRunner &tx, qint64 id, const QString &otherAccount)
{
    const std::optional<StoredExpense> before = readExpense(tx, id);
    if (!before) {
        throw Refusal(u"费用收支记录[%1]不存在！"_s.arg(id));
    }
    posting::lockAccounts(tx, {before->entry.account, otherAccount});
    const std::optional<StoredExpense> after = readExpense(tx, id);
    if (!after) {
        throw Refusal(u"费用收支记录[%1]不存在！"_s.arg(id));
    }
    if (!case_blind::same(after->entry.account, before->entry.account)) {
        throw Refusal(u"费用收支记录[%1]正在被修改，请重试！"_s.arg(id));
    }
    return *after;
}

QString kindWord(bool income)
{
    return income ? u"其它收入"_s : u"费用支出"_s;
}

// An expense (zt 0) takes je off the account, other income (zt 1) adds it. add 1 changes the
// stored entry `id` of the same kind.
int Update_Money_FyZc(MethodContext &ctx, QString &Result_Str, const DataPacket &v1)
{
    const posting::PacketRow row = posting::PacketRow::onlyRow(v1, u"费用收支数据包");
    const QString operatorName = sessionOperator(ctx, row.text(u"U_Name", nameWidth));
    const qint64 kind = row.integer(u"zt", Need::Required);
    if (kind != 0 && kind != 1) {
        throw BadParameters(u"zt 应为 0（费用支出）或 1（其它收入），收到 %1"_s.arg(kind));
    }
    const bool income = kind == 1;
    const bool change = row.integer(u"add") != 0;
    const qint64 storedId = change ? row.integer(u"id", Need::Required) : 0;
    const QString category = row.text(u"mc", nameWidth);
    const Currency amount = row.money(u"je", Need::Required);
    const QString date = entryDate(row);
    const QString account = row.text(u"Settlement", accountWidth);
    const QString handler = row.text(u"Personnel_Name", nameWidth);
    const QString remark = row.text(u"bz", textWidth);
    const QString branch = row.text(u"Chain_name", textWidth);
    const Right book = income ? bookIncome : bookExpense;
    db::Transaction &tx =
        change ? beginWriteUnder(ctx, {book, income ? changeIncome : changeExpense}) : beginWriteUnder(ctx, {book});
    const QString categoryKind = income ? u"收入"_s : u"费用"_s;
    if (tx.scalar(u"SELECT COUNT(*) FROM Fy_Sr WHERE mc = ? AND zt = ?"_s, {category, categoryKind}).toInt() == 0) {
        throw Refusal(u"%1名称[%2]不存在！"_s.arg(categoryKind, category));
    }
    knownAccount(tx, account);
    const Currency effect = income ? amount : -amount;
    if (!change) {
        const posting::AccountEntry entry = posting::bookOnAccount(tx, account, effect);
        tx.exec(u"INSERT INTO Fy_Sr_jl (mc, je, rq, jrrq, Personnel_Name, Settlement, bz, zt, U_Name, Chain_name, "
                "dqje, Account_Seq) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {category, posting::bound(amount), date, posting::storedDateTime(ctx.now()), handler, account, remark,
                 int(kind), operatorName, branch, posting::bound(entry.balanceAfter), entry.seq});
        tx.commit();
        return 0;
    }
    const StoredExpense stored = lockedExpense(tx, storedId, account);
    if (stored.income != income) {
        throw Refusal(u"记录[%1]不是%2记录，不能在此修改！"_s.arg(storedId).arg(kindWord(income)));
    }
    posting::restateMoneyRow(tx, u"Fy_Sr_jl"_s, storedId, stored.entry, account, effect);
    tx.exec(u"UPDATE Fy_Sr_jl SET mc = ?, je = ?, rq = ?, Personnel_Name = ?, Settlement = ?, bz = ?, U_Name = ?, "
            "Chain_name = ? WHERE id = ?"_s,
            {category, posting::bound(amount), date, handler, account, remark, operatorName, branch, storedId});
    tx.commit();
    return 0;
}

// The right to delete depends on the entry's kind, so it is tested inside the transaction.
int Delete_Money_FyZc(MethodContext &ctx, QString &Result_Str, qint32 id)
{
    ctx.requireSession();
    db::Transaction &tx = ctx.beginWrite();
    const StoredExpense stored = lockedExpense(tx, id, {});
    if (stored.income) {
        requireRights(ctx, {bookIncome, deleteIncome});
    } else {
        requireRights(ctx, {bookExpense, deleteExpense});
    }
    posting::removeFromAccount(tx, stored.entry.account, stored.entry.seq, stored.entry.effect);
    tx.exec(u"DELETE FROM Fy_Sr_jl WHERE id = ?"_s, {id});
    tx.commit();
    return 0;
}

} // namespace

void addMoneyMethods(MethodTable &table)
{
    table.add("Update_Money_XjYh", Update_Money_XjYh);
    table.add("Update_Money_XjYh_zz", Update_Money_XjYh_zz);
    table.add("Update_Money_FyZc", Update_Money_FyZc);
    table.add("Delete_Money_XjYh", Delete_Money_XjYh);
    table.add("Delete_Money_FyZc", Delete_Money_FyZc);
}

} // namespace methods
