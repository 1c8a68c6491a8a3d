// SQL literals: quotes doubled, LIKE wildcards escaped, numbers without locale, input validated.
#include "sql_literal.h"

#include <gtest/gtest.h>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// Pins the exact text the SQL helpers build and the input they take as numbers. Strings and input
// run through tables in which a row holds one input and the result expected from each helper, so a
// new edge case is a new row. The checks are independent and share no state; a failed table check
// prints its input, which identifies the row.
TEST(SqlLiteral, quotedAndLikePatterns)
{
    struct Case
    {
        QString input;
        QString quoted;
        QString contains;
        QString startsWith;
    };
    // Quoting touches only the apostrophe, while the patterns also put a backslash before %, _ and
    // the backslash itself: 50% stays 50% when quoted but becomes 50\% inside a pattern, followed
    // by the pattern's own %.
    const Case cases[] = {
        {u"O'Brien"_s, u"'O''Brien'"_s, u"'%O''Brien%'"_s, u"'O''Brien%'"_s},
        {u""_s, u"''"_s, u"'%%'"_s, u"'%'"_s},
        {u"50%"_s, u"'50%'"_s, u"'%50\\%%'"_s, u"'50\\%%'"_s},
        {u"a_b"_s, u"'a_b'"_s, u"'%a\\_b%'"_s, u"'a\\_b%'"_s},
        {u"c:\\x"_s, u"'c:\\x'"_s, u"'%c:\\\\x%'"_s, u"'c:\\\\x%'"_s},
        {u"x' OR '1'='1"_s, u"'x'' OR ''1''=''1'"_s, u"'%x'' OR ''1''=''1%'"_s, u"'x'' OR ''1''=''1%'"_s},
        {u"刹车片"_s, u"'刹车片'"_s, u"'%刹车片%'"_s, u"'刹车片%'"_s},
        {u"''"_s, u"''''''"_s, u"'%''''%'"_s, u"'''''%'"_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(sql::quoted(c.input), c.quoted) << c.input.toStdString();
        EXPECT_EQ(sql::likeContains(c.input), c.contains) << c.input.toStdString();
        EXPECT_EQ(sql::likeStartsWith(c.input), c.startsWith) << c.input.toStdString();
    }
    // The backslashes in the patterns work as escapes only where the LIKE names the same
    // character, so this clause and the patterns must change together.
    EXPECT_STREQ(sql::likeEscape, " ESCAPE '\\'");
}

TEST(SqlLiteral, numbersAreLocaleFreeAndNeverInvalidSql)
{
    EXPECT_EQ(sql::number(qint64(-42)), u"-42"_s);
    EXPECT_EQ(sql::number(std::numeric_limits<qint64>::min()), u"-9223372036854775808"_s);
    EXPECT_EQ(sql::number(0.1), u"0.1"_s);
    EXPECT_EQ(sql::number(1234567.5), u"1234567.5"_s);
    EXPECT_EQ(sql::number(1e20), u"1e+20"_s);
    // NaN has no numeric literal in SQL, so it is written as NULL.
    EXPECT_EQ(sql::number(std::numeric_limits<double>::quiet_NaN()), u"NULL"_s);
    EXPECT_EQ(sql::number(*Currency::parse(u"-3.0700")), u"-3.07"_s);
}

TEST(SqlLiteral, inputIsANumberOnlyWhenAllOfItIsOne)
{
    struct Case
    {
        QString input;
        std::optional<qint64> integer;
        std::optional<double> number;
    };
    // Integer overflow does not make input invalid as a number: 9223372036854775808 is one above
    // the qint64 maximum, so only the double is set. 9223372036854775807 rounds to that same
    // double.
    const Case cases[] = {
        {u"12"_s, 12, 12.0},
        {u" -7 "_s, -7, -7.0},
        {u"+3"_s, 3, 3.0},
        {u"1.5"_s, std::nullopt, 1.5},
        {u".5"_s, std::nullopt, 0.5},
        {u"1e3"_s, std::nullopt, 1000.0},
        {u"9223372036854775807"_s, std::numeric_limits<qint64>::max(), 9223372036854775807.0},
        {u"9223372036854775808"_s, std::nullopt, 9223372036854775808.0},
        {u"-9223372036854775808"_s, std::numeric_limits<qint64>::min(), -9223372036854775808.0},
        {u""_s, std::nullopt, std::nullopt},
        {u"1;DROP TABLE x"_s, std::nullopt, std::nullopt},
        {u"1 OR 1=1"_s, std::nullopt, std::nullopt},
        {u"0x10"_s, std::nullopt, std::nullopt},
        {u"inf"_s, std::nullopt, std::nullopt},
        {u"nan"_s, std::nullopt, std::nullopt},
        {u"1e999"_s, std::nullopt, std::nullopt},
        {u"1,5"_s, std::nullopt, std::nullopt},
        {u"１２"_s, std::nullopt, std::nullopt}, // full-width digits
    };
    for (const Case &c : cases) {
        EXPECT_EQ(sql::integerFromInput(c.input), c.integer) << c.input.toStdString();
        EXPECT_EQ(sql::numberFromInput(c.input), c.number) << c.input.toStdString();
    }
}

} // namespace
