// The server's own statements run through prepared statements kept per connection: values go in
// and come back as they did through QtSql, a `?` inside a quoted literal stays text, and a kept
// statement still being read is not reused by a second run of the same text.
#include "db/transaction.h"
#include "server_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class KeptStatements : public ServerFixture
{
protected:
    // A table of this connection only, rolled back with the test's transaction.
    void makeTable(db::Transaction &tx)
    {
        if (postgres()) {
            tx.exec(u"CREATE TEMP TABLE kept_values (n INTEGER, big BIGINT, r DOUBLE PRECISION, m NUMERIC(19,4), "
                    "t TEXT, b BYTEA) ON COMMIT DROP"_s);
        } else {
            tx.exec(u"CREATE TEMP TABLE kept_values (n INTEGER, big INTEGER, r REAL, m REAL, t TEXT, b BLOB)"_s);
        }
    }
};

TEST_F(KeptStatements, valuesComeBackAsBound)
{
    db::Transaction tx(config().accountSetTarget(u"demo"_s), db::Access::Write);
    makeTable(tx);
    const QString insert = u"INSERT INTO kept_values (n, big, r, m, t, b) VALUES (?, ?, ?, ?, ?, ?)"_s;
    const QByteArray bytes("\0\x01\xff'?", 5);
    tx.exec(insert, {7, qlonglong(9000000000LL), 2.5, u"12.3456"_s, u"它's ? here"_s, bytes});
    tx.exec(insert, {QVariant(), QVariant(), QVariant(), QVariant(), QString(), QVariant()});
    QSqlQuery q = tx.exec(u"SELECT n, big, r, m, t, b FROM kept_values ORDER BY n IS NULL, n"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 7);
    EXPECT_EQ(q.value(1).toLongLong(), 9000000000LL);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 12.3456);
    EXPECT_EQ(q.value(4).toString(), u"它's ? here"_s);
    EXPECT_EQ(q.value(5).toByteArray(), bytes);
    EXPECT_EQ(q.value(u"t"_s).toString(), u"它's ? here"_s);
    // An absent text is '' in every table; NULL is bound with an invalid QVariant.
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).isNull());
    EXPECT_TRUE(q.value(1).isNull());
    EXPECT_TRUE(q.value(3).isNull());
    EXPECT_FALSE(q.value(4).isNull());
    EXPECT_EQ(q.value(4).toString(), u""_s);
    EXPECT_FALSE(q.next());
    EXPECT_EQ(tx.exec(u"UPDATE kept_values SET t = ? WHERE n = ? OR n IS NULL"_s, {u"x"_s, 7}).numRowsAffected(), 2);
    // A question mark inside a literal is text, not a placeholder.
    EXPECT_EQ(tx.scalar(u"SELECT '?' || ? || 'it''s ?'"_s, {u"-"_s}).toString(), u"?-it's ?"_s);
    tx.rollback();
}

TEST_F(KeptStatements, theSameTextRunInsideItsOwnLoopReadsItsOwnRows)
{
    db::Transaction tx(config().accountSetTarget(u"demo"_s), db::Access::Write);
    makeTable(tx);
    for (int n = 1; n <= 3; ++n) {
        tx.exec(u"INSERT INTO kept_values (n, t) VALUES (?, '')"_s, {n});
    }
    const QString from = u"SELECT n FROM kept_values WHERE n >= ? ORDER BY n"_s;
    QList<int> outer;
    QList<int> inner;
    QSqlQuery q = tx.exec(from, {1});
    while (q.next()) {
        outer << q.value(0).toInt();
        QSqlQuery rest = tx.exec(from, {q.value(0).toInt()});
        int count = 0;
        while (rest.next()) {
            ++count;
        }
        inner << count;
    }
    EXPECT_EQ(outer, (QList<int>{1, 2, 3}));
    EXPECT_EQ(inner, (QList<int>{3, 2, 1}));
    tx.rollback();
}

