// The keyword and tail checks made on client SQL text before it reaches a database.
#include "db/sql_text_check.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(SqlTextCheck, findsTheFirstKeywordPastCommentsAndParentheses)
{
    struct Case
    {
        QString sql, keyword;
    };
    // Keywords come back in upper case whatever the case of the text, and text that ends before
    // any word, such as a comment left open, gives the empty string.
    const Case cases[] = {
        {u"select 1"_s, u"SELECT"_s},
        {u"  -- note\n /* block */ (SELECT 1)"_s, u"SELECT"_s},
        {u"with x as (select 1) select * from x"_s, u"WITH"_s},
        {u"/* unterminated"_s, u""_s},
        {u"   "_s, u""_s},
        {u"Delete from t"_s, u"DELETE"_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(db::firstKeyword(c.sql), c.keyword) << c.sql.toStdString();
    }
}

TEST(SqlTextCheck, acceptsOneTrailingSemicolonAndCommentsOnly)
{
    // An empty tail passes, as does one semicolon with blanks or a comment around it, but a second
    // semicolon fails even with no statement after it.
    EXPECT_TRUE(db::onlyBlanksAndComments(u""_s));
    EXPECT_TRUE(db::onlyBlanksAndComments(u" ; -- done"_s));
    EXPECT_FALSE(db::onlyBlanksAndComments(u"; delete from t"_s));
    EXPECT_FALSE(db::onlyBlanksAndComments(u";;"_s));
}

TEST(SqlTextCheck, refusesWrongKindsAndRoleChangingFunctions)
{
    // An empty result means the text is accepted.
    EXPECT_TRUE(db::queryRefusal(u"SELECT 1"_s).isEmpty());
    EXPECT_FALSE(db::queryRefusal(u"UPDATE t SET a = 1"_s).isEmpty());
    EXPECT_TRUE(db::commandRefusal(u"insert into t values (1)"_s).isEmpty());
    EXPECT_FALSE(db::commandRefusal(u"CREATE TABLE t (a int)"_s).isEmpty());
    // The function is found whatever its case and behind a schema prefix, while a column merely
    // named config passes. query_to_xml executes the SQL in its string argument.
    EXPECT_FALSE(db::pgFunctionRefusal(u"select PG_CATALOG.Set_Config('role', 'x', true)"_s).isEmpty());
    EXPECT_FALSE(db::pgFunctionRefusal(u"select query_to_xml('select 1', true, true, '')"_s).isEmpty());
    EXPECT_TRUE(db::pgFunctionRefusal(u"select config from t"_s).isEmpty());
}
