#include "sql_login_pool.h"

#include <condition_variable>
#include <deque>
#include <libpq-fe.h>
#include <map>
#include <mutex>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace db {

namespace {

using Clock = std::chrono::steady_clock;

// The longest wait for a free connection between two looks at the watch.
constexpr auto waitSlice = std::chrono::milliseconds(100);

struct Idle
{
    PGconn *conn;
    Clock::time_point since;
};

struct Pool
{
    std::deque<Idle> idle; // the most recently used at the back
    int open = 0;          // idle and in use
    std::condition_variable freed;
};

struct Pools
{
    std::mutex mutex;
    std::map<QString, Pool> byKey;
    std::chrono::seconds idleTime{60};

    ~Pools()
    {
        for (auto &[key, pool] : byKey) {
            for (const Idle &i : pool.idle) {
                PQfinish(i.conn);
            }
        }
    }
};

Pools &pools()
{
    static Pools all;
    return all;
}

// Unused connections of every pool past the idle time; the caller closes them outside the lock.
void takeStale(Pools &all, std::vector<PGconn *> &stale)
{
    const Clock::time_point oldest = Clock::now() - all.idleTime;
    for (auto &[key, pool] : all.byKey) {
        while (!pool.idle.empty() && pool.idle.front().since < oldest) {
            stale.push_back(pool.idle.front().conn);
            pool.idle.pop_front();
            --pool.open;
        }
    }
}

void closeAll(const std::vector<PGconn *> &conns)
{
    for (PGconn *c : conns) {
        PQfinish(c);
    }
}

PGconn *connect(const DatabaseTarget &login)
{
    QMap<QString, QString> keys = login.pgKeys;
    keys.insert(u"client_encoding"_s, u"UTF8"_s);
    // NOTICEs ("relation ... already exists, skipping") would only fill the server's log. Errors come
    // in English through the login's own setting of lc_messages (ensureSqlLogin). No plan is compiled
    // to machine code, as in the server's own sessions (connection_pool.cpp): these run the screens'
    // queries, once per opening, where compiling a large shop's plan took longer than running it.
    keys.insert(u"options"_s, (keys.value(u"options"_s) + u" -c client_min_messages=warning -c jit=off"_s).trimmed());
    std::vector<QByteArray> names, values;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        names.push_back(it.key().toUtf8());
        values.push_back(it.value().toUtf8());
    }
    std::vector<const char *> namePtrs, valuePtrs;
    for (std::size_t i = 0; i < names.size(); ++i) {
        namePtrs.push_back(names[i].constData());
        valuePtrs.push_back(values[i].constData());
    }
    namePtrs.push_back(nullptr);
    valuePtrs.push_back(nullptr);
    PGconn *conn = PQconnectdbParams(namePtrs.data(), valuePtrs.data(), 0);
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString why = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQfinish(conn);
        throw DbError(u"cannot connect as the SQL-text login to %1: %2"_s.arg(login.key(), why));
    }
    return conn;
}

bool execControl(PGconn *conn, const char *sql, QString *error = nullptr)
{
    PGresult *r = PQexec(conn, sql);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok && error) {
        *error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    }
    PQclear(r);
    return ok;
}

// Gives back a connection: to the idle ones when it is sound, outside a transaction and not to be
// closed, else closed.
void release(const QString &key, PGconn *conn, bool close = false)
{
    const bool reusable =
        !close && conn && PQstatus(conn) == CONNECTION_OK && PQtransactionStatus(conn) == PQTRANS_IDLE;
    Pools &all = pools();
    {
        const std::lock_guard lock(all.mutex);
        Pool &pool = all.byKey[key];
        if (reusable) {
            pool.idle.push_back({conn, Clock::now()});
        } else {
            --pool.open;
        }
        pool.freed.notify_one();
    }
    if (!reusable && conn) {
        PQfinish(conn);
    }
}

} // namespace

std::unique_ptr<SqlLoginSession> SqlLoginSession::begin(const DatabaseTarget &login, Access access,
                                                        const TextWatch &watch, QString *refusal)
{
    const QString key = login.key();
    Pools &all = pools();
    PGconn *conn = nullptr;
    std::vector<PGconn *> stale;
    {
        std::unique_lock lock(all.mutex);
        all.idleTime = watch.limits().pgIdleTime;
        takeStale(all, stale);
        Pool &pool = all.byKey[key];
        while (true) {
            if (!pool.idle.empty()) {
                conn = pool.idle.back().conn;
                pool.idle.pop_back();
                break;
            }
            if (pool.open < watch.limits().pgConnections) {
                ++pool.open; // connected below, outside the lock
                break;
            }
            if (const TextWatch::Stop stop = watch.check(); stop != TextWatch::Stop::None) {
                lock.unlock();
                closeAll(stale);
                *refusal = stop == TextWatch::Stop::TimeLimit ? u"服务器繁忙，请稍后再试"_s : watch.stopText(stop);
                return nullptr;
            }
            pool.freed.wait_until(lock, std::min(watch.deadline(), Clock::now() + waitSlice));
        }
    }
    closeAll(stale);
    // Whatever the last call's text left in the session goes; a connection that cannot be reset is
    // replaced by a new one.
    if (conn && !execControl(conn, "DISCARD ALL")) {
        PQfinish(conn);
        conn = nullptr;
    }
    if (!conn) {
        try {
            conn = connect(login);
        } catch (const DbError &) {
            release(key, nullptr);
            throw;
        }
    }
    std::unique_ptr<SqlLoginSession> session(new SqlLoginSession(key, conn));
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(watch.deadline() - Clock::now());
    const QByteArray start = (access == Access::Write ? "BEGIN; " : "BEGIN READ ONLY; ") +
                             QByteArray("SET LOCAL statement_timeout = ") +
                             QByteArray::number(std::max<qint64>(1, left.count()));
    QString why;
    if (!execControl(conn, start.constData(), &why)) {
        throw DbError(u"%1 on %2: %3"_s.arg(QString::fromLatin1(start), key, why));
    }
    session->m_open = true;
    return session;
}

SqlLoginSession::~SqlLoginSession()
{
    if (m_open && PQstatus(m_conn) == CONNECTION_OK) {
        execControl(m_conn, "ROLLBACK");
    }
    release(m_key, m_conn, m_close);
}

bool SqlLoginSession::control(const QByteArray &sql, QString *error)
{
    return execControl(m_conn, sql.constData(), error);
}

bool SqlLoginSession::commit(QString *refusal)
{
    m_open = false;
    return execControl(m_conn, "COMMIT", refusal);
}

void closeSqlLoginConnections(const DatabaseTarget &target)
{
    const QString dbname = target.pgDatabase();
    Pools &all = pools();
    std::vector<PGconn *> closing;
    {
        const std::lock_guard lock(all.mutex);
        for (auto &[key, pool] : all.byKey) {
            for (auto it = pool.idle.begin(); it != pool.idle.end();) {
                if (QString::fromUtf8(PQdb(it->conn)) == dbname) {
                    closing.push_back(it->conn);
                    it = pool.idle.erase(it);
                    --pool.open;
                } else {
                    ++it;
                }
            }
        }
    }
    closeAll(closing);
}

} // namespace db
