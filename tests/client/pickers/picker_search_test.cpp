// The search box's condition runs unchanged on both backends and keeps quotes and wildcards as text.
#include "pickers_fixture.h"

#include <gtest/gtest.h>
#include <pickers/picker_search.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST_F(PickersTest, searchMatchesAnyColumnAndTakesTypedTextLiterally)
{
    const struct
    {
        QString text;
        QString codes;
    } cases[] = {
        {u"O'Brien"_s, u"O'Brien|W1"_s},  // either column, quote kept
        {u"50%"_s, u"W1"_s},              // % is a character, not a wildcard
        {u"  east "_s, u"W3 east"_s},     // surrounding blanks ignored
        {u""_s, u"O'Brien|W1|W3 east"_s}, // blank matches everything
        {u"x' OR '1'='1"_s, u""_s},       // no way out of the literal
    };
    for (const auto &c : cases) {
        const QString sql = u"SELECT Content FROM (SELECT 'O''Brien 50%' AS U_Name, 'W1' AS Content UNION ALL "
                            "SELECT 'W2', 'O''Brien' UNION ALL SELECT '50 crates', 'W3 east') rows WHERE 1 = 1"_s +
                            pickers::anyColumnContains({u"U_Name"_s, u"Content"_s}, c.text) + u" ORDER BY Content"_s;
        EXPECT_EQ(column(sql), c.codes) << c.text.toStdString();
    }
}

} // namespace
