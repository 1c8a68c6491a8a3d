/*
 * Judges a client's statement through hooks on its SQLite connection. SQLite calls authorize while
 * it compiles the statement and progress while it runs it; both arrive through trampolines that
 * carry the guard's address, and both record their reason through deny for the caller to read from
 * refusal(). The guard must therefore live through preparing and stepping, and the connection must
 * outlive the guard. The refusal and the rights narrowed by writes are not reset, so each
 * statement needs a guard of its own.
 */
#include "sqlite_guard.h"

#include "schema_metadata.h"
#include "sql_text_errors.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace db {

namespace {

// Virtual-machine steps between two looks at the watch: about a tenth of a millisecond.
constexpr int progressSteps = 10000;

// The functions client SQL may call: the core scalar and aggregate functions, dates, window
// functions and math. Everything else (load_extension, fts3_tokenizer, functions that extensions
// may add) is refused.
const QSet<QString> &allowedFunctions()
{
    // Lower case throughout, because authorize folds the name before looking it up.
    static const QSet<QString> names = {
        u"abs"_s,
        u"avg"_s,
        u"char"_s,
        u"coalesce"_s,
        u"count"_s,
        u"date"_s,
        u"datetime"_s,
        u"format"_s,
        u"glob"_s,
        u"group_concat"_s,
        u"hex"_s,
        u"ifnull"_s,
        u"iif"_s,
        u"instr"_s,
        u"julianday"_s,
        u"length"_s,
        u"like"_s,
        u"likely"_s,
        u"lower"_s,
        u"ltrim"_s,
        u"max"_s,
        u"min"_s,
        u"nullif"_s,
        u"printf"_s,
        u"quote"_s,
        u"random"_s,
        u"replace"_s,
        u"round"_s,
        u"rtrim"_s,
        u"sign"_s,
        u"strftime"_s,
        u"substr"_s,
        u"substring"_s,
        u"sum"_s,
        u"time"_s,
        u"total"_s,
        u"trim"_s,
        u"typeof"_s,
        u"unicode"_s,
        u"unlikely"_s,
        u"upper"_s,
        u"unixepoch"_s,
        u"row_number"_s,
        u"rank"_s,
        u"dense_rank"_s,
        u"percent_rank"_s,
        u"cume_dist"_s,
        u"ntile"_s,
        u"lag"_s,
        u"lead"_s,
        u"first_value"_s,
        u"last_value"_s,
        u"nth_value"_s,
        u"ceil"_s,
        u"ceiling"_s,
        u"floor"_s,
        u"trunc"_s,
        u"mod"_s,
        u"pow"_s,
        u"power"_s,
        u"sqrt"_s,
        u"exp"_s,
        u"ln"_s,
        u"log"_s,
        u"log10"_s,
        u"pi"_s,
        u"last_insert_rowid"_s,
        u"changes"_s,
        u"json"_s,
        u"json_extract"_s,
        u"json_array"_s,
        u"json_object"_s,
        u"json_group_array"_s,
        u"json_group_object"_s,
        u"left"_s,
        u"right"_s,
    };
    return names;
}

// The two unnamed arguments are the database and the trigger or view that caused the access. They
// are ignored, so a write made by a trigger is judged like one in the statement itself.
int trampoline(void *self, int action, const char *a, const char *b, const char *, const char *)
{
    return static_cast<SqliteGuard *>(self)->authorize(action, a, b);
}

int progressTrampoline(void *self)
{
    return static_cast<SqliteGuard *>(self)->progress();
}

QString lowerName(const char *s)
{
    return s ? QString::fromUtf8(s).toLower() : QString();
}

} // namespace

