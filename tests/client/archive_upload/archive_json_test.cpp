// The archive compares request bodies byte for byte, so the writer's escapes, member order and
// layouts are pinned here exactly.
#include "archive_upload/archive_json.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using archive_upload::JsonArray;
using archive_upload::JsonLayout;
using archive_upload::JsonObject;
using archive_upload::jsonString;
using archive_upload::writeJson;

TEST(ArchiveJson, stringsLeaveAsPlainAsciiWithTheArchivesEscapes)
{
    // Each row pairs a text with the exact bytes expected, quotes included. A null QString must
    // give an empty JSON string, not null. DEL (0x7f) is the one control character here that
    // leaves unescaped, and 𠀀 (U+20000) leaves as its two UTF-16 units, d840 and dc00, each with
    // its own escape.
    struct Case
    {
        const char *what;
        QString text;
        QByteArray json;
    } const cases[] = {
        {"plain", u"AB 12"_s, R"("AB 12")"},
        {"empty", QString(), R"("")"},
        {"short escapes", u"\b\t\n\f\r\"\\"_s, R"("\b\t\n\f\r\"\\")"},
        {"slash", u"2026/12/15"_s, R"("2026\/12\/15")"},
        {"other controls", QString(QChar(1)) + QChar(0x1f) + QChar(0), R"("\u0001\u001f\u0000")"},
        {"DEL stays", QString(QChar(0x7f)), "\"\x7f\""},
        {"lower-case hex of ideographs", u"赣A·粤"_s, R"("\u8d63A\u00b7\u7ca4")"},
        {"surrogate pair", u"𠀀x"_s, R"("\ud840\udc00x")"},
        {"latin-1 range", u"é"_s, R"("\u00e9")"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(jsonString(c.text), c.json) << c.what;
    }
}

TEST(ArchiveJson, membersLeaveInOrdinalOrderOfTheirNames)
{
    // Upper case sorts before lower case, and a prefix before its longer names.
    const JsonObject object{{u"b"_s, u"2"_s}, {u"a_b"_s, u"3"_s}, {u"Z"_s, u"1"_s}, {u"a"_s, u"4"_s}};
    // Z is 0x5A and a is 0x61, so Z leads; a locale-aware comparison would put it last and change
    // the body. The initializer is out of order on purpose, to show that the writer sorts.
    EXPECT_EQ(writeJson(object, JsonLayout::Compact), R"({"Z":"1","a":"4","a_b":"3","b":"2"})");
}

TEST(ArchiveJson, compactAndIndentedLayouts)
{
    // Holds an empty array as a member and an empty object as an array element, the two places
    // where an indenting writer might break the line.
    const JsonObject nested{{u"list"_s, JsonArray{JsonObject{{u"n"_s, u"1"_s}, {u"m"_s, u"x"_s}}, JsonObject{}}},
                            {u"empty"_s, JsonArray{}},
                            {u"info"_s, JsonObject{{u"k"_s, u"v"_s}}}};
    // Sorting applies at every level: the inner object is given as n, m and leaves as m, n.
    EXPECT_EQ(writeJson(nested, JsonLayout::Compact), R"({"empty":[],"info":{"k":"v"},"list":[{"m":"x","n":"1"},{}]})");
    // Two spaces for each level, one space after the colon, empty containers closed on the same
    // line, and no line break after the last brace.
    EXPECT_EQ(writeJson(nested, JsonLayout::Indented), "{\n"
                                                       "  \"empty\": [],\n"
                                                       "  \"info\": {\n"
                                                       "    \"k\": \"v\"\n"
                                                       "  },\n"
                                                       "  \"list\": [\n"
                                                       "    {\n"
                                                       "      \"m\": \"x\",\n"
                                                       "      \"n\": \"1\"\n"
                                                       "    },\n"
                                                       "    {}\n"
                                                       "  ]\n"
                                                       "}");
}
