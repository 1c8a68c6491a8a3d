/*
 * Turns an engine's error into the text the operator reads. The two translators test their cases
 * from top to bottom and return at the first match; what no case takes gets a general text ending
 * in the engine's message. pgFailureText chooses by SQLSTATE and picks names out of the message,
 * while sqliteFailureText has just the message to go by. Both spell tables through one
 * process-wide map behind a mutex, so rememberDeclaredTables has to run before an error if the
 * declared spelling is to appear.
 */
#include "sql_text_errors.h"

#include "sql_text_rules.h"

#include <QHash>
#include <QRegularExpression>
#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace db {

namespace {

struct Declared
{
    std::mutex mutex;
    QHash<QString, DeclaredTable> byLowerName;
};

Declared &declared()
{
    // Built on the first call, which C++ makes thread-safe, so the map does not depend on the
    // order in which globals are initialised.
    static Declared names;
    return names;
}

QString tableRefusal(const QString &name)
{
    // An undeclared table comes back with secret false and so gets the write text.
    const DeclaredTable t = declaredTable(name);
    return t.secret ? secretTableRefusal(t.name) : textWriteRefusal(t.name);
}

QString unknownTable(const QString &name)
{
    return u"表 %1 不存在"_s.arg(declaredTable(name).name);
}

QString unknownColumn(const QString &name)
{
    return u"列 %1 不存在"_s.arg(name.toLower());
}

QString unknownFunction(const QString &name)
{
    return u"函数 %1 不存在"_s.arg(name.toLower());
}

const QString syntaxError = u"SQL语句有语法错误"_s;
const QString duplicate = u"记录重复：违反唯一约束"_s;
const QString missingValue = u"必填的列不能为空"_s;
const QString oneStatement = u"一次只能执行一条SQL语句"_s;

// The first capture of `pattern` in `text`, or empty.
QString captured(const QString &text, const QString &pattern)
{
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

DeclaredTable declaredTable(const QString &name)
{
    Declared &d = declared();
    const std::lock_guard lock(d.mutex);
    // Returned by value: a reference into the hash could dangle once the lock is released and
    // another thread inserts.
    return d.byLowerName.value(name.toLower(), DeclaredTable{name.toLower(), false});
}

QString secretTableRefusal(const QString &table)
{
    return u"不允许访问受保护的表 %1"_s.arg(table);
}

void rememberDeclaredTables(const QList<DeclaredTable> &tables)
{
    Declared &d = declared();
    const std::lock_guard lock(d.mutex);
    for (const DeclaredTable &t : tables) {
        // A second table whose name differs just in case replaces the first.
        d.byLowerName.insert(t.name.toLower(), t);
    }
}

QString pgFailureText(QByteArrayView sqlState, const QString &message)
{
    if (sqlState == "42501") { // insufficient_privilege
        if (const QString table = captured(message, u"permission denied for (?:table|relation) (\\S+)"_s);
            !table.isEmpty()) {
            return tableRefusal(table);
        }
        if (const QString f = captured(message, u"permission denied for (?:function|procedure|routine) (\\S+)"_s);
            !f.isEmpty()) {
            return u"不允许使用函数 %1"_s.arg(f);
        }
        return u"没有权限执行该SQL语句"_s;
    }
    if (sqlState == "25006") { // read_only_sql_transaction
        return u"查询语句不能修改数据"_s;
    }
    if (sqlState == "42601") {
        // PostgreSQL reports several statements in one prepared text under the same SQLSTATE as a
        // syntax error, so the message has to tell them apart.
        return message.contains(u"multiple commands"_s) ? oneStatement : syntaxError;
    }
    if (sqlState == "42P01") {
        return unknownTable(captured(message, u"relation \"([^\"]+)\" does not exist"_s));
    }
    if (sqlState == "42703") {
        // Takes both forms: `column p.foo does not exist` captures p.foo, which section cuts to
        // foo, and `column "foo" of relation "bar" does not exist` captures foo.
        return unknownColumn(captured(message, u"column \"?([^\" ]+)\"?(?: of relation \"[^\"]+\")? does not exist"_s)
                                 .section(u'.', -1));
    }
    if (sqlState == "42883") { // undefined_function
        if (const QString f = captured(message, u"^function ([^(\\s]+)\\("_s); !f.isEmpty()) {
            return unknownFunction(f);
        }
        // An operator that does not fit its operands has this SQLSTATE too; its message names no
        // function, so the engine's words are passed on.
        return u"数据库错误："_s + message;
    }
    if (sqlState == "23505") {
        return duplicate;
    }
    if (sqlState == "23502") {
        return missingValue;
    }
    return u"数据库错误："_s + message;
}

QString sqliteFailureText(const QString &message)
{
    if (message.contains(u"not authorized"_s)) {
        return u"没有权限执行该SQL语句"_s;
    }
    if (message.contains(u"syntax error"_s) || message.startsWith(u"incomplete input"_s)) {
        return syntaxError;
    }
    if (const QString table = captured(message, u"^no such table: (?:main\\.)?(\\S+)"_s); !table.isEmpty()) {
        return unknownTable(table);
    }
    if (const QString column = captured(message, u"^no such column: (\\S+)"_s); !column.isEmpty()) {
        return unknownColumn(column.section(u'.', -1));
    }
    if (const QString column = captured(message, u"^table \\S+ has no column named (\\S+)"_s); !column.isEmpty()) {
        return unknownColumn(column);
    }
    if (const QString f = captured(message, u"^no such function: (\\S+)"_s); !f.isEmpty()) {
        return unknownFunction(f);
    }
    if (message.startsWith(u"UNIQUE constraint failed"_s)) {
        return duplicate;
    }
    if (message.startsWith(u"NOT NULL constraint failed"_s)) {
        return missingValue;
    }
    return u"数据库错误："_s + message;
}

} // namespace db
