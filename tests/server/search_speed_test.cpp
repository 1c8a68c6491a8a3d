// GetSearchData of 100 000 rows x 20 columns against SQLite's own scan of the same rows on the same
// machine: the server's work (rows into a packet, packet into the reply's JSON) must stay within a
// small factor of that floor. The time over HTTP is printed beside it.
#include "db/text_query.h"
#include "db/transaction.h"
#include "server_fixture.h"

#include <QElapsedTimer>
#include <sqlite3.h>
#include <wire_codec.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int rows = 100000;
// Packet and JSON against a bare prepare/step/column scan.
constexpr double allowedFactor = 4.0;

class SearchSpeed : public ServerFixture
{
};

// Ten text and ten number columns, as a wide list screen reads them.
void fillWideTable(const db::DatabaseTarget &target)
{
    db::Transaction tx(target, db::Access::Write);
    QStringList columns;
    for (int c = 0; c < 10; ++c) {
        columns << u"t%1 TEXT"_s.arg(c) << u"n%1 REAL"_s.arg(c);
    }
    tx.exec(u"CREATE TABLE Wide (%1)"_s.arg(columns.join(u", "_s)));
    tx.exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO Wide SELECT 'part ' || i, i * 1.5, '仓库' || (i % 7), i, 'brand ' || (i % 50), i / 3.0, "
            "'model-' || i, i % 100, 'remark text ' || i, 0.25, 'P' || i, i, 'x', 1, 'yyyy', 2.5, 'code' || i, "
            "i * 2, 'last', -i FROM n"_s.arg(rows));
    tx.commit();
}

double rawScanMs(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM Wide", -1, &st, nullptr);
    QElapsedTimer timer;
    timer.start();
    qint64 sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < 20; ++c) {
            if (c % 2 == 0) {
                sum += sqlite3_column_bytes(st, c) + (sqlite3_column_text(st, c) ? 1 : 0);
            } else {
                sum += qint64(sqlite3_column_double(st, c));
            }
        }
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    sqlite3_finalize(st);
    sqlite3_close(db);
    EXPECT_NE(sum, 0);
    return ms;
}

TEST_F(SearchSpeed, aHundredThousandRowsCostLittleMoreThanSQLitesOwnScan)
{
    if (postgres()) {
        GTEST_SKIP() << "the floor is SQLite's scan";
    }
    logIn();
    const db::DatabaseTarget target = config().accountSetTarget(u"demo"_s);
    fillWideTable(target);
    double raw = 1e9;
    double built = 1e9;                             // the rows read into a packet and encoded as the reply's JSON
    double served = 1e9;                            // the same through the endpoint and HTTP
    for (int attempt = 0; attempt < 3; ++attempt) { // the best of three, against a busy machine
        raw = std::min(raw, rawScanMs(target.sqlitePath));

        QElapsedTimer timer;
        timer.start();
        {
            db::Transaction tx(target, db::Access::Read);
            QString refusal;
            const db::TextWatch watch(config().sqlText, nullptr);
            const std::optional<DataPacket> packet = db::runTextQuery(tx, u"SELECT * FROM Wide"_s, watch, &refusal);
            ASSERT_TRUE(packet) << refusal.toStdString();
            ASSERT_EQ(packet->rowCount(), rows);
            ASSERT_GT(wire::encodePacket(*packet).size(), rows * 20);
        }
        built = std::min(built, double(timer.nsecsElapsed()) / 1e6);

        httplib::Client c = client();
        c.set_basic_auth(defaultClient.toStdString(), connectionPassword.toStdString());
        timer.restart();
        const auto res = c.Post("/datasnap/rest/TServerMethods1/GetSearchData",
                                R"({"_parameters":["demo","","SELECT * FROM Wide",null]})", "application/json");
        served = std::min(served, double(timer.nsecsElapsed()) / 1e6);
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200);
        ASSERT_NE(res->body.find("\"P100000\""), std::string::npos);
    }
    std::printf("raw scan %.1f ms; packet and JSON %.1f ms (%.2fx); over HTTP %.1f ms (%.2fx)\n", raw, built,
                built / raw, served, served / raw);
    EXPECT_LT(built, raw * allowedFactor);
}

} // namespace
