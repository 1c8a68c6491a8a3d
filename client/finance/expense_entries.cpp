/*
 * Serves expenses and other income with one set of functions, which take a MoneySide for whatever
 * differs between the two. The window picks expenseSide() or incomeSide() and passes it to the
 * list SQL, the entry check and the packet, so both stay alike except for texts, zt and right
 * positions. An entry is checked by moneyEntryRefusal() before moneyEntryPacket(), which does not
 * check it again. Apart from the two constant sides, nothing is kept between calls.
 */
#include "finance/expense_entries.h"

#include "finance/amount_key_filter.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace finance {

// Any zt other than 0 gets the income wording. The values go in through one arg() call, so a "%2"
// in a category name stays as it is.
QString MoneySide::deleteLogText(const QString &category, Currency amount) const
{
    return zt == 0 ? u"删除费用支出:[费用名称%1];[付款金额%2元]"_s.arg(category, amount.toString(2))
                   : u"删除费用收入:[收入名称%1];[收入金额%2元]"_s.arg(category, amount.toString(2));
}

const MoneySide &expenseSide()
{
    // The values are matched to the members of MoneySide by position. Most are strings, so two
    // swapped lines would still compile and show the wrong text. The object is built on the first
    // call and lives until the program ends, so the returned reference may be kept.
    static const MoneySide side{0,
                                u"费用"_s,
                                u"TF_Money_Out"_s,
                                u"费用支出"_s,
                                u"TF_Money_OutAdd"_s,
                                u"添加支出费用"_s,
                                u"修改费用支出"_s,
                                u"支出费用"_s,
                                u"F_Money_OutAdd"_s,
                                u"费用名称"_s,
                                u"付款金额"_s,
                                u"付款方式"_s,
                                u"费用汇总"_s,
                                u"费用明细"_s,
                                u"添加支出"_s,
                                u"修改支出"_s,
                                u"删除支出"_s,
                                u"  F2-添加支出 F3-导出 F4-打印 Esc-退出"_s,
                                u"是否要删除该费用支出记录?"_s,
                                1,
                                5,
                                6};
    return side;
}

const MoneySide &incomeSide()
{
    // Keep this list in the same order as the one in expenseSide(); a member added to MoneySide
    // needs a value in both.
    static const MoneySide side{1,
                                u"收入"_s,
                                u"TF_Money_In"_s,
                                u"其它收入"_s,
                                u"TF_Money_InAdd"_s,
                                u"添加其它收入"_s,
                                u"修改其它收入"_s,
                                u"其它收入"_s,
                                u"F_Money_InAdd"_s,
                                u"收入名称"_s,
                                u"收款金额"_s,
                                u"收款方式"_s,
                                u"收入汇总"_s,
                                u"收入明细"_s,
                                u"添加收入"_s,
                                u"修改收入"_s,
                                u"删除收入"_s,
                                u"  F2-添加收入 F3-导出 F4-打印 Esc-退出"_s,
                                u"是否要删除该其它收入记录?"_s,
                                2,
                                7,
                                8};
    return side;
}

namespace {

// The dates as a range of the text column, so that an index on rq serves it.
QString entryCondition(const MoneySide &side, const EntryFilter &f)
{
    // The side's number goes in first, then the two dates fill %2 and %3. With `to` on 31 March,
    // an entry at 18:00 that day sorts below 1 April and is included.
    QString where = u"zt = %1 AND rq >= %2 AND rq < %3"_s.arg(side.zt).arg(
        sql::quoted(f.from.toString(u"yyyy-MM-dd"_s)), sql::quoted(f.to.addDays(1).toString(u"yyyy-MM-dd"_s)));
    // Appended after the arg() calls, so a percent sign in a category name is not read as a
    // placeholder.
    if (!f.category.isEmpty()) {
        where += u" AND mc = "_s + sql::quoted(f.category);
    }
    return where;
}

} // namespace

