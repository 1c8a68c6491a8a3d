/*
 * Checks the table of pinyin initials and the two functions that turn Chinese text into them. The
 * table is one long string with three characters per code point from 0x4E00 on, padded with
 * spaces, and the first of the three is the main initial. The functions pass on characters the
 * table does not cover.
 */
#include "PYIndexUnit.h"
#include "PYIndexUnit_table.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(PinyinTable, holdsTheTellingEntriesAndOnlyInitials)
{
    const struct
    {
        char16_t code;
        const char *entry;
    } rows[] = {
        {0x4E00, "y  "}, {0x4E01, "dz "}, {0x4E07, "wm "}, {0x4E2D, "z  "}, {0x884C, "xh "},
        {0x8F66, "cj "}, {0x91CD, "zc "}, {0x957F, "cz "}, {0x9FA5, "y  "},
    };
    for (const auto &r : rows) {
        // For 0x4E01 the offset is 1 * 3, so its entry is characters 3 to 5, "dz ". Entries have
        // no terminator between them, hence the explicit length below.
        const char *entry = PYIndexUnit::table::initials + (r.code - 0x4E00) * 3;
        EXPECT_EQ(std::string(entry, 3), r.entry) << std::hex << int(r.code);
    }
    const char *table = PYIndexUnit::table::initials;
    // 0x4E00 to 0x9FA5 are 20902 code points, times 3 is 62706. Stopping on a wrong length keeps
    // the loop below from reading past the string.
    ASSERT_EQ(std::strlen(table), 62706u);
    for (int k = 0; k < PYIndexUnit::table::entryCount; ++k) {
        const char *e = table + 3 * k;
        ASSERT_TRUE(e[0] >= 'a' && e[0] <= 'z') << "entry " << k << " has no initial";
        for (int i = 0; i < 3; ++i) {
            // No pinyin syllable begins with i, u or v.
            ASSERT_TRUE(std::strchr("iuv", e[i]) == nullptr) << "entry " << k;
            ASSERT_FALSE(i > 0 && e[i - 1] == ' ' && e[i] != ' ') << "entry " << k << " has a gap";
        }
    }
}

TEST(GetStrPYIndex, writesOneCharacterPerCharacter)
{
    const struct
    {
        QString name, code;
    } cases[] = {
        {u"汽车配件"_s, u"qcpj"_s},
        {u"重型车"_s, u"zxc"_s},
        {u"ABC-汽车 2号"_s, u"ABC-qc 2h"_s},
        {u"（机油）"_s, u"（jy）"_s}, // full-width signs pass through
        {u"长城"_s, u"cc"_s},
        {u"€ ä Ж"_s, u"€ ä Ж"_s},
        {u"车𠀀"_s, u"c𠀀"_s}, // outside the Basic Multilingual Plane: both units pass through
        {QString(), QString()},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(PYIndexUnit::GetStrPYIndex(c.name), c.code) << c.name.toStdString();
    }
}

TEST(GetPYIndex, givesTheMainOrAllInitialsOfTheFirstCharacter)
{
    EXPECT_EQ(PYIndexUnit::GetPYIndex(u"重"_s, false), u"zc"_s);
    // With true only the main initial is given; with false, as above, all of them without the
    // padding.
    EXPECT_EQ(PYIndexUnit::GetPYIndex(u"重型"_s, true), u"z"_s);
    EXPECT_EQ(PYIndexUnit::GetPYIndex(u"一"_s, false), u"y"_s);
    // If the first character is not in the table, the whole text comes back unchanged, not just
    // that character.
    EXPECT_EQ(PYIndexUnit::GetPYIndex(u"（重"_s, true), u"（重"_s);
    EXPECT_EQ(PYIndexUnit::GetPYIndex(u"A重"_s, false), u"A重"_s);
    EXPECT_EQ(PYIndexUnit::GetPYIndex(QString(), true), QString());
}
