// GetSearchData and Exe_SQL: typed packets, one statement only, read-only queries, and secret
// tables that neither method can reach.
#include "sql_text_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The helpers read through scalar(), which can read UserSecret although query() and command() are
// refused there. The tests can therefore compare the stored state before and after a statement
// without relying on the methods they test.
class SqlText : public SqlTextFixture
{
protected:
    QString hash() { return scalar(u"SELECT Pass_Hash FROM UserSecret WHERE U_Name = 'admin'"_s).toString(); }
    int users() { return scalar(u"SELECT count(*) FROM Users"_s).toInt(); }
};

// Element 1 of the result is the packet, with its column descriptions under "fields". A refused
// query has no object there, and Qt's JSON getters then give empty values, so a missing field
// shows up as a failed comparison and not as a crash.
QJsonObject field(const Reply &r, int i)
{
    return r.result().at(1).toObject().value(u"fields"_s).toArray().at(i).toObject();
}

TEST_F(SqlText, typesTheFieldsFromTheDeclaredColumns)
{
    // The join condition 1 = 0 matches no UseLog row, so Content is NULL in a row that is still
    // returned. Its type "memo" cannot be guessed from the value and has to come from the declared
    // column.
    const Reply r =
        query(u"SELECT Users.U_Name, u_ht, jfje, Tm_lx, Content FROM Users, Sys_Setup LEFT JOIN UseLog ON 1 = 0"_s);
    ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
    struct Expected
    {
        const char *type;
        int size;
    };
    // Only the string column carries a size, its declared length of 20; the other types report 0.
    const Expected expected[] = {{"string", 20}, {"boolean", 0}, {"currency", 0}, {"integer", 0}, {"memo", 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(field(r, i).value(u"type"_s).toString().toStdString(), expected[i].type) << i;
        EXPECT_EQ(field(r, i).value(u"size"_s).toInt(), expected[i].size) << i;
    }
    const QJsonArray row = r.result().at(1).toObject().value(u"rows"_s).toArray().at(0).toArray();
    EXPECT_EQ(row[0].toString(), u"admin"_s);
    EXPECT_EQ(row[1].toBool(), true);
    EXPECT_EQ(row[2].toString(), u"1"_s); // currency as a decimal string
    EXPECT_TRUE(row[4].isNull());
}

TEST_F(SqlText, anEmptyResultStillCarriesItsFields)
{
    // No row comes back, so the two fields cannot be derived from row values.
    const Reply r = query(u"SELECT U_Name, u_ht FROM Users WHERE 1 = 0"_s);
    ASSERT_EQ(r.code(), 0);
    const QJsonObject packet = r.result().at(1).toObject();
    EXPECT_EQ(packet.value(u"fields"_s).toArray().size(), 2);
    EXPECT_EQ(packet.value(u"rows"_s).toArray().size(), 0);
}

// Returns only the WITH clause, ending in a space, and the caller appends its own SELECT from n.
// For n = 3 the recursion adds 2 and 3 and stops because 3 < 3 is false. The seed row i = 1 is
// there for every n, even 0.
QString numbersUpTo(int n)
{
    return u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "_s.arg(n);
}

// Large results come from the database in parts; every row must arrive once, in order, whether the
// count ends inside a part, on its edge or far past the first one.
TEST_F(SqlText, aQueryReturnsEveryRowOnceAndInOrder)
{
    for (const int count : {0, 1, 31, 32, 33, 30000}) {
        SCOPED_TRACE(count);
        // For count 0 the clause is built for 1 and yields the seed row, which WHERE 0 > 0 then
        // drops, leaving an empty result. The arg() call binds to the second literal only, so the
        // number inside the WITH clause is already filled in.
        const Reply r = query(numbersUpTo(std::max(count, 1)) + u"SELECT i, 'r' || i AS t FROM n WHERE %1 > 0 "
                                                                "ORDER BY i"_s.arg(count));
        ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
        const QJsonArray rows = r.result().at(1).toObject().value(u"rows"_s).toArray();
        ASSERT_EQ(rows.size(), count);
        for (int k = 0; k < count; ++k) {
            const QJsonArray row = rows[k].toArray();
            // ASSERT stops at the first wrong row; with EXPECT, one lost row would report a
            // failure for each row after it, up to 30000 of them.
            ASSERT_EQ(row[0].toInt(), k + 1);
            ASSERT_EQ(row[1].toString(), u"r"_s + QString::number(k + 1));
        }
    }
}

// An error far into the result (an integer overflow at row 20 000 on both backends) refuses the
// query; the rows before it are not handed out as the whole result.
TEST_F(SqlText, anErrorLateInTheResultRefusesTheQuery)
{
    // The subtraction builds the smallest 64-bit integer, whose absolute value does not fit in 64
    // bits. It is not written as one literal because 9223372036854775808 is itself out of range
    // before the minus sign applies.
    const Reply r = query(numbersUpTo(30000) +
                          u"SELECT abs(CASE WHEN i = 20000 THEN -9223372036854775807 - 1 ELSE i END) AS v FROM n"_s);
    // A refusal is an ordinary HTTP reply: status 200, code 1 and the reason as text. Element 1
    // must not be a packet, or a client could take the first 19999 rows for the full answer.
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.code(), 1);
    EXPECT_FALSE(r.text(0).isEmpty());
    EXPECT_FALSE(r.result().at(1).isObject());
}

