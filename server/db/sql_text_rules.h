// The writes that the client's SQL text (Exe_SQL) may make: the one list, by table, statement kind,
// columns and the right of the screen that makes the write. Every other insert, update or delete
// by SQL text is refused with "不允许通过SQL语句修改<table>" for every operator, admin included:
// money, stock, the ledger, bills and their lines, member money, points and packages, rights, the
// log and the secrets change only through the server's named methods.
//
// The list is enforced below the parser on both backends:
//   SQLite      the authorizer (sqlite_guard.h) asks rightsAllowing for every table and column
//               that a statement writes, with the session operator's rights
//   PostgreSQL  grants (see docs/sql_text.md). Client text runs as a role that holds no write at
//               all; each right of the list has a role of its own with exactly the writes of its
//               rules (column grants for UPDATE), and a command is tried under the roles of the
//               rights the operator holds, so the database refuses whatever no held right allows.
// The grants follow this list at every start (applySqlTextGrants runs after the migrations).
// A change of the list changes what the database lets through, so it comes with a migration.
#pragma once

#include "transaction.h"

#include <QList>
#include <QStringView>
#include <functional>

namespace db {

// Position `position` (1-based) of rights group `group`, as MethodContext::requireRight tests it.
// {0, 0} is the right of a screen that opens for every logged-in operator and tests none.
struct TextRight
{
    int group = 0;
    int position = 0;
    bool operator==(const TextRight &) const = default;
};

enum class TextWrite { Insert, Update, Delete };

// Whether the session operator holds a right (admin holds every one).
using RightTest = std::function<bool(const TextRight &)>;

// The rights whose rules let SQL text write `table` this way, {0, 0} among them when a rule needs
// none; `column` is the column an UPDATE sets (ignored for inserts and deletes, which are of whole
// rows). Names in any case. One statement must be allowed whole by one right, as on PostgreSQL,
// where it runs under the role of one right.
QList<TextRight> rightsAllowing(QStringView table, TextWrite kind, QStringView column);
// "不允许通过SQL语句修改<table>".
QString textWriteRefusal(QStringView table);

// The PostgreSQL roles of SQL text, named after the restricted login `login`: the read role that
// holds every SELECT, the role of the rules that need no right, and one role per right of the list.
QString sqlReadRole(const QString &login);
QString sqlRightRole(const QString &login, const TextRight &right);
// Every right of the list, {0, 0} first.
QList<TextRight> textRuleRights();

// PostgreSQL: gives the SQL-text roles exactly what the list and the secret tables allow: SELECT on
// every table that is not secret (and on the server's own two catalogue tables), and the writes of
// the rules to the role of their right. Runs after every migration, so that tables and columns added
// later are covered.
void applySqlTextGrants(Transaction &tx);

} // namespace db
