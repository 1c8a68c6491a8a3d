/*
 * Keeps account sets, client sessions, password proofs, login failures and callback nonces in one
 * registry database, where several server instances can share them. open() has to run first: it
 * creates the tables and loads the stored key into the process. A session is saved at login,
 * refreshed by touch() at a limited rate, and removed when session() finds it idle for too long.
 * Proofs and nonces are used up by the call that takes them. Login attempts are counted as
 * failures in advance and cleared by a separate call.
 */
#include "registry.h"

#include "db/sql_login.h"
#include "db/transaction.h"
#include "secret_box.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 maxTouchIntervalSeconds = 60;
// Proofs live minutes (login.cpp); older rows of clients that never called czydl are dropped.
constexpr qint64 proofKeepSeconds = 3600;

// A quarter of the idle limit, held between 1 and 60 seconds: a limit of 1800 gives 60, 120 gives
// 30, and 2 gives 1 instead of 0. This spares a database write on each request while keeping
// last_seen fresh enough for the idle check.
qint64 touchInterval(const ServerConfig &config)
{
    return std::clamp<qint64>(config.sessionIdleSeconds / 4, 1, maxTouchIntervalSeconds);
}

// Makes the folder and its missing parents readable by the owner only (existing ones are left).
void makePrivateFolder(const QString &path)
{
    QStringList missing;
    for (QDir dir(QDir::cleanPath(QFileInfo(path).absoluteFilePath())); !dir.exists();) {
        missing.prepend(dir.absolutePath());
        if (!dir.cdUp()) {
            break;
        }
    }
    for (const QString &folder : missing) {
        // A failed mkdir is accepted when the folder exists by now, for instance because another
        // process made it in the meantime. The mode is given at creation, so the folder is never
        // open to others for a moment.
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && !QDir(folder).exists()) {
            throw db::DbError(u"cannot make the folder %1"_s.arg(folder));
        }
    }
}

AccountSet setFrom(const QSqlQuery &q)
{
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(),
            q.value(3).toString(), q.value(4).toString(), q.value(5).toString()};
}

ClientSession sessionFrom(const QSqlQuery &q)
{
    return {q.value(0).toString(), q.value(1).toString(),   q.value(2).toString(),
            q.value(3).toInt(),    q.value(4).toLongLong(), q.value(5).toLongLong()};
}

// setFrom and sessionFrom read by position, so these lists and those functions must change
// together. The values bound in saveSession follow sessionColumns as well.
const QString setColumns = u"S_Name, DB_Name, db_zt, rq, ztbz, DB_Bz"_s;
const QString sessionColumns = u"client_id, S_Name, U_Name, client_ver, login_at, last_seen"_s;

} // namespace

// Call this before SQLite opens the database, since SQLite would otherwise create the file with
// permissions taken from the process umask.
void restrictDatabaseFile(const QString &sqlitePath)
{
    makePrivateFolder(QFileInfo(sqlitePath).absolutePath());
    for (const QString &suffix : {u""_s, u"-wal"_s, u"-shm"_s}) {
        const QByteArray path = QFile::encodeName(sqlitePath + suffix);
        // Only a missing file is opened: closing any descriptor of a file drops every POSIX lock this
        // process holds on it, SQLite's included, and another process would then take an open set
        // for unused, checkpoint it and remove the WAL that this process's connections still write to.
        if (suffix.isEmpty()) {
            // O_EXCL makes the call fail with EEXIST, without a descriptor, when the file is
            // already there; that is the normal case on later starts. A new empty file is a valid
            // empty database to SQLite.
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0 && errno != EEXIST) {
                throw db::DbError(u"cannot create the database file %1"_s.arg(sqlitePath));
            }
            if (fd >= 0) {
                ::close(fd);
            }
        }
        ::chmod(path.constData(), 0600); // a journal file may not exist
    }
}

Registry::Registry(const ServerConfig &config) : m_config(config), m_target(config.registryTarget()), m_throttle(config)
{
}

