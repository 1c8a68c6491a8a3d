// The workshop's two code lists, repair categories (wxlb, one of them the default) and fault
// descriptions (gzms). Texts are trimmed and unique without regard to case; a rename touches only
// the list, bills keep the text they stored. Adding is open to the settings right and to the
// repair documents that add an entry while a bill is written; changing and deleting need the
// settings right.
#include "db/transaction.h"
#include "errors.h"
#include "method_table.h"
#include "repair_rights.h"
#include "settled_bill.h"

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

constexpr Right settingsRight{1, 23}; // "参数设置"
// The documents that add an entry while a bill is written.
constexpr Right addingDocuments[] = {repair_rights::addQuotation, repair_rights::addRepairOrder,
                                     repair_rights::costSettlement};

struct CodeList
{
    QString table; // and its text column
    QString word;  // "维修类别"
    int width;
};

const CodeList categories{u"wxlb"_s, u"维修类别"_s, 50};
const CodeList faults{u"gzms"_s, u"故障描述"_s, 200};

void requireAddRight(MethodContext &ctx)
{
    if (ctx.hasRight(settingsRight.group, settingsRight.position)) {
        return;
    }
    for (const Right &r : addingDocuments) {
        if (ctx.hasRight(r.group, r.position)) {
            return;
        }
    }
    throw Refusal(u"您没有权限操作该功能！"_s);
}

bool listed(db::SqlRunner &tx, const CodeList &list, const QString &text)
{
    return tx.scalar(u"SELECT COUNT(*) FROM %1 WHERE %1 = ?"_s.arg(list.table), {text}).toInt() > 0;
}

// Adds `text` (an empty `old`) or renames `old` to it. Returns the trimmed text.
QString saveCode(db::Transaction &tx, const CodeList &list, const QString &old, const QString &entered)
{
    const QString text = entered.trimmed();
    if (text.isEmpty()) {
        throw Refusal(u"%1不能为空"_s.arg(list.word));
    }
    if (text.size() > list.width) {
        throw Refusal(u"%1不能超过%2个字符！"_s.arg(list.word).arg(list.width));
    }
    const QString t = list.table;
    if (old.isEmpty()) {
        if (listed(tx, list, text)) {
            throw Refusal(u"该%1已经存在，请重新输入！"_s.arg(list.word));
        }
        tx.exec(u"INSERT INTO %1 (%1) VALUES (?)"_s.arg(t), {text});
        return text;
    }
    if (!listed(tx, list, old)) {
        throw Refusal(u"%1[%2]不存在！"_s.arg(list.word, old));
    }
    if (tx.scalar(u"SELECT COUNT(*) FROM %1 WHERE %1 = ? AND %1 <> ?"_s.arg(t), {text, old}).toInt() > 0) {
        throw Refusal(u"该%1已经存在，请重新输入！"_s.arg(list.word));
    }
    tx.exec(u"UPDATE %1 SET %1 = ? WHERE %1 = ?"_s.arg(t), {text, old});
    return text;
}

MethodContext &underRightToSave(MethodContext &ctx, const QString &old)
{
    if (old.isEmpty()) {
        requireAddRight(ctx);
    } else {
        ctx.requireRight(settingsRight.group, settingsRight.position);
    }
    return ctx;
}

// Saving with the default box ticked leaves exactly that category marked as the default.
int Save_Wxlb(MethodContext &ctx, QString &Result_Str, const QString &Old_wxlb, const QString &wxlb, bool mr)
{
    db::Transaction &tx = underRightToSave(ctx, Old_wxlb).beginWrite();
    const QString text = saveCode(tx, categories, Old_wxlb, wxlb);
    if (mr) {
        tx.exec(u"UPDATE wxlb SET mr = 0"_s);
    }
    tx.exec(u"UPDATE wxlb SET mr = ? WHERE wxlb = ?"_s, {mr ? 1 : 0, text});
    tx.commit();
    return 0;
}

int Save_Gzms(MethodContext &ctx, QString &Result_Str, const QString &Old_gzms, const QString &gzms)
{
    db::Transaction &tx = underRightToSave(ctx, Old_gzms).beginWrite();
    saveCode(tx, faults, Old_gzms, gzms);
    tx.commit();
    return 0;
}

int deleteCode(MethodContext &ctx, const CodeList &list, const QString &text)
{
    ctx.requireRight(settingsRight.group, settingsRight.position);
    db::Transaction &tx = ctx.beginWrite();
    if (!listed(tx, list, text)) {
        throw Refusal(u"%1[%2]不存在！"_s.arg(list.word, text));
    }
    tx.exec(u"DELETE FROM %1 WHERE %1 = ?"_s.arg(list.table), {text});
    tx.commit();
    return 0;
}

int Delete_Wxlb(MethodContext &ctx, QString &Result_Str, const QString &wxlb)
{
    return deleteCode(ctx, categories, wxlb);
}

int Delete_Gzms(MethodContext &ctx, QString &Result_Str, const QString &gzms)
{
    return deleteCode(ctx, faults, gzms);
}

} // namespace

void addRepairCodeMethods(MethodTable &table)
{
    table.add("Save_Wxlb", Save_Wxlb);
    table.add("Delete_Wxlb", Delete_Wxlb);
    table.add("Save_Gzms", Save_Gzms);
    table.add("Delete_Gzms", Delete_Gzms);
}

} // namespace methods
