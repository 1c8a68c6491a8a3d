/*
 * Builds the statements for the simple text lists and replays an edit on a list held in memory.
 * Each table's single column used here bears the table's own name, so one name fills both places
 * in every statement. Entries are found by their text alone, so an update or delete touches every
 * row with that text.
 */
#include "master_data/lookup_lists.h"

#include <QStringList>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace master_data {

namespace {

// lookupList indexes this array by the page's number without a range check, so the entries must
// stay in the order of LookupPage.
constexpr LookupList lists[lookupPageCount] = {
    {u"单位信息", u"P_Unit", u"CDS_Unit", u"单位", u"单位信息：", u"是否要删除该单位信息?"},
    {u"规格信息", u"P_Type", u"CDS_Type", u"规格", u"规格信息：", u"是否要删除该规格信息?"},
    {u"品牌信息", u"P_Brand", u"CDS_Brand", u"品牌", u"品牌信息：", u"是否要删除该品牌信息?"},
    {u"货架位置", u"hjwz", u"CDS_hjwz", u"货架位置", u"货架位置：", u"是否要删除该货架位置?"},
    {u"车型信息", u"P_Sycx", u"CDS_Sycx", u"车型信息", u"车型信息：", u"是否要删除该车型信息?"},
    {u"车身颜色", u"Car_Ys", u"Cds_Car_Ys", u"车身颜色", u"车身颜色：", u"是否要删除该车身颜色?"},
    {u"车辆品牌", u"P_Clpp", u"Cds_Clpp", u"车辆品牌", u"车辆品牌：", u"是否要删除该车辆品牌?"},
};

} // namespace

const LookupList &lookupList(LookupPage page)
{
    return lists[int(page)];
}

QString tableOf(LookupPage page)
{
    return QString::fromUtf16(lookupList(page).table);
}

QString selectSql(LookupPage page)
{
    const QString table = tableOf(page);
    return u"select %1 from %1"_s.arg(table);
}

QString insertSql(LookupPage page, const QString &text)
{
    const QString table = tableOf(page);
    return u"insert into %1 (%1) values (%2)"_s.arg(table, sql::quoted(text));
}

QString updateSql(LookupPage page, const QString &oldText, const QString &newText)
{
    const QString table = tableOf(page);
    return u"update %1 set %1 = %2 where %1 = %3"_s.arg(table, sql::quoted(newText), sql::quoted(oldText));
}

QString deleteSql(LookupPage page, const QString &text)
{
    const QString table = tableOf(page);
    return u"delete from %1 where %1 = %2"_s.arg(table, sql::quoted(text));
}

QString entryRefusal(const QString &entry)
{
    return entry.trimmed().isEmpty() ? u"请输入要保存的内容！"_s : QString();
}

// Brings a list up to date without reading the table again, and adds no text that is already
// there.
void applyEdit(QStringList &list, const LookupEdit &edit)
{
    switch (edit.kind) {
    case LookupEdit::Kind::Added:
        if (!list.contains(edit.newText)) {
            list << edit.newText;
        }
        break;
    case LookupEdit::Kind::Changed:
        // The new text takes the old one's place, so the entry keeps its position.
        if (const qsizetype at = list.indexOf(edit.oldText); at >= 0 && !list.contains(edit.newText)) {
            list[at] = edit.newText;
        } else if (at >= 0) {
            // The new text is already listed, so the old one just goes: A changed to B in [A, B]
            // leaves [B].
            list.removeAt(at);
        } else if (!list.contains(edit.newText)) {
            // The old text was not in this list, so the change counts as an addition.
            list << edit.newText;
        }
        break;
    case LookupEdit::Kind::Deleted:
        list.removeAll(edit.oldText);
        break;
    }
}

} // namespace master_data