QString entrySummarySql(const MoneySide &side, const EntryFilter &f)
{
    return u"SELECT mc, SUM(je) AS zje FROM Fy_Sr_jl WHERE %1 GROUP BY mc ORDER BY mc"_s.arg(entryCondition(side, f));
}

QString entryDetailSql(const MoneySide &side, const EntryFilter &f)
{
    // Entries with the same rq are ordered by id, highest first, so their order stays the same
    // from one load to the next.
    return u"SELECT * FROM Fy_Sr_jl WHERE %1 ORDER BY rq DESC, id DESC"_s.arg(entryCondition(side, f));
}

// The first empty field decides the refusal, and the side's titles make the text fit the window:
// an expense without an account gives "付款方式不能为空，请选择！", an income "收款方式不能为空，请选择！".
EntryRefusal moneyEntryRefusal(const MoneySide &side, const MoneyEntry &e)
{
    if (e.category.isEmpty()) {
        return {side.nameTitle + u"不能为空，请选择！"_s, EntryField::Category};
    }
    if (e.handler.isEmpty()) {
        return {u"经办人不能为空，请选择！"_s, EntryField::Handler};
    }
    if (e.account.isEmpty()) {
        return {side.accountTitle + u"不能为空，请选择！"_s, EntryField::Account};
    }
    return {};
}

DataPacket moneyEntryPacket(const MoneySide &side, const MoneyEntry &e, const QString &operatorName,
                            const QString &branchName)
{
    // The setters below use these positions, so the column order and their indexes must change
    // together.
    DataPacket p({{u"add"_s, FieldType::Integer, 0},
                  {u"mc"_s, FieldType::String, 50},
                  {u"je"_s, FieldType::Currency, 0},
                  {u"rq"_s, FieldType::String, 20},
                  {u"Personnel_Name"_s, FieldType::String, 50},
                  {u"Settlement"_s, FieldType::String, 50},
                  {u"bz"_s, FieldType::String, 100},
                  {u"zt"_s, FieldType::Integer, 0},
                  {u"U_Name"_s, FieldType::String, 50},
                  {u"dqje"_s, FieldType::Currency, 0},
                  {u"Chain_name"_s, FieldType::String, 100},
                  {u"id"_s, FieldType::Integer, 0}});
    const int r = p.appendRow();
    // The value is 1 for a change and 0 for a new entry, whatever the column's name suggests: id
    // 37 gives 1, id 0 gives 0.
    p.setInteger(r, 0, e.id != 0 ? 1 : 0);
    p.setText(r, 1, e.category);
    // The typed text becomes an amount only here, so the entry carries it unparsed until it is
    // sent.
    p.setCurrency(r, 2, typedMoney(e.amountText));
    p.setText(r, 3, e.date);
    p.setText(r, 4, e.handler);
    p.setText(r, 5, e.account);
    p.setText(r, 6, e.remark);
    p.setInteger(r, 7, side.zt);
    p.setText(r, 8, operatorName);
    p.setNull(r, 9);
    p.setText(r, 10, branchName);
    p.setInteger(r, 11, e.id);
    return p;
}

// Fy_Sr.zt holds the kind as text, hence the quoted literal, while Fy_Sr_jl.zt in entryCondition()
// is compared with a number.
QString categoriesSql(const QString &kindText)
{
    return u"SELECT * FROM Fy_Sr WHERE zt = %1 ORDER BY id"_s.arg(sql::quoted(kindText));
}

// Entries refer to their category by name, so use is found by comparing mc. There is no condition
// on zt, so a name used only on the other side counts too.
QString categoryUseSql(const QString &name)
{
    return u"SELECT COUNT(*) FROM Fy_Sr_jl WHERE mc = %1"_s.arg(sql::quoted(name));
}

// Trimming serves the check only: for 费用, a name of two blanks gives "费用名称不能为空！", but the blanks
// around an accepted name are not removed here.
QString categoryNameRefusal(const QString &kindText, const QString &name)
{
    return name.trimmed().isEmpty() ? kindText + u"名称不能为空！"_s : QString();
}

} // namespace finance
