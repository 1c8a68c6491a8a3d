// The cells of GetSearchData's packets as the database holds them, whatever the characters of a text
// (tabs, line breaks, backslashes, "\N", Chinese), NULL beside the empty text, money, integers,
// date-times and bytes; and the end of the query's text, read as the database reads it.
#include "sql_text_fixture.h"

#include <QCoreApplication>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

class SqlTextCells : public SqlTextFixture
{
protected:
    // The rows of a query that must succeed.
    QJsonArray rows(const QString &sql)
    {
        const Reply r = query(sql);
        EXPECT_EQ(r.code(), 0) << sql.toStdString() << ": " << r.text(0).toStdString();
        return r.result().at(1).toObject().value(u"rows"_s).toArray();
    }
    QJsonValue onlyCell(const QString &sql)
    {
        const QJsonArray all = rows(sql);
        EXPECT_EQ(all.size(), 1) << sql.toStdString();
        return all.at(0).toArray().at(0);
    }
};

TEST_F(SqlTextCells, textsComeBackAsStoredNullApartFromEmpty)
{
    const QString texts[] = {
        u"a\tb"_s,
        u"\t"_s,
        u"two\nlines\r\n"_s,
        u"back\\slash \\t \\n \\\\ \\"_s,
        u"\\N"_s,
        u"N"_s,
        u""_s,
        u"配件、维修：张三（二号库）"_s,
        u"\x01\x08\x0b\x0c\x1f\x7f"_s,
        u"  blanks around  "_s,
    };
    for (const QString &text : texts) {
        // The name column (case-free text on PostgreSQL) carries the same text as the memo.
        execDirect(u"INSERT INTO UseLog (Date_Time, U_Name, Content) VALUES ('2026-01-01 00:00:00', ?, ?)"_s,
                   {text, text});
    }
    // Every row also carries a NULL of a text column, beside the stored texts.
    const QJsonArray got = rows(u"SELECT l.U_Name, l.Content, u.U_Name AS absent FROM UseLog l LEFT JOIN Users u "
                                "ON 1 = 0 ORDER BY l.id"_s);
    ASSERT_EQ(got.size(), int(std::size(texts)));
    for (int i = 0; i < int(std::size(texts)); ++i) {
        const QJsonArray row = got[i].toArray();
        SCOPED_TRACE(texts[i].toStdString());
        EXPECT_EQ(row[0].toString(), texts[i]);
        ASSERT_TRUE(row[1].isString());
        EXPECT_EQ(row[1].toString(), texts[i]);
        EXPECT_TRUE(row[2].isNull());
    }
}

TEST_F(SqlTextCells, moneyIntegersDateTimesAndBytesKeepTheirValues)
{
    const std::pair<const char *, QString> money[] = {
        {"0", u"0"_s}, {"-1234.5678", u"-1234.5678"_s}, {"0.0001", u"0.0001"_s}, {"98765432.1", u"98765432.1"_s}};
    for (const auto &[stored, shown] : money) {
        execDirect(u"UPDATE Sys_Setup SET jfje = "_s + QString::fromLatin1(stored));
        EXPECT_EQ(onlyCell(u"SELECT jfje FROM Sys_Setup"_s).toString(), shown) << stored;
    }
    for (const qint64 n : {qint64(-2147483648), qint64(0), qint64(2147483647)}) {
        execDirect(u"UPDATE Sys_Setup SET Tm_lx = "_s + QString::number(n));
        EXPECT_EQ(onlyCell(u"SELECT Tm_lx FROM Sys_Setup"_s).toInteger(), n);
    }
    execDirect(u"INSERT INTO UseLog (Date_Time, U_Name, Content) VALUES ('2026-02-28 23:59:59', 'a', 'b')"_s);
    EXPECT_EQ(onlyCell(u"SELECT Date_Time FROM UseLog"_s).toString(), u"2026-02-28 23:59:59"_s);

    QByteArray bytes;
    for (int b = 0; b < 256; ++b) {
        bytes.append(char(b));
    }
    execDirect(u"DELETE FROM Company"_s);
    execDirect(u"INSERT INTO Company (C_Name, C_Image) VALUES ('c', ?)"_s, {bytes});
    EXPECT_EQ(QByteArray::fromBase64(onlyCell(u"SELECT C_Image FROM Company"_s).toString().toLatin1()), bytes);
}

// A column of an expression whose first values are whole numbers keeps the fractions further down
// (SQLite types such a column by its first value; a sum that starts at 0 was rounded: -2.5 gave -3).
TEST_F(SqlTextCells, anExpressionColumnKeepsItsFractionsAfterWholeFirstValues)
{
    const QJsonArray got =
        rows(u"SELECT n, n * 2 AS twice FROM (SELECT 0 AS n, 1 AS k UNION ALL SELECT 3, 2 "
             "UNION ALL SELECT -2.5, 3 UNION ALL SELECT NULL, 4 UNION ALL SELECT 7, 5) t ORDER BY k"_s);
    ASSERT_EQ(got.size(), 5);
    const double expected[] = {0, 3, -2.5, 0, 7};
    for (int i = 0; i < 5; ++i) {
        const QJsonArray row = got[i].toArray();
        if (i == 3) {
            EXPECT_TRUE(row[0].isNull());
            continue;
        }
        EXPECT_DOUBLE_EQ(row[0].toVariant().toDouble(), expected[i]) << i;
        EXPECT_DOUBLE_EQ(row[1].toVariant().toDouble(), expected[i] * 2) << i;
    }
}

