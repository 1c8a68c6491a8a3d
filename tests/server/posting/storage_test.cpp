// A database that takes no write: an SQLite file that may not grow (a full disk) or a PostgreSQL
// database that is read-only. A save through a server on it gets a clear error, nothing of the bill
// is kept, and the set can still be read.
#include "bill_packets.h"
#include "db/connection_pool.h"
#include "db/database_target.h"

#include <QSqlError>

using namespace Qt::Literals::StringLiterals;

namespace {

class StorageRefusingWrites : public PostingFixture
{
protected:
    void TearDown() override
    {
        refuseWrites(false);
        PostingFixture::TearDown();
    }

    // From now on, new connections to the demo set cannot write.
    void refuseWrites(bool refuse)
    {
        if (!postgres()) {
            db::setSqlitePageLimit(refuse ? 1 : 0); // 1: the file's present size is its limit
            return;
        }
        QSqlQuery q(db::threadConnection(config().maintenanceTarget()));
        ASSERT_TRUE(q.exec(u"ALTER DATABASE %1 %2"_s.arg(db::quotedIdentifier(config().pgSetDatabase(u"demo"_s)),
                                                         refuse ? u"SET default_transaction_read_only = on"_s
                                                                : u"RESET default_transaction_read_only"_s)))
            << q.lastError().text().toStdString();
    }
};

TEST_F(StorageRefusingWrites, aSaveGetsAClearErrorKeepsNothingAndTheSetStaysReadable)
{
    receive(u"P1"_s, 1000, 6);
    const QString before = booksSnapshot();
    refuseWrites(true);
    const int refusing = startInstance(); // its connections are opened from now on
    QList<LineFields> lines;
    for (int i = 0; i < 300; ++i) {
        lines << LineFields{u"P1"_s, 10, 1};
    }
    const Reply r =
        call(u"Save_PfXs"_s, {u"demo"_s, u""_s, u""_s, linesPacket(lines), headerPacket({u"K1"_s, 3000, 3000})},
             defaultClient, refusing);
    EXPECT_EQ(r.status, 503);
    EXPECT_EQ(r.error(), u"数据库不能写入（磁盘已满或数据库只读），本次操作没有保存"_s);
    EXPECT_EQ(booksSnapshot(), before);
    const Reply read = call(u"GetSearchData"_s, {u"demo"_s, u""_s, u"SELECT COUNT(*) AS n FROM PJ_CK"_s, QJsonValue()},
                            defaultClient, refusing);
    EXPECT_EQ(read.status, 200) << read.error().toStdString();
    EXPECT_EQ(read.code(), 0);
    // Once the database takes writes again, the same sale goes through.
    refuseWrites(false);
    const int writing = startInstance();
    const Reply again =
        call(u"Save_PfXs"_s, {u"demo"_s, u""_s, u""_s, linesPacket(lines), headerPacket({u"K1"_s, 3000, 3000})},
             defaultClient, writing);
    EXPECT_EQ(again.status, 200) << again.error().toStdString();
    EXPECT_EQ(again.code(), 0);
}

} // namespace
