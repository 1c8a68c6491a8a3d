#include "sql_text_check.h"

using namespace Qt::Literals::StringLiterals;

namespace db {

namespace {

// Skips blanks and comments from i; returns the index of the next other character (or size).
qsizetype skipBlanks(QStringView s, qsizetype i)
{
    const qsizetype n = s.size();
    while (i < n) {
        if (s[i].isSpace()) {
            ++i;
        } else if (s[i] == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n') {
                ++i;
            }
        } else if (s[i] == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype end = s.indexOf(u"*/", i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    return i;
}

// The keyword (ASCII letters) at the next character that is not blank or a comment, in upper case,
// and `*i` past it; with `skipParentheses`, opening parentheses before it are passed over too.
QString keywordFrom(QStringView sql, qsizetype *i, bool skipParentheses)
{
    while (true) {
        *i = skipBlanks(sql, *i);
        if (skipParentheses && *i < sql.size() && sql[*i] == u'(') {
            ++*i;
            continue;
        }
        break;
    }
    const qsizetype start = *i;
    while (*i < sql.size() && (sql[*i].isLetter() && sql[*i].unicode() < 128)) {
        ++*i;
    }
    return sql.mid(start, *i - start).toString().toUpper();
}

} // namespace

QString firstKeyword(QStringView sql)
{
    qsizetype i = 0;
    return keywordFrom(sql, &i, true);
}

bool onlyBlanksAndComments(QStringView tail)
{
    qsizetype i = skipBlanks(tail, 0);
    // A lone ";" ends the one statement; anything after it counts again.
    if (i < tail.size() && tail[i] == u';') {
        i = skipBlanks(tail, i + 1);
    }
    return i >= tail.size();
}

QString queryRefusal(QStringView sql)
{
    const QString keyword = firstKeyword(sql);
    if (keyword.isEmpty()) {
        return u"SQL语句为空"_s;
    }
    if (keyword != u"SELECT"_s && keyword != u"WITH"_s) {
        return u"查询只能执行 SELECT 语句（收到 %1）"_s.arg(keyword);
    }
    return {};
}

QString commandRefusal(QStringView sql)
{
    const QString keyword = firstKeyword(sql);
    if (keyword.isEmpty()) {
        return u"SQL语句为空"_s;
    }
    if (keyword != u"INSERT"_s && keyword != u"UPDATE"_s && keyword != u"DELETE"_s) {
        return u"只能执行 INSERT、UPDATE 或 DELETE 语句（收到 %1）"_s.arg(keyword);
    }
    // SQLite's conflict clauses: OR REPLACE deletes the rows that stand in the way without asking
    // the authorizer, so an insert allowed on a table would overwrite its rows; OR ROLLBACK ends
    // the server's transaction. None of our screens uses one.
    qsizetype i = 0;
    keywordFrom(sql, &i, true);
    if (keywordFrom(sql, &i, false) == u"OR"_s) {
        return u"不允许在SQL语句中使用冲突处理 %1 OR %2"_s.arg(keyword, keywordFrom(sql, &i, false));
    }
    return {};
}

QString pgFunctionRefusal(QStringView sql)
{
    // A name in Unicode escapes (U&"set\005fconfig") would pass every check by name below.
    if (sql.contains(u"U&\"", Qt::CaseInsensitive)) {
        return u"不允许使用 Unicode 转义的名称（U&\"…\"）"_s;
    }
    static const QStringView forbidden[] = {u"set_config",           u"query_to_xml",      u"cursor_to_xml",
                                            u"pg_terminate_backend", u"pg_cancel_backend", u"pg_settings"};
    for (QStringView name : forbidden) {
        if (sql.contains(name, Qt::CaseInsensitive)) {
            return u"不允许使用函数 %1"_s.arg(name);
        }
    }
    return {};
}

} // namespace db
