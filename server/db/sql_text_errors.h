// The texts with which the database refuses or fails a statement of the client's SQL text, made the
// same on both backends: what the operator reads does not depend on the engine behind the server.
// A refused write reads "不允许通过SQL语句修改<table>" (sql_text_rules.h), a secret table read or
// written "不允许访问受保护的表 <table>", a function out of reach "不允许使用函数 <name>"; errors of
// the statement itself (syntax, an unknown table or column, a duplicate or missing value) have one
// text each, and any other error reads "数据库错误：" with the engine's own words. Tables are named as
// declared, names the schema does not know in lower case (PostgreSQL folds them).
#pragma once

#include <QByteArrayView>
#include <QString>

namespace db {

// From PostgreSQL's SQLSTATE and primary message (in the server's English).
QString pgFailureText(QByteArrayView sqlState, const QString &message);
// From SQLite's error message (sqlite3_errmsg).
QString sqliteFailureText(const QString &message);

QString secretTableRefusal(const QString &table);

// The name of an account-set table as its definition spells it (PostgreSQL folds names to lower
// case), and whether it is secret; a table the server never declared is named in lower case.
struct DeclaredTable
{
    QString name;
    bool secret = false;
};
DeclaredTable declaredTable(const QString &name);
// Makes the names known; the account-set schema calls it once with its tables.
void rememberDeclaredTables(const QList<DeclaredTable> &tables);

} // namespace db