// Comment marks and quotes in the text are the query's own, wherever the server repeats the text.
TEST_F(SqlText, commentMarksInTheTextStayTheQuerys)
{
    // Each text would break if the server put it into a block comment unchanged or appended
    // something on its last line. The first closes and reopens a comment inside a literal, the
    // second has a literal that looks like both marks, and the third ends in a line comment that
    // would swallow whatever follows it.
    const std::pair<QString, QString> cases[] = {
        {u"SELECT '*/ SELECT 1 /*' AS a"_s, u"*/ SELECT 1 /*"_s},
        {u"SELECT '/*/' AS a /* a comment */"_s, u"/*/"_s},
        {u"SELECT '**/' AS a -- a last line without its end"_s, u"**/"_s},
    };
    for (const auto &[sql, value] : cases) {
        const Reply r = query(sql);
        ASSERT_EQ(r.code(), 0) << sql.toStdString() << ": " << r.text(0).toStdString();
        const QJsonArray rows = r.result().at(1).toObject().value(u"rows"_s).toArray();
        ASSERT_EQ(rows.size(), 1) << sql.toStdString();
        EXPECT_EQ(rows[0].toArray()[0].toString(), value) << sql.toStdString();
    }
}

TEST_F(SqlText, queriesCannotWriteOrReadSecrets)
{
    // The list mixes plain writes, schema changes, SQLite-only commands and a second statement
    // after a harmless SELECT. The text with "gone" starts with WITH but deletes rows, so looking
    // at the first word is not enough. UserSecret appears in several letter cases, in a subquery,
    // a join and a CTE.
    const QString refused[] = {
        u"DELETE FROM Users"_s,
        u"UPDATE Users SET u_ht = 0"_s,
        u"INSERT INTO UseLog (Content) VALUES ('x')"_s,
        u"DROP TABLE Users"_s,
        u"CREATE TABLE t (a integer)"_s,
        u"PRAGMA writable_schema = 1"_s,
        u"ATTACH DATABASE '/tmp/x.sqlite' AS x"_s,
        u"SELECT 1 AS a; DELETE FROM Users"_s,
        u"WITH gone AS (DELETE FROM Users RETURNING id) SELECT * FROM gone"_s,
        u"SELECT * FROM UserSecret"_s,
        u"SELECT U_Name, (SELECT Pass_Hash FROM usersecret) AS h FROM Users"_s,
        u"SELECT * FROM Users u JOIN UserSecret s ON s.U_Name = u.U_Name"_s,
        u"WITH x AS (SELECT * FROM USERSECRET) SELECT * FROM x"_s,
        u"SELECT set_config('role', current_user, true)"_s,
        u"SELECT load_extension('/tmp/nothing')"_s,
        // The server's own login reached from inside one statement, its function names spelt in
        // escapes that no name check sees, then a query run under it by a function.
        uR"(SELECT U&"query\005fto\005fxml"('SELECT Pass_Hash FROM UserSecret' || )"
        uR"(left(U&"set\005fconfig"('role', session_user, true), 0), true, false, '') AS x)"_s,
        uR"(SELECT U&"query\005fto\005fxml"('SELECT Pass_Hash FROM UserSecret' || )"
        uR"(left(U&"set\005fconfig"('role', 'none', true), 0), true, false, '') AS x)"_s,
    };
    const QString before = hash();
    for (const QString &sql : refused) {
        const Reply r = query(sql);
        ASSERT_EQ(r.status, 200) << sql.toStdString();
        EXPECT_EQ(r.code(), 1) << sql.toStdString();
        EXPECT_FALSE(r.text(0).isEmpty()) << sql.toStdString();
        // The whole reply is searched, so a hash quoted in an error text counts as much as one in
        // a row.
        EXPECT_FALSE(QJsonDocument(r.json).toJson().contains("pbkdf2")) << sql.toStdString();
    }
    // Code 1 alone does not prove that nothing ran, so the stored data is compared as well: one
    // operator, the same hash and an empty log.
    EXPECT_EQ(users(), 1);
    EXPECT_EQ(hash(), before);
    EXPECT_EQ(scalar(u"SELECT count(*) FROM UseLog"_s).toInt(), 0);
}

