// What the customer benches share: the best single run of each figure (on a shared machine the
// mean follows the neighbours' load, the best run follows the code), admin's session through the
// real proxy, and a direct connection to the account set's database for the floors (sqlite3, or
// libpq with WX_TEST_BACKEND=postgres).
#pragma once

#include "test_server.h"
#include "transport/TServerMethods1Client.h"

#include <QByteArrayList>
#include <chrono>
#include <map>
#include <memory>
#include <string>

struct pg_conn;
struct sqlite3;

namespace bench {

std::map<std::string, double> &bestRuns();

// Keeps the time from construction to destruction when it is the best of its name.
class BestOf
{
public:
    explicit BestOf(std::string name) : m_name(std::move(name)), m_start(std::chrono::steady_clock::now()) {}
    ~BestOf();

private:
    std::string m_name;
    std::chrono::steady_clock::time_point m_start;
};

// Logs admin in to the server's account set; false with the reason in `error`.
bool logIn(const TestServer &server, std::unique_ptr<TServerMethods1Client> &proxy, QString *error);

// Prints "what: figure, floor, ratio (goal <= goal)" from the best runs.
void printRatio(const char *what, const std::string &figure, const std::string &floor, double goal);

class DirectConnection
{
public:
    explicit DirectConnection(const TestServer &server);
    ~DirectConnection();
    DirectConnection(const DirectConnection &) = delete;
    DirectConnection &operator=(const DirectConnection &) = delete;

    // Runs `sql` and reads every cell of its rows; the number of rows.
    int scan(const QByteArray &sql);
    // Runs one statement with "?" placeholders bound to `binds` as text; false on an error.
    bool exec(const QByteArray &sql, const QByteArrayList &binds = {});

private:
    sqlite3 *m_lite = nullptr;
    pg_conn *m_pg = nullptr;
};

} // namespace bench