// SQLite keeps a storage class per value, not per column: a column of texts may hold a number or
// bytes, and each comes back as the text or the bytes it is.
TEST_F(SqlTextCells, aTextColumnKeepsTheNumbersAndBytesAmongItsTexts)
{
    if (postgres()) {
        GTEST_SKIP() << "a PostgreSQL column has one type";
    }
    const QJsonArray got =
        rows(u"SELECT v FROM (SELECT 1 AS k, 'a' AS v UNION ALL SELECT 2, 25 UNION ALL "
             "SELECT 3, 2.5 UNION ALL SELECT 4, X'E4B8ADE69687' UNION ALL SELECT 5, NULL) ORDER BY k"_s);
    const QJsonValue expected[] = {u"a"_s, u"25"_s, u"2.5"_s, u"中文"_s, QJsonValue::Null};
    ASSERT_EQ(got.size(), int(std::size(expected)));
    for (int i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].toArray().at(0), expected[i]) << i;
    }
}

// A ";" ends the query only where the database would end it: not inside a literal, a quoted name or
// a comment, and blanks and comments may follow it.
TEST_F(SqlTextCells, aClosingSemicolonEndsTheQueryWhereverItStands)
{
    std::vector<std::pair<QString, QString>> cases = {
        {u"SELECT 'x' AS a;"_s, u"x"_s},
        {u"SELECT 'x' AS a ; -- done"_s, u"x"_s},
        {u"SELECT 'x' AS a; /* done */ \n"_s, u"x"_s},
        {u"SELECT 'x' AS a -- ;"_s, u"x"_s},
        {u"SELECT ';' AS a"_s, u";"_s},
        {u"SELECT '; --' AS a"_s, u"; --"_s},
        {u"SELECT 'it''s;' AS a;"_s, u"it's;"_s},
        {u"SELECT 'x' AS \"a;\""_s, u"x"_s},
    };
    if (postgres()) {
        cases.insert(cases.end(), {
                                      {u"SELECT $$;$$ AS a"_s, u";"_s},
                                      {u"SELECT $t$ ; -- $t$ AS a;"_s, u" ; -- "_s},
                                      {u"SELECT E'\\'; --' AS a"_s, u"'; --"_s},
                                      {u"SELECT 'x' AS a /* /* ; */ ; */"_s, u"x"_s},
                                  });
    }
    for (const auto &[sql, value] : cases) {
        EXPECT_EQ(onlyCell(sql).toString(), value) << sql.toStdString();
    }
}

// Text that tries to close the query's parentheses and add options of its own is refused whole.
TEST_F(SqlTextCells, theTextCannotReachPastItsOwnStatement)
{
    const QString file = u"/tmp/wx-sql-text-escape-%1"_s.arg(QCoreApplication::applicationPid());
    QFile::remove(file);
    const QString refused[] = {
        u"SELECT 1 AS a) TO STDOUT WITH (FORMAT csv) --"_s,
        u"SELECT 1 AS a\n) TO '%1' --"_s.arg(file),
        u"SELECT 1 AS a) TO PROGRAM 'touch %1' --"_s.arg(file),
        u"SELECT 1 AS a /* ) TO '%1' */"_s.arg(file) + u"\n) TO '"_s + file + u"' --"_s,
    };
    for (const QString &sql : refused) {
        const Reply r = query(sql);
        ASSERT_EQ(r.status, 200) << sql.toStdString();
        EXPECT_EQ(r.code(), 1) << sql.toStdString();
    }
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(onlyCell(u"SELECT 'still served' AS a"_s).toString(), u"still served"_s);
}

// The fields' types follow the recorded columns after a migration has changed them.
TEST_F(SqlTextCells, aMigrationRetypesTheFieldsOfLaterQueries)
{
    const auto typeOf = [this] {
        const Reply r = query(u"SELECT Tm_lx FROM Sys_Setup"_s);
        EXPECT_EQ(r.code(), 0) << r.text(0).toStdString();
        return r.result().at(1).toObject().value(u"fields"_s).toArray().at(0).toObject().value(u"type"_s).toString();
    };
    EXPECT_EQ(typeOf(), u"integer"_s);
    EXPECT_EQ(typeOf(), u"integer"_s);
    execDirect(u"UPDATE wx_columns SET column_type = 'money' WHERE table_name = 'sys_setup' AND column_name = "
               "'tm_lx'"_s);
    execDirect(u"INSERT INTO wx_schema_version (version, description, applied_at) SELECT max(version) + 1, 'test', "
               "'2026-01-01 00:00:00' FROM wx_schema_version"_s);
    EXPECT_EQ(typeOf(), u"currency"_s);
}

} // namespace