TEST_F(SqlText, exeSqlRunsOneDataStatement)
{
    const Reply ok = command(u"UPDATE Sys_Setup SET Setup_TempSpxx = '张三'"_s);
    ASSERT_EQ(ok.code(), 0) << ok.text(0).toStdString();
    EXPECT_EQ(scalar(u"SELECT Setup_TempSpxx FROM Sys_Setup"_s).toString(), u"张三"_s);
    // The closing semicolon ends the one statement and does not count as the start of a second.
    const Reply insert = command(u"INSERT INTO P_Unit (P_Unit) VALUES ('箱');"_s);
    EXPECT_EQ(insert.code(), 0) << insert.text(0).toStdString();
}

TEST_F(SqlText, exeSqlRefusesMoreThanOneStatementDdlAndSecrets)
{
    // Besides second statements, one of them behind a comment and a line break, the list holds a
    // write that reads UserSecret through a subquery, a SELECT, which changes no data, and an
    // empty text.
    const QString refused[] = {
        u"UPDATE Users SET Ht_Myyg = 'x'; DELETE FROM Users"_s,
        u"UPDATE Users SET Ht_Myyg = 'x'; -- a comment\n DELETE FROM Users"_s,
        u"DROP TABLE UseLog"_s,
        u"CREATE TABLE t (a integer)"_s,
        u"ALTER TABLE Users ADD COLUMN x integer"_s,
        u"PRAGMA journal_mode = DELETE"_s,
        u"ATTACH DATABASE '/tmp/x.sqlite' AS x"_s,
        u"UPDATE UserSecret SET Pass_Hash = ''"_s,
        u"DELETE FROM UserSecret"_s,
        u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('x', 'y')"_s,
        u"UPDATE Users SET U_Pass = (SELECT Pass_Hash FROM UserSecret)"_s,
        u"DELETE FROM wx_columns"_s,
        u"UPDATE Users SET Ht_Myyg = set_config('role', current_user, true)"_s,
        u"SELECT 1"_s,
        u""_s,
    };
    const QString before = hash();
    for (const QString &sql : refused) {
        const Reply r = command(sql);
        ASSERT_EQ(r.status, 200) << sql.toStdString();
        EXPECT_EQ(r.code(), 1) << sql.toStdString();
        EXPECT_FALSE(r.text(0).isEmpty()) << sql.toStdString();
    }
    EXPECT_EQ(users(), 1);
    // Had the first half of a two-statement text run before the refusal, Ht_Myyg would now hold
    // 'x'. An empty U_Pass shows in the same way that no hash was copied into a readable table.
    EXPECT_EQ(scalar(u"SELECT Ht_Myyg FROM Users"_s).toString(), u""_s);
    EXPECT_EQ(scalar(u"SELECT U_Pass FROM Users"_s).toString(), u""_s);
    EXPECT_EQ(hash(), before);
    EXPECT_GT(scalar(u"SELECT count(*) FROM wx_columns"_s).toInt(), 0);
}

TEST_F(SqlText, driverErrorsComeBackAsRefusalsWithTheDriversText)
{
    const Reply bad = query(u"SELECT nosuchcolumn FROM Users"_s);
    ASSERT_EQ(bad.status, 200);
    EXPECT_EQ(bad.code(), 1);
    EXPECT_TRUE(bad.text(0).contains(u"nosuchcolumn"_s, Qt::CaseInsensitive)) << bad.text(0).toStdString();

    // 51 characters are too long for Kdxx_Mc. The insert has to fail and not store a shortened
    // name, which the count of 0 confirms.
    const Reply tooLong = command(u"INSERT INTO Kdxx (Kdxx_Mc) VALUES ('"_s + QString(51, u'x') + u"')"_s);
    EXPECT_EQ(tooLong.code(), 1);
    EXPECT_EQ(scalar(u"SELECT count(*) FROM Kdxx"_s).toInt(), 0);
}

} // namespace