// Runs at each start: the statements leave existing tables and stored values as they are. They
// share one transaction, so a failure partway leaves no half-built registry.
void Registry::open()
{
    if (m_target.backend == db::Backend::SQLite) {
        restrictDatabaseFile(m_target.sqlitePath);
    }
    db::Transaction tx(m_target, db::Access::Write);
    if (tx.backend() == db::Backend::PostgreSQL) {
        // Needed although the statements say IF NOT EXISTS, because two PostgreSQL sessions
        // creating the same table at once can still collide. The lock ends with the transaction.
        tx.exec(u"SELECT pg_advisory_xact_lock(?)"_s, {qint64(0x77785f726567)}); // two servers starting at once
    }
    // S_Name keeps the spelling for display, while s_key holds it in lower case. The unique key
    // therefore keeps out names that differ in case alone.
    tx.exec(u"CREATE TABLE IF NOT EXISTS account_set (S_Name varchar(50) PRIMARY KEY, s_key varchar(50) NOT NULL "
            "UNIQUE, DB_Name varchar(100) NOT NULL, db_zt integer NOT NULL, rq varchar(10) NOT NULL, ztbz varchar(50) "
            "NOT NULL, DB_Bz varchar(200) NOT NULL)"_s);
    tx.exec(u"CREATE TABLE IF NOT EXISTS client_session (client_id varchar(100) PRIMARY KEY, S_Name varchar(50) NOT "
            "NULL, U_Name varchar(50) NOT NULL, client_ver integer NOT NULL, login_at bigint NOT NULL, last_seen "
            "bigint NOT NULL)"_s);
    tx.exec(u"CREATE TABLE IF NOT EXISTS password_proof (client_id varchar(100) PRIMARY KEY, S_Name varchar(50) NOT "
            "NULL, U_Name varchar(50) NOT NULL, verified_at bigint NOT NULL)"_s);
    // There is no primary key, because each failure is a row of its own and two may fall in the
    // same second.
    tx.exec(u"CREATE TABLE IF NOT EXISTS login_failure (S_Name varchar(50) NOT NULL, U_Name varchar(50) NOT NULL, "
            "failed_at bigint NOT NULL)"_s);
    tx.exec(u"CREATE INDEX IF NOT EXISTS ix_login_failure ON login_failure (S_Name, U_Name, failed_at)"_s);
    tx.exec(u"CREATE INDEX IF NOT EXISTS ix_client_session_user ON client_session (S_Name, U_Name)"_s);
    tx.exec(u"CREATE TABLE IF NOT EXISTS callback_nonce (S_Name varchar(50) NOT NULL, nonce varchar(100) NOT NULL, "
            "stamped_at bigint NOT NULL, PRIMARY KEY (S_Name, nonce))"_s);
    tx.exec(u"CREATE INDEX IF NOT EXISTS ix_callback_nonce_stamped ON callback_nonce (stamped_at)"_s);
    // Vehicle pictures (db::schema::carImageTable), in the registry's plain column types.
    tx.exec(u"CREATE TABLE IF NOT EXISTS CarImage (CarNo varchar(50) NOT NULL, Idx integer NOT NULL, ImageText text "
            "NOT NULL, PRIMARY KEY (CarNo, Idx))"_s);
    if (tx.backend() == db::Backend::PostgreSQL) {
        // The first instance makes the SQL-text login's password; every later one reads the same.
        tx.exec(
            u"CREATE TABLE IF NOT EXISTS server_secret (name varchar(50) PRIMARY KEY, value varchar(200) NOT NULL)"_s);
        tx.exec(u"INSERT INTO server_secret (name, value) VALUES ('sql_login', ?) ON CONFLICT (name) DO NOTHING"_s,
                {db::newSqlLoginPassword()});
        const QString password = tx.scalar(u"SELECT value FROM server_secret WHERE name = 'sql_login'"_s).toString();
        db::setSqlLoginPassword(m_config.pgSqlRole(), password);
        db::ensureSqlLogin(tx, m_config.pgSqlRole());
    }
    // The key that seals the secrets the server gives back in the clear; the first instance makes it.
    tx.exec(u"CREATE TABLE IF NOT EXISTS server_key (name varchar(50) PRIMARY KEY, value varchar(200) NOT NULL)"_s);
    // An existing key must survive, since values sealed with it could not be opened with a new
    // one. The freshly made key is dropped on conflict, which is why the stored one is read back
    // below.
    tx.exec(u"INSERT INTO server_key (name, value) VALUES ('secret_box', ?) ON CONFLICT (name) DO NOTHING"_s,
            {secret_box::newKeyText()});
    secret_box::setKey(QByteArray::fromBase64(
        tx.scalar(u"SELECT value FROM server_key WHERE name = 'secret_box'"_s).toString().toLatin1()));
    tx.commit();
}

