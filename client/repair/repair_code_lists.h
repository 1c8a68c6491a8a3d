// The workshop's two code lists as the screens see them: repair categories (wxlb, one of them the
// default that the repair documents preselect) and fault descriptions (gzms). SQL text and entry
// checks, no widgets; the writes go through Save_Wxlb, Save_Gzms and their deletes, which check
// the operator's rights and the same rules again.
#pragma once

#include <QString>

namespace repair {

enum class CodeKind { Categories, Faults };

struct CodeListTexts
{
    const char16_t *listCaption;  // "维修类别"
    const char16_t *addCaption;   // "添加维修类别"
    const char16_t *editCaption;  // "修改维修类别"
    const char16_t *fieldLabel;   // "维修类别："
    const char16_t *columnTitle;  // "维修类别"
    const char16_t *emptyMessage; // "维修类别不能为空"
    const char16_t *takenMessage; // "该维修类别已经存在，请重新输入！"
    const char16_t *column;       // table and its text column, "wxlb"
    int width;                    // characters the column holds
};

const CodeListTexts &codeList(CodeKind kind);
inline constexpr auto deleteQuestion = u"是否要删除该信息吗?";

// Every row of the list; categories also give their default flag as `mr` and a mark "√" as `mrbz`.
QString codesSql(CodeKind kind);
// One row counted when `text` is taken by an entry other than `old` (empty `old`: by any entry).
QString codeTakenSql(CodeKind kind, const QString &text, const QString &old);
// Why the entry cannot be saved ("维修类别不能为空"), or empty; blanks alone count as empty.
QString codeRefusal(CodeKind kind, const QString &entered);

} // namespace repair