// Writes given to execLater reach the database with the next statement that reads or with the
// commit (on PostgreSQL in one round trip with it); a commit with nothing else pending still
// writes them, and a failing one fails the commit and keeps nothing of the transaction.
class LaterWrites : public ServerFixture
{
protected:
    int counterRows(const QString &prefix)
    {
        db::Transaction read(config().accountSetTarget(u"demo"_s), db::Access::Read);
        const int rows = read.scalar(u"SELECT COUNT(*) FROM BillCounter WHERE Prefix = ?"_s, {prefix}).toInt();
        read.commit();
        return rows;
    }
    const QString insert = u"INSERT INTO BillCounter (Prefix, Bill_Date, Last_Seq) VALUES (?, ?, ?)"_s;
};

TEST_F(LaterWrites, reachTheDatabaseWithTheCommitAlone)
{
    db::Transaction tx(config().accountSetTarget(u"demo"_s), db::Access::Write);
    tx.execLater(insert, {u"Z1"_s, u"2026-01-01"_s, 1});
    tx.execLater(insert, {u"Z1"_s, u"2026-01-02"_s, 2});
    tx.commit();
    EXPECT_EQ(counterRows(u"Z1"_s), 2);
}

TEST_F(LaterWrites, goBeforeTheNextReadAndTogetherStatementsGiveEachTheirRows)
{
    db::Transaction tx(config().accountSetTarget(u"demo"_s), db::Access::Write);
    tx.execLater(insert, {u"Z2"_s, u"2026-01-01"_s, 5});
    {
        const QList<QSqlQuery> rows = tx.execTogether(
            {{u"SELECT Last_Seq FROM BillCounter WHERE Prefix = ?"_s, {u"Z2"_s}},
             {u"UPDATE BillCounter SET Last_Seq = Last_Seq + 1 WHERE Prefix = ? RETURNING Last_Seq"_s, {u"Z2"_s}},
             {u"SELECT COUNT(*) FROM BillCounter WHERE Prefix = ?"_s, {u"Z3"_s}}});
        ASSERT_EQ(rows.size(), 3);
        QSqlQuery first = rows[0];
        QSqlQuery second = rows[1];
        QSqlQuery third = rows[2];
        ASSERT_TRUE(first.next() && second.next() && third.next());
        EXPECT_EQ(first.value(0).toInt(), 5);
        EXPECT_EQ(second.value(0).toInt(), 6);
        EXPECT_EQ(third.value(0).toInt(), 0);
    } // SQLite commits once no statement of the transaction is still being read
    tx.commit();
    EXPECT_EQ(counterRows(u"Z2"_s), 1);
}

TEST_F(LaterWrites, oneThatFailsFailsTheCommitAndNothingIsKept)
{
    {
        db::Transaction tx(config().accountSetTarget(u"demo"_s), db::Access::Write);
        // SQLite runs each at once, so the failure may come before the commit.
        EXPECT_THROW(
            {
                tx.execLater(insert, {u"Z4"_s, u"2026-01-01"_s, 1});
                tx.execLater(insert, {u"Z4"_s, u"2026-01-01"_s, 2}); // the same key again
                tx.execLater(insert, {u"Z4"_s, u"2026-01-03"_s, 3});
                tx.commit();
            },
            db::DbError);
    }
    EXPECT_EQ(counterRows(u"Z4"_s), 0);
    // The connection goes on serving the thread's next transaction.
    db::Transaction next(config().accountSetTarget(u"demo"_s), db::Access::Write);
    next.execLater(insert, {u"Z4"_s, u"2026-01-04"_s, 4});
    EXPECT_EQ(next.scalar(u"SELECT Last_Seq FROM BillCounter WHERE Prefix = ?"_s, {u"Z4"_s}).toInt(), 4);
    next.commit();
    EXPECT_EQ(counterRows(u"Z4"_s), 1);
}

} // namespace
