// PostgreSQL's COPY text rows: fields split at tabs, "\N" alone a NULL, every escape of the format
// undone, wherever it falls in the row (the reader copies plain text eight bytes at a time).
#include "db/pg_copy_row.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

struct Escape
{
    QByteArray raw;
    QByteArray value;
};

TEST(PgCopyRow, escapesAndFieldEndsAreReadWhereverTheyFall)
{
    const Escape escapes[] = {
        {"\\t", "\t"},  {"\\n", "\n"},   {"\\r", "\r"},  {"\\\\", "\\"},   {"\\b", "\b"},
        {"\\f", "\f"},  {"\\v", "\v"},   {"\\x41", "A"}, {"\\x4", "\x04"}, {"\\xg", "xg"},
        {"\\101", "A"}, {"\\7", "\x07"}, {"\\N", "N"},   {"\\q", "q"},     {"\xe4\xb8\xad", "\xe4\xb8\xad"},
    };
    db::PgCopyRow row;
    for (const Escape &e : escapes) {
        for (int offset = 0; offset < 18; ++offset) {
            // Three fields: the escape inside plain text, a NULL, and the escape as a whole field.
            const QByteArray plain = QByteArray(offset, 'a') + e.raw + QByteArray(17 - offset, 'z');
            const QByteArray data = plain + "\t\\N\t" + e.raw + "\n";
            ASSERT_TRUE(row.parse(data, 3)) << data.toStdString();
            EXPECT_EQ(row.value(0), QByteArray(offset, 'a') + e.value + QByteArray(17 - offset, 'z'))
                << data.toStdString();
            EXPECT_TRUE(row.isNull(1));
            // "\N" as the whole field is NULL; as part of one it is the text N.
            EXPECT_EQ(row.isNull(2), e.raw == "\\N") << data.toStdString();
            if (e.raw != "\\N") {
                EXPECT_EQ(row.value(2), e.value) << data.toStdString();
            }
        }
    }
}

TEST(PgCopyRow, fieldCountsAndEmptyFields)
{
    db::PgCopyRow row;
    ASSERT_TRUE(row.parse("\t\t", 3));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(row.isNull(i));
        EXPECT_TRUE(row.value(i).isEmpty());
    }
    EXPECT_FALSE(row.parse("a\tb\n", 3));
    EXPECT_FALSE(row.parse("a\tb\tc\td", 3));
    // A tab inside a long plain run still ends its field.
    ASSERT_TRUE(row.parse("abcdefghijklmnop\tqrstuvwxyz0123456789", 2));
    EXPECT_EQ(row.value(0), "abcdefghijklmnop");
    EXPECT_EQ(row.value(1), "qrstuvwxyz0123456789");
}

} // namespace
