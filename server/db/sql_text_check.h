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
// statement change its role or settings that outlive it, query_to_xml()/cursor_to_xml() would run
// text assembled at run time after such a change, and pg_terminate_backend()/pg_cancel_backend()
// could end the statements of other clients, whose connections log in as the same role; an update
// of the view pg_settings is a set_config() by another name. Names
// written in Unicode escapes are refused, so that every function is called by a name seen here.
QString pgFunctionRefusal(QStringView sql);

} // namespace db
