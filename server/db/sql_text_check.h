// Checks on the SQL text that clients send through the two SQL-text methods, made before the text
// reaches the database: which kind of statement it is, and for PostgreSQL the functions that could
// change the session's role from inside a statement.
#pragma once

#include <QString>
#include <QStringView>

namespace db {

// The first keyword of the text in upper case, after blanks, comments and opening parentheses
// ("SELECT", "WITH", "INSERT" ...); empty when there is none.
QString firstKeyword(QStringView sql);
// True when the text from `tail` on holds only blanks and comments.
bool onlyBlanksAndComments(QStringView tail);
// Why the text may not run as the kind of statement asked for, or empty when it may.
QString queryRefusal(QStringView sql);
QString commandRefusal(QStringView sql);
// PostgreSQL: why the text may not run under the restricted role, or empty. set_config() would let a
// statement change the role back to the server's own, and query_to_xml()/cursor_to_xml() would run
// text assembled at run time after such a change.
QString pgFunctionRefusal(QStringView sql);

} // namespace db