QList<AccountSet> Registry::accountSets()
{
    db::Transaction tx(m_target, db::Access::Read);
    // Sorting by the lower-case key lists the sets without regard to case.
    QSqlQuery q = tx.exec(u"SELECT "_s + setColumns + u" FROM account_set ORDER BY s_key"_s);
    QList<AccountSet> sets;
    while (q.next()) {
        sets << setFrom(q);
    }
    tx.commit();
    return sets;
}

std::optional<AccountSet> Registry::findSet(const QString &sName)
{
    db::Transaction tx(m_target, db::Access::SingleRead);
    // The name is lowered in the same way as addSet stores it, so any spelling of the case finds
    // the set.
    QSqlQuery q = tx.exec(u"SELECT "_s + setColumns + u" FROM account_set WHERE s_key = ?"_s, {sName.toLower()});
    std::optional<AccountSet> found;
    if (q.next()) {
        found = setFrom(q);
    }
    tx.commit();
    return found;
}

// Adds a set and keeps a single default among them. A name that differs from an existing one only
// in case is refused, and an empty rq becomes today's date.
void Registry::addSet(AccountSet set, bool makeDefault)
{
    db::Transaction tx(m_target, db::Access::Write);
    const QVariant taken = tx.scalar(u"SELECT 1 FROM account_set WHERE s_key = ?"_s, {set.sName.toLower()});
    if (taken.isValid()) {
        throw db::DbError(u"账套 %1 已存在"_s.arg(set.sName));
    }
    const QVariant count = tx.scalar(u"SELECT count(*) FROM account_set"_s);
    // The first set becomes the default even when the caller did not ask for it.
    const bool isDefault = makeDefault || count.toInt() == 0;
    if (isDefault) {
        // Clears the mark on all sets before the new one is inserted with it; without this there
        // would be two defaults.
        tx.exec(u"UPDATE account_set SET db_zt = 0, ztbz = ''"_s);
    }
    if (set.rq.isEmpty()) {
        set.rq = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
    }
    tx.exec(u"INSERT INTO account_set (S_Name, s_key, DB_Name, db_zt, rq, ztbz, DB_Bz) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
            {set.sName, set.sName.toLower(), set.dbName, isDefault ? 1 : 0, set.rq,
             isDefault ? u"默认账套"_s : QString(), set.dbBz});
    tx.commit();
}

std::optional<ClientSession> Registry::session(const QString &clientId)
{
    // The read transaction ends with its block, before a write transaction may be opened below.
    std::optional<ClientSession> found;
    {
        db::Transaction tx(m_target, db::Access::SingleRead);
        QSqlQuery q =
            tx.exec(u"SELECT "_s + sessionColumns + u" FROM client_session WHERE client_id = ?"_s, {clientId});
        if (q.next()) {
            found = sessionFrom(q);
        }
        tx.commit();
    }
    // The limit itself still counts as alive: with 1800 seconds and a last_seen of 1000, the
    // session is valid at 2800 and ended at 2801.
    const qint64 endedBefore = QDateTime::currentSecsSinceEpoch() - m_config.sessionIdleSeconds;
    if (found && found->lastSeen < endedBefore) {
        db::Transaction tx(m_target, db::Access::Write);
        // The age is tested again in the statement, so a row that touch() refreshed since the read
        // is not deleted. This call still reports no session then.
        tx.exec(u"DELETE FROM client_session WHERE client_id = ? AND last_seen < ?"_s, {clientId, endedBefore});
        tx.commit();
        found.reset();
    }
    return found;
}