SqliteGuard::SqliteGuard(sqlite3 *db, Mode mode, QSet<QString> secretTables, const TextWatch &watch, RightTest holds)
    : m_db(db), m_mode(mode), m_secret(std::move(secretTables)), m_watch(watch), m_holds(std::move(holds))
{
    sqlite3_set_authorizer(m_db, trampoline, this);
    sqlite3_progress_handler(m_db, progressSteps, progressTrampoline, this);
    // One value (a group_concat, a printf of a huge width) may not outgrow the reply either.
    const int longest = int(std::min<qint64>(watch.limits().maxReplyBytes, std::numeric_limits<int>::max()));
    // The limit is an int, so a larger setting is cut to 2147483647, while the default of
    // 268435456 bytes fits. The call returns the previous limit, which the destructor puts back.
    m_lengthLimit = sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, longest);
}

SqliteGuard::~SqliteGuard()
{
    sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, m_lengthLimit);
    sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    sqlite3_set_authorizer(m_db, nullptr, nullptr);
}

// A non-zero result makes SQLite end the statement with its plain interrupt error, which does not
// say why, so the reason is stored first.
int SqliteGuard::progress()
{
    const TextWatch::Stop stop = m_watch.check();
    if (stop == TextWatch::Stop::None) {
        return 0;
    }
    deny(m_watch.stopText(stop));
    return 1;
}

int SqliteGuard::deny(QString why)
{
    // The first reason stands; a later one may be a mere consequence of it.
    if (m_refusal.isEmpty()) {
        m_refusal = std::move(why);
    }
    return SQLITE_DENY;
}

// What a and b hold depends on the action: a is the table for reads and writes, b the column for a
// read or an update and the function's name for a call. SQLITE_DENY fails the whole compilation,
// so a refused statement never starts.
int SqliteGuard::authorize(int action, const char *a, const char *b)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_READ: {
        const QString table = lowerName(a);
        if (m_secret.contains(table)) {
            return deny(secretTableRefusal(QString::fromUtf8(a)));
        }
        return SQLITE_OK;
    }
    case SQLITE_FUNCTION: {
        const QString name = lowerName(b);
        if (allowedFunctions().contains(name)) {
            return SQLITE_OK;
        }
        return deny(u"不允许使用函数 %1"_s.arg(QString::fromUtf8(b)));
    }
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE: {
        if (m_mode == Mode::ReadOnly) {
            return deny(u"查询语句不能修改数据"_s);
        }
        const TextWrite kind = action == SQLITE_INSERT   ? TextWrite::Insert
                               : action == SQLITE_UPDATE ? TextWrite::Update
                                                         : TextWrite::Delete;
        const QString table = QString::fromUtf8(a);
        if (m_secret.contains(table.toLower())) {
            return deny(secretTableRefusal(table));
        }
        QList<TextRight> rights;
        // Without a rights test no right counts as held, so the list stays empty and the write is
        // refused.
        if (!isInternalTable(table.toLower()) && m_holds) {
            for (const TextRight &r : rightsAllowing(table, kind, QString::fromUtf8(b))) {
                // SQLite asks once per column an UPDATE sets, and each answer narrows the last.
                // With {1, 23} and {7, 6} held, setting Sys_Setup.jfje leaves {1, 23}; setting Tel
                // as well offers just {7, 6}, which is no longer among them, so the statement is
                // refused.
                if (m_holds(r) && (!m_writeRights || m_writeRights->contains(r))) {
                    rights << r;
                }
            }
        }
        if (rights.isEmpty()) {
            return deny(textWriteRefusal(table));
        }
        // Stored after the check for emptiness, so the optional, once set, holds at least one
        // right.
        m_writeRights = rights;
        return SQLITE_OK;
    }
    case SQLITE_PRAGMA:
        return deny(u"不允许执行 PRAGMA"_s);
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        return deny(u"不允许附加或分离数据库"_s);
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        return deny(u"不允许控制事务"_s);
    // Any action not named above ends here, so one that SQLite adds later is refused until it gets
    // a case.
    default:
        return deny(u"不允许修改数据库结构"_s);
    }
}

} // namespace db
