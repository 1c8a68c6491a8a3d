/*
 * Holds the widget-free rules of the bill dialogs: refusals, where an empty string means accepted,
 * and the conversion of the part-name list between editor text, SQL and list.
 */
#include "pickers/bill_dialogs.h"

#include <QRegularExpression>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace pickers {

QString deleteReasonRefusal(const QString &reason)
{
    return reason.trimmed().isEmpty() ? u"请输入删除原因！"_s : QString();
}

QString temporaryPartRefusal(const TemporaryPart &part)
{
    if (part.name.trimmed().isEmpty()) {
        return u"请输入或选择配件名称！"_s;
    }
    return part.warehouse.isEmpty() ? u"请选择出货仓库！"_s : QString();
}

QString saveTemporaryNamesSql(const QString &text)
{
    return u"UPDATE Sys_Setup SET Setup_TempSpxx = "_s + sql::quoted(text);
}

QStringList temporaryNames(const QString &stored)
{
    // "\r\n" stands first so that a Windows line break matches as one.
    static const QRegularExpression lineBreak(u"\r\n|\r|\n"_s);
    QStringList names;
    for (const QString &line : stored.split(lineBreak)) {
        if (!line.trimmed().isEmpty()) {
            // Names keep their surrounding blanks; trimming serves the test alone.
            names << line;
        }
    }
    return names;
}

} // namespace pickers