// Replaces the client's earlier session, as client_id is the primary key and the insert would fail
// otherwise. The new session's lastSeen serves as the present time for clearing out idle sessions
// and old proofs, so it must be current.
void Registry::saveSession(const ClientSession &s)
{
    db::Transaction tx(m_target, db::Access::Write);
    tx.exec(u"DELETE FROM client_session WHERE client_id = ? OR last_seen < ?"_s,
            {s.clientId, s.lastSeen - m_config.sessionIdleSeconds});
    tx.exec(u"DELETE FROM password_proof WHERE verified_at < ?"_s, {s.lastSeen - proofKeepSeconds});
    tx.exec(u"INSERT INTO client_session ("_s + sessionColumns + u") VALUES (?, ?, ?, ?, ?, ?)"_s,
            {s.clientId, s.sName, s.uName, s.clientVer, s.loginAt, s.lastSeen});
    tx.commit();
}

// The age is measured from the caller's copy of the session. With an interval of 60 and a lastSeen
// of 1000, a call at 1059 writes nothing and one at 1060 does. An ended session is not revived,
// because the update then matches no row.
void Registry::touch(const ClientSession &s, qint64 now)
{
    if (now - s.lastSeen < touchInterval(m_config)) {
        return;
    }
    db::Transaction tx(m_target, db::Access::Write);
    tx.exec(u"UPDATE client_session SET last_seen = ? WHERE client_id = ?"_s, {now, s.clientId});
    tx.commit();
}

void Registry::endSession(const QString &clientId)
{
    db::Transaction tx(m_target, db::Access::Write);
    tx.exec(u"DELETE FROM client_session WHERE client_id = ?"_s, {clientId});
    tx.commit();
}

// Ends the sessions of one user on all clients. The names are compared as they were saved, without
// lowering their case.
void Registry::endSessions(const QString &sName, const QString &uName)
{
    db::Transaction tx(m_target, db::Access::Write);
    tx.exec(u"DELETE FROM client_session WHERE S_Name = ? AND U_Name = ?"_s, {sName, uName});
    tx.commit();
}

// Finds the most recently seen session of the same user on another client. A session last seen
// exactly at `since` still counts; older ones are ignored even if their rows remain.
std::optional<ClientSession> Registry::otherSession(const QString &sName, const QString &uName, const QString &clientId,
                                                    qint64 since)
{
    db::Transaction tx(m_target, db::Access::Read);
    QSqlQuery q = tx.exec(u"SELECT "_s + sessionColumns +
                              u" FROM client_session WHERE S_Name = ? AND U_Name = ? AND client_id <> ? AND "
                              "last_seen >= ? ORDER BY last_seen DESC"_s,
                          {sName, uName, clientId, since});
    std::optional<ClientSession> found;
    if (q.next()) {
        found = sessionFrom(q);
    }
    tx.commit();
    return found;
}

void Registry::recordProof(const QString &clientId, const QString &sName, const QString &uName, qint64 now)
{
    db::Transaction tx(m_target, db::Access::Write);
    // A client holds one proof at a time, so a new one replaces the old, whichever user that was
    // for.
    tx.exec(u"DELETE FROM password_proof WHERE client_id = ?"_s, {clientId});
    tx.exec(u"INSERT INTO password_proof (client_id, S_Name, U_Name, verified_at) VALUES (?, ?, ?, ?)"_s,
            {clientId, sName, uName, now});
    tx.commit();
}

