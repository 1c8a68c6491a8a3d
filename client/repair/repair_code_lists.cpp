/*
 * Serves two code lists through one set of functions, with the kind choosing the texts, table and
 * column. Callers check an entry with codeRefusal and run codeTakenSql to see whether it is
 * already in the list.
 */
#include "repair/repair_code_lists.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace repair {

namespace {

// Filled by position, so the order must follow CodeListTexts.
constexpr CodeListTexts categories{u"维修类别",
                                   u"添加维修类别",
                                   u"修改维修类别",
                                   u"维修类别：",
                                   u"维修类别",
                                   u"维修类别不能为空",
                                   u"该维修类别已经存在，请重新输入！",
                                   u"wxlb",
                                   50};
constexpr CodeListTexts faults{u"故障描述",
                               u"添加故障描述",
                               u"修改故障描述",
                               u"故障描述：",
                               u"故障描述",
                               u"故障描述不能为空",
                               u"该故障描述已经存在，请重新输入！",
                               u"gzms",
                               200};

QString columnOf(CodeKind kind)
{
    return QString::fromUtf16(codeList(kind).column);
}

} // namespace

// Any kind other than Categories gets the fault texts, so a new kind needs its own case here and
// in codesSql.
const CodeListTexts &codeList(CodeKind kind)
{
    return kind == CodeKind::Categories ? categories : faults;
}

QString codesSql(CodeKind kind)
{
    if (kind == CodeKind::Categories) {
        return u"SELECT wxlb, mr, CASE WHEN mr <> 0 THEN '√' ELSE '' END AS mrbz FROM wxlb"_s;
    }
    return u"SELECT gzms FROM gzms"_s;
}

// Table and column share one name, so %1 serves for both. Excluding `old` lets an edited entry
// keep its own text without counting as taken. Only `text` is trimmed; `old` is compared as
// passed.
QString codeTakenSql(CodeKind kind, const QString &text, const QString &old)
{
    const QString c = columnOf(kind);
    QString sql = u"SELECT COUNT(*) AS n FROM %1 WHERE %1 = %2"_s.arg(c, sql::quoted(text.trimmed()));
    if (!old.isEmpty()) {
        sql += u" AND %1 <> %2"_s.arg(c, sql::quoted(old));
    }
    return sql;
}

QString codeRefusal(CodeKind kind, const QString &entered)
{
    return entered.trimmed().isEmpty() ? QString::fromUtf16(codeList(kind).emptyMessage) : QString();
}

} // namespace repair
