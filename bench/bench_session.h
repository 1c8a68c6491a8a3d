// What the benches against the real server share: the best runs and their report (best_runs.h),
// admin's session through the real proxy, and a direct connection to the account set's database for
// the floors (sqlite3, or libpq with WX_TEST_BACKEND=postgres).
#pragma once

#include "best_runs.h"
#include "test_server.h"
#include "transport/TServerMethods1Client.h"

#include <QByteArrayList>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct pg_conn;
struct sqlite3;
struct sqlite3_stmt;

namespace bench {

// Logs admin in to the server's account set; false with the reason in `error`.
bool logIn(const TestServer &server, std::unique_ptr<TServerMethods1Client> &proxy, QString *error);

// Starts the test server into `server`, fills its account set with `fill` (an error text, empty when
// it worked) and logs admin in through `proxy`. When a step fails it says why under `benchName`,
// frees the server and returns false.
bool startFilled(const char *benchName, TestServer *&server, std::unique_ptr<TServerMethods1Client> &proxy,
                 const std::function<QString()> &fill);

// Frees what startFilled made: the proxy, then the server.
void stopFilled(TestServer *&server, std::unique_ptr<TServerMethods1Client> &proxy);

// For profiling by hand (a bench's --hold): writes each of `sqlFiles` (a file name and its
// statements) to the working folder, prints how to reach the filled account set, waits for a line on
// standard input and then frees what startFilled made.
void holdForProfiling(TestServer *&server, std::unique_ptr<TServerMethods1Client> &proxy,
                      const std::vector<std::pair<std::string, QStringList>> &sqlFiles);

// The SQL of each of `screens` (each with a `name` and one statement `sql`) as the file <name>.sql,
// for holdForProfiling.
template <typename Screens> std::vector<std::pair<std::string, QStringList>> sqlFilesOf(const Screens &screens)
{
    std::vector<std::pair<std::string, QStringList>> files;
    for (const auto &s : screens) {
        files.emplace_back(s.name + ".sql", QStringList{s.sql});
    }
    return files;
}

// The number given to option `name` (as "--lines=") on the command line, at least `least`, or
// `fallback` without the option.
int sizeOption(int argc, char **argv, const char *name, int fallback, int least);

// As startFilled, for a fill that writes straight into the account set's database (`fill`, false
// with the reason in its `error`): the server is stopped while it runs.
bool startStoppedFilled(const char *benchName, TestServer *&server, std::unique_ptr<TServerMethods1Client> &proxy,
                        const std::function<bool(QString *)> &fill);

// Registers a screen's figure and its floor under their names at `size`, in milliseconds, `runs`
// runs each.
void registerWithFloor(const std::string &figure, const std::string &floor, int size,
                       const std::function<void(benchmark::State &)> &figureRun,
                       const std::function<void(benchmark::State &)> &floorRun, int runs = 3);

// GetSearchData of `sql` on the server's account set through `proxy`: the packet, or nothing with
// the server's message in `error`.
std::optional<DataPacket> searchData(TServerMethods1Client &proxy, const QString &sql, QString *error);
// The rows of each of `sqls` in their order, asked one after another or, with `atOnce`, all at once
// as proxy::searchAtOnce sends them; nullopt and the first failure's text in *error.
std::optional<std::vector<DataPacket>> searchEach(TServerMethods1Client &proxy, const QStringList &sqls, bool atOnce,
                                                  QString *error);

// After a bench's fill, what autovacuum leaves a shop's PostgreSQL database with by the time anyone
// reads it: the planner's statistics, and the rows marked visible to every transaction, so that a
// screen may read an index alone as it would there. Nothing on SQLite. An error text, or empty.
QString settleAsAutovacuum(TestServer &server);

// The account set's SQLite file, and the conninfo of its PostgreSQL database.
QString setFile(const TestServer &server);
QString setConninfo(const TestServer &server);

// "yyyy-mm-dd 09:00:00" of day n % 365 of 2026, n an integer SQL expression (a row number), in the
// date arithmetic of the server's backend: for the rows a bench generates.
QString dayOf(const TestServer &server, const QString &n);

// A floor's plain read: `columns` of the rows of `table` that meet `condition` (none: every row),
// as stored, for the rows a screen needs.
QByteArray plainRead(const QString &table, const QString &columns, const QString &condition = {});

// How a scan reads the cells of SQLite: all as text, or each as its stored type (PostgreSQL sends
// text either way).
enum class Cells { AsText, Typed };

// The two sizes ten times apart that a screen's bench runs at, the given one the larger.
std::array<int, 2> twoSizes(int full);

class DirectConnection
{
public:
    explicit DirectConnection(const TestServer &server);
    ~DirectConnection();
    DirectConnection(const DirectConnection &) = delete;
    DirectConnection &operator=(const DirectConnection &) = delete;

    // Runs `sql` and reads every cell of its rows; the number of rows, or -1 on an error. On SQLite
    // a text is prepared once and run again from its prepared statement.
    int scan(const QByteArray &sql, Cells cells = Cells::AsText);
    // A screen's floor: each text a plain read of the rows and columns the screen needs from one
    // table (no join, no grouping, no order), every cell read. The rows of all, or -1 on an error.
    int scanEach(const QByteArrayList &reads, Cells cells = Cells::AsText);
    // Runs one statement with "?" placeholders bound to `binds` as text; false on an error.
    bool exec(const QByteArray &sql, const QByteArrayList &binds = {});
    // As exec for a statement with numbered "?N" placeholders, prepared once on this connection and
    // run again from its prepared form, as a save's bare statements are: false on an error.
    bool run(const QByteArray &sql, const QByteArrayList &binds = {});
    // A write transaction: SQLite takes the file's write lock at its start, as the server does.
    bool begin() { return exec(m_pg ? "BEGIN" : "BEGIN IMMEDIATE"); }
    bool commit() { return exec("COMMIT"); }
    // The connection's last error.
    const char *errorText() const;
    // The SQLite connection (null on PostgreSQL), for a floor that keeps statements of its own.
    sqlite3 *sqliteHandle() const { return m_lite; }

private:
    sqlite3 *m_lite = nullptr;
    pg_conn *m_pg = nullptr;
    std::map<QByteArray, sqlite3_stmt *> m_prepared;
    std::map<QByteArray, std::string> m_pgPrepared; // a statement's text, and its name on the server
};

} // namespace bench