// Succeeds when the client has a proof for exactly this set and user, made at `since` or later.
bool Registry::takeProof(const QString &clientId, const QString &sName, const QString &uName, qint64 since)
{
    db::Transaction tx(m_target, db::Access::Write);
    const QVariant found =
        tx.scalar(u"SELECT 1 FROM password_proof WHERE client_id = ? AND S_Name = ? AND U_Name = ? AND "
                  "verified_at >= ?"_s,
                  {clientId, sName, uName, since});
    // The proof goes even when it did not match, so after a wrong name or a stale proof the client
    // has to prove the password again.
    tx.exec(u"DELETE FROM password_proof WHERE client_id = ?"_s, {clientId});
    tx.commit();
    return found.isValid();
}

// Returns true on the first use of a nonce within a set and false on a repeat. `forgetBefore` must
// not be later than the oldest timestamp the caller still accepts, or a forgotten nonce could be
// taken a second time.
bool Registry::takeCallbackNonce(const QString &sName, const QString &nonce, qint64 timestamp, qint64 forgetBefore)
{
    db::Transaction tx(m_target, db::Access::Write);
    tx.exec(u"DELETE FROM callback_nonce WHERE stamped_at < ?"_s, {forgetBefore});
    // The key decides between two instances taking the same nonce at once: one insert wins.
    QSqlQuery q = tx.exec(u"INSERT INTO callback_nonce (S_Name, nonce, stamped_at) VALUES (?, ?, ?) "
                          "ON CONFLICT (S_Name, nonce) DO NOTHING"_s,
                          {sName.toLower(), nonce, timestamp});
    // One affected row means the nonce was new; a conflict inserts nothing and gives 0.
    const bool taken = q.numRowsAffected() == 1;
    // Releases the statement before the commit.
    q.finish();
    tx.commit();
    return taken;
}

namespace {

// The failure rows keep the names at their columns' width: a longer name, which no operator or set
// can have, still counts against its first 50 characters instead of failing the insert.
QString failureKey(const QString &name)
{
    return name.left(50);
}

} // namespace

// Books the attempt as a failure before its outcome is known, so parallel attempts cannot all pass
// on the same count. With a limit of 5, the fifth attempt finds 4 rows and is stored, and the
// sixth is turned away. Rows older than 86400 seconds are dropped for all names, so a `since` more
// than a day back would count too few.
bool Registry::reserveAttempt(const QString &fullSName, const QString &fullUName, qint64 now, qint64 since, int limit)
{
    const QString sName = failureKey(fullSName), uName = failureKey(fullUName);
    db::Transaction tx(m_target, db::Access::Write); // SQLite: BEGIN IMMEDIATE, one writer at a time
    if (tx.backend() == db::Backend::PostgreSQL) {
        // One lock for each pair of names, held to the end of the transaction, keeps counting and
        // inserting together. Two pairs with the same hash merely wait for each other.
        tx.exec(u"SELECT pg_advisory_xact_lock(hashtext(?))"_s, {sName + u'/' + uName});
    }
    const QVariant n =
        tx.scalar(u"SELECT count(*) FROM login_failure WHERE S_Name = ? AND U_Name = ? AND failed_at >= ?"_s,
                  {sName, uName, since});
    // A refused attempt leaves no row, so repeated tries during a block do not prolong it.
    if (n.toInt() >= limit) {
        tx.rollback();
        return false;
    }
    tx.exec(u"INSERT INTO login_failure (S_Name, U_Name, failed_at) VALUES (?, ?, ?)"_s, {sName, uName, now});
    // Old rows tell nothing any more; dropping them here keeps the table small.
    tx.exec(u"DELETE FROM login_failure WHERE failed_at < ?"_s, {now - 86400});
    tx.commit();
    return true;
}

void Registry::clearFailures(const QString &sName, const QString &uName)
{
    db::Transaction tx(m_target, db::Access::Write);
    // The names are cut exactly as reserveAttempt cut them; otherwise the rows of a long name
    // would not be found.
    tx.exec(u"DELETE FROM login_failure WHERE S_Name = ? AND U_Name = ?"_s, {failureKey(sName), failureKey(uName)});
    tx.commit();
}
