#include "bench_session.h"

#include <QFile>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace bench {

std::map<std::string, double> &bestRuns()
{
    static std::map<std::string, double> best;
    return best;
}

BestOf::~BestOf()
{
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count();
    double &b = bestRuns()[m_name];
    b = b == 0 ? ms : std::min(b, ms);
}

bool logIn(const TestServer &server, std::unique_ptr<TServerMethods1Client> &proxy, QString *error)
{
    QFile pwd(server.passwordFile());
    pwd.open(QIODevice::ReadOnly);
    const QString clientId = u"tamrix-"_s + QUuid::createUuid().toString(QUuid::Id128).toUpper();
    proxy = std::make_unique<TServerMethods1Client>(std::make_shared<transport::ServerTransport>(
        transport::Endpoint{u"127.0.0.1"_s, server.port(), clientId, pwd.readAll().trimmed()}));
    const QString db = QString::fromLatin1(TestServer::accountSet);
    QString message;
    VariantValue row;
    if (proxy->Yz_use(db, u"admin"_s, QString::fromLatin1(TestServer::adminPassword), message, row) != 0 ||
        proxy->czydl(db, message, u"admin"_s, clientId, 50) != 0) {
        *error = u"login refused: "_s + message;
        return false;
    }
    return true;
}

void printRatio(const char *what, const std::string &figure, const std::string &floor, double goal)
{
    const double f = bestRuns()[figure];
    const double base = bestRuns()[floor];
    if (f <= 0 || base <= 0) {
        std::printf("%s: no figure\n", what);
        return;
    }
    std::printf("%s: best %.1f ms, floor %.1f ms, ratio %.2f (goal <= %.0f)\n", what, f, base, f / base, goal);
}

DirectConnection::DirectConnection(const TestServer &server)
{
    if (server.postgres()) {
        const QString conninfo =
            server.pgConninfo() +
            u" dbname=%1_set_%2"_s.arg(server.pgPrefix(), QString::fromLatin1(TestServer::accountSet).toLower());
        m_pg = PQconnectdb(conninfo.toUtf8().constData());
    } else {
        const QString file =
            server.dir() + u"/data/sets/"_s + QString::fromLatin1(TestServer::accountSet) + u".sqlite"_s;
        sqlite3_open_v2(file.toUtf8().constData(), &m_lite, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(m_lite, 5000);
    }
}

DirectConnection::~DirectConnection()
{
    if (m_pg) {
        PQfinish(m_pg);
    }
    sqlite3_close(m_lite);
}

int DirectConnection::scan(const QByteArray &sql)
{
    int rows = 0;
    std::size_t touched = 0;
    if (m_pg) {
        PGresult *result = PQexec(m_pg, sql.constData());
        rows = PQntuples(result);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < PQnfields(result); ++c) {
                touched += std::size_t(PQgetlength(result, r, c));
                benchmark::DoNotOptimize(PQgetvalue(result, r, c));
            }
        }
        PQclear(result);
    } else {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(m_lite, sql.constData(), -1, &stmt, nullptr);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                touched += std::size_t(sqlite3_column_bytes(stmt, c));
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            }
            ++rows;
        }
        sqlite3_finalize(stmt);
    }
    benchmark::DoNotOptimize(touched);
    return rows;
}

bool DirectConnection::exec(const QByteArray &sql, const QByteArrayList &binds)
{
    if (m_pg) {
        QByteArray numbered;
        int n = 0;
        for (const char ch : sql) {
            numbered += ch == '?' ? "$" + QByteArray::number(++n) : QByteArray(1, ch);
        }
        std::vector<const char *> values;
        for (const QByteArray &b : binds) {
            values.push_back(b.constData());
        }
        PGresult *result =
            PQexecParams(m_pg, numbered.constData(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
        const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
        if (!ok) {
            std::fprintf(stderr, "%s\n", PQresultErrorMessage(result));
        }
        PQclear(result);
        return ok;
    }
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(m_lite, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(m_lite));
        return false;
    }
    for (int i = 0; i < binds.size(); ++i) {
        sqlite3_bind_text(stmt, i + 1, binds[i].constData(), int(binds[i].size()), SQLITE_STATIC);
    }
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(m_lite));
    }
    return rc == SQLITE_DONE;
}

} // namespace bench
