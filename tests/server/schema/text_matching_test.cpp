// Names and codes compare as the screens expect on both backends: Latin letters without regard
// to case through = and LIKE (in keys and joins too), Chinese text exactly, and a value longer
// than its column is refused instead of being cut.
#include "account_set_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace schema_test {
namespace {

class TextMatchingTest : public AccountSetTest
{
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        createAccountSet();
        const QString rows[] = {
            u"INSERT INTO PartBasic (P_ID, P_Name, P_Tm) VALUES ('AbC-01', 'Brake Pad 刹车片', '69XY001')"_s,
            u"INSERT INTO CustomerBasic (C_ID, C_Name) VALUES ('K01', '李四汽修')"_s,
            u"INSERT INTO C_CarBasic (C_CarNO, C_ID) VALUES ('京A12345', 'K01')"_s,
            u"INSERT INTO Stock (P_ID, W_Name, Part_SL) VALUES ('abc-01', '总仓库', 3)"_s,
        };
        for (const QString &row : rows) {
            ASSERT_TRUE(execute(row)) << row.toStdString();
        }
    }
};

TEST_F(TextMatchingTest, LatinIgnoresCaseAndChineseMatchesExactly)
{
    struct Case
    {
        const char *where;
        int expected;
    };
    const Case parts[] = {
        {"P_ID = 'abc-01'", 1},        {"p_id = 'ABC-01'", 1},          {"P_Tm = '69xy001'", 1},
        {"P_Name LIKE '%brake%'", 1},  {"P_Name LIKE 'BRAKE PAD%'", 1}, {"P_Name LIKE '%刹车片'", 1},
        {"P_Name LIKE '%刹车盘%'", 0}, {"P_Name = 'brake pad'", 0},
    };
    for (const Case &c : parts) {
        EXPECT_EQ(scalar(u"SELECT count(*) FROM PartBasic WHERE "_s + QString::fromUtf8(c.where)).toInt(), c.expected)
            << c.where;
    }
    const std::pair<QString, int> customers[] = {
        {u"C_Name = '李四汽修'"_s, 1},
        {u"C_Name = '李四'"_s, 0},
        {u"C_Name LIKE '李四%'"_s, 1},
        {u"c_id = 'k01'"_s, 1},
    };
    for (const auto &[where, expected] : customers) {
        EXPECT_EQ(scalar(u"SELECT count(*) FROM CustomerBasic WHERE "_s + where).toInt(), expected)
            << where.toStdString();
    }
    const std::pair<QString, int> plates[] = {
        {u"C_CarNO = '京a12345'"_s, 1},
        {u"C_CarNO LIKE '%a123%'"_s, 1},
        {u"C_CarNO = '沪A12345'"_s, 0},
    };
    for (const auto &[where, expected] : plates) {
        EXPECT_EQ(scalar(u"SELECT count(*) FROM C_CarBasic WHERE "_s + where).toInt(), expected) << where.toStdString();
    }
}

TEST_F(TextMatchingTest, JoinsMatchCodesWhateverTheirCase)
{
    EXPECT_EQ(scalar(u"SELECT count(*) FROM Stock s JOIN PartBasic p ON s.P_ID = p.P_ID"_s).toInt(), 1);
    EXPECT_EQ(scalar(u"SELECT count(*) FROM C_CarBasic v JOIN CustomerBasic c ON v.c_id = c.C_ID"_s).toInt(), 1);
}

TEST_F(TextMatchingTest, KeysAreUniqueWithoutRegardToCase)
{
    EXPECT_FALSE(execute(u"INSERT INTO PartBasic (P_ID, P_Name) VALUES ('ABC-01', 'other')"_s));
    EXPECT_FALSE(execute(u"INSERT INTO Stock (P_ID, W_Name) VALUES ('ABC-01', '总仓库')"_s));
    EXPECT_FALSE(execute(u"INSERT INTO WareBasic (W_Name) VALUES ('总仓库')"_s));
    EXPECT_EQ(scalar(u"SELECT count(*) FROM PartBasic"_s).toInt(), 1);
}

// Both backends order text by its code points, ASCII letters without regard to case, and fold the
// case of ASCII letters only. PostgreSQL gets both from byte compares and byte-wise case (locale
// "C") rather than from the locale library.
TEST_F(TextMatchingTest, TextSortsByCodePointsWithoutRegardToAsciiCase)
{
    const QString names[] = {u"李四"_s, u"b"_s, u"刹车片"_s, u"A"_s, u"é"_s, u"Zeta"_s};
    for (int i = 0; i < int(std::size(names)); ++i) {
        ASSERT_TRUE(execute(u"INSERT INTO CustomerBasic (C_ID, C_Name) VALUES (?, ?)"_s, {u"S%1"_s.arg(i), names[i]}));
    }
    const QStringList sorted{u"A"_s, u"b"_s, u"Zeta"_s, u"é"_s, u"刹车片"_s, u"李四"_s};
    for (int i = 0; i < sorted.size(); ++i) {
        EXPECT_EQ(
            scalar(u"SELECT C_Name FROM CustomerBasic WHERE C_ID LIKE 'S%' ORDER BY C_Name LIMIT 1 OFFSET ?"_s, {i})
                .toString(),
            sorted[i])
            << i;
    }
    EXPECT_EQ(scalar(u"SELECT count(*) FROM CustomerBasic WHERE C_Name = 'é'"_s).toInt(), 1);
    EXPECT_EQ(scalar(u"SELECT count(*) FROM CustomerBasic WHERE C_Name = 'É'"_s).toInt(), 0);
    EXPECT_EQ(scalar(u"SELECT count(*) FROM CustomerBasic WHERE C_Name = 'zETA'"_s).toInt(), 1);
    if (target().backend == db::Backend::PostgreSQL) {
        EXPECT_EQ(scalar(u"SELECT datcollate || '/' || datctype FROM pg_database WHERE datname = current_database()"_s)
                      .toString(),
                  u"C/C"_s);
    }
}

TEST_F(TextMatchingTest, TooLongValuesAreRefusedNotCut)
{
    const QString code51 = QString(51, u'A');
    EXPECT_FALSE(execute(u"INSERT INTO PartBasic (P_ID) VALUES (?)"_s, {code51}));
    EXPECT_TRUE(execute(u"INSERT INTO PartBasic (P_ID) VALUES (?)"_s, {QString(50, u'A')}));
    // Widths count characters, not bytes: fifty Chinese characters fit a 50-character name.
    EXPECT_TRUE(execute(u"UPDATE PartBasic SET P_Unit = ? WHERE P_ID = ?"_s, {QString(50, u'件'), QString(50, u'A')}));
    EXPECT_FALSE(execute(u"UPDATE PartBasic SET P_Unit = ? WHERE P_ID = ?"_s, {QString(51, u'件'), QString(50, u'A')}));
    EXPECT_FALSE(execute(u"INSERT INTO Member (M_ID, Add_RQ) VALUES ('M1', '2026-01-01 10:00')"_s));
}

} // namespace
} // namespace schema_test
