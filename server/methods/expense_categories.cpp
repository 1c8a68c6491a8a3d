// Expense and income categories (Fy_Sr, kind "费用" or "收入"): adding, renaming and deleting one,
// each in one transaction under the hub right of its kind. A name is unique within its kind; a
// rename reaches the entries that carry the old name, and a category that entries of either kind
// name cannot be deleted.
#include "errors.h"
#include "method_table.h"
#include "rightful_write.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

constexpr int nameWidth = 50;
constexpr int remarkWidth = 100;

struct CategoryKind
{
    QString text;   // Fy_Sr.zt
    int entryKind;  // Fy_Sr_jl.zt
    Right hubRight; // the list window's right
};

const CategoryKind expenseKind{u"费用"_s, 0, {6, 1}};
const CategoryKind incomeKind{u"收入"_s, 1, {6, 2}};

const CategoryKind &kindNamed(const QString &text)
{
    if (text == expenseKind.text) {
        return expenseKind;
    }
    if (text == incomeKind.text) {
        return incomeKind;
    }
    throw BadParameters(u"zt 应为“费用”或“收入”，收到“%1”"_s.arg(text.left(20)));
}

struct StoredCategory
{
    QString name;
    QString kind;
};

std::optional<StoredCategory> storedCategory(db::SqlRunner &tx, qint64 id)
{
    QSqlQuery q = tx.exec(u"SELECT mc, zt FROM Fy_Sr WHERE id = ?"_s, {id});
    if (!q.next()) {
        return std::nullopt;
    }
    return StoredCategory{q.value(0).toString(), q.value(1).toString()};
}

// o_mc is what the client last read; the stored row, found by id, is what gets renamed.
int Update_Money_FyZc_Mc(MethodContext &ctx, QString &Result_Str, const QString &mc, const QString &zt,
                         const QString &bz, const QString &o_mc, qint32 id)
{
    const CategoryKind &kind = kindNamed(zt);
    const QString name = mc.trimmed();
    if (name.isEmpty()) {
        throw Refusal(kind.text + u"名称不能为空！"_s);
    }
    if (name.size() > nameWidth || bz.size() > remarkWidth) {
        throw BadParameters(u"名称超过 %1 个字符或备注超过 %2 个字符"_s.arg(nameWidth).arg(remarkWidth));
    }
    const bool adding = id == 0 && o_mc.trimmed().isEmpty();
    db::Transaction &tx = beginWriteUnder(ctx, {kind.hubRight});
    if (tx.scalar(u"SELECT COUNT(*) FROM Fy_Sr WHERE mc = ? AND zt = ? AND id <> ?"_s, {name, kind.text, id}).toInt() >
        0) {
        throw Refusal(u"%1名称[%2]已经存在！"_s.arg(kind.text, name));
    }
    if (adding) {
        tx.exec(u"INSERT INTO Fy_Sr (mc, zt, bz) VALUES (?, ?, ?)"_s, {name, kind.text, bz});
        tx.commit();
        return 0;
    }
    const std::optional<StoredCategory> stored = storedCategory(tx, id);
    if (!stored || stored->kind != kind.text) {
        throw Refusal(u"%1[%2]不存在！"_s.arg(kind.text, o_mc.trimmed()));
    }
    tx.exec(u"UPDATE Fy_Sr SET mc = ?, bz = ? WHERE id = ?"_s, {name, bz, id});
    tx.exec(u"UPDATE Fy_Sr_jl SET mc = ? WHERE mc = ? AND zt = ?"_s, {name, stored->name, kind.entryKind});
    tx.commit();
    return 0;
}

int Delete_Fy_Sr(MethodContext &ctx, QString &Result_Str, qint32 id)
{
    ctx.requireSession();
    db::Transaction &tx = ctx.beginWrite();
    const std::optional<StoredCategory> stored = storedCategory(tx, id);
    if (!stored) {
        throw Refusal(u"该信息不存在，可能已被删除！"_s);
    }
    const CategoryKind &kind = kindNamed(stored->kind);
    requireRights(ctx, {kind.hubRight});
    if (tx.scalar(u"SELECT COUNT(*) FROM Fy_Sr_jl WHERE mc = ?"_s, {stored->name}).toInt() > 0) {
        throw Refusal(kind.text + u"已经在使用，不能删除！"_s);
    }
    tx.exec(u"DELETE FROM Fy_Sr WHERE id = ?"_s, {id});
    tx.commit();
    return 0;
}

} // namespace

void addExpenseCategoryMethods(MethodTable &table)
{
    table.add("Update_Money_FyZc_Mc", Update_Money_FyZc_Mc);
    table.add("Delete_Fy_Sr", Delete_Fy_Sr);
}

} // namespace methods
