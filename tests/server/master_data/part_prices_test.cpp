// The batch price change and the part pictures through the server's endpoint: the rules in their
// order, the cost source, and that a refused run or picture leaves every part as it was.
#include "parts_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs batch price changes and part picture uploads against the server, then reads the tables back
// to see what changed. A price test turns its list of rules and part codes into one packet, sends
// it with run and compares the three parts' prices as one text. The picture tests work on the
// single part A1 and compare the stored bytes. Refusals by a business rule are expected as code 1,
// malformed price packets as HTTP status 400, and in both cases the stored data must stay the
// same.
struct PriceRule
{
    int target; // 1 计划进价1 … 7 零售价格, 8 最低售价, 9 会员售价
    int source; // the same numbering, 10 the average cost
    const char16_t *op;
    int value;
};

// Puts two lists into one table: rule rows leave P_ID null, and code rows leave the four rule
// columns null. Each row therefore needs five values in the order of the fields. Two rules and two
// codes make four rows; without rules the packet holds code rows alone.
QJsonObject runPacket(const QList<PriceRule> &rules, const QStringList &codes)
{
    const auto field = [](const QString &name, const QString &type, int size = 0) {
        QJsonObject f{{u"name"_s, name}, {u"type"_s, type}};
        // Integer columns are declared without a size entry.
        if (size > 0) {
            f.insert(u"size"_s, size);
        }
        return f;
    };
    const QJsonArray fields{field(u"Target"_s, u"integer"_s), field(u"Source"_s, u"integer"_s),
                            field(u"Op"_s, u"string"_s, 1), field(u"Value"_s, u"integer"_s),
                            field(u"P_ID"_s, u"string"_s, 50)};
    QJsonArray rows;
    for (const PriceRule &r : rules) {
        rows.append(QJsonArray{r.target, r.source, QString::fromUtf16(r.op), r.value, QJsonValue()});
    }
    for (const QString &code : codes) {
        rows.append(QJsonArray{QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), code});
    }
    return QJsonObject{{u"fields"_s, fields}, {u"rows"_s, rows}};
}

class BatchPrices : public PartsFixture
{
protected:
    void SetUp() override
    {
        PartsFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        // A1 has stock in two warehouses (average cost 11), A2 a stock row of quantity 0, A3 none.
        for (const auto &[code, retail] : {std::pair{u"A1"_s, 10.0}, {u"A2"_s, 20.0}, {u"A3"_s, 30.0}}) {
            // Member price 1 and purchase price 4 are the same for the three parts; the retail
            // price tells them apart.
            execDirect(u"INSERT INTO PartBasic (P_ID, P_Name, P_RetailPrice, P_Member_Price, P_PurchasePrice1) "
                       "VALUES (?, '件', ?, 1, 4)"_s,
                       {code, retail});
        }
        // The average is weighted by quantity: (1 * 8 + 3 * 12) / 4 = 11. A plain mean of the two
        // costs would give 10, so the expected results tell the two apart.
        execDirect(u"INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB) VALUES ('A1', '总仓库', 1, 8)"_s);
        execDirect(u"INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB) VALUES ('A1', '二仓库', 3, 12)"_s);
        // The cost of 50 on an empty stock row must not count: the tests expect an average cost of
        // 0 for A2.
        execDirect(u"INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB) VALUES ('A2', '总仓库', 0, 50)"_s);
    }

    Reply run(const QList<PriceRule> &rules, const QStringList &codes, const QString &clientId = defaultClient)
    {
        return call(u"Update_Pltj"_s, {u"demo"_s, u""_s, runPacket(rules, codes)}, clientId);
    }
    // "retail/member/purchase1" of a part.
    QString prices(const QString &code)
    {
        // The column name is put into the statement as text, since a bind can stand for a value
        // but not for a column. QString::number drops trailing zeros, so 10.0 reads as "10".
        const auto price = [&](const char16_t *column) {
            return QString::number(
                scalar(u"SELECT %1 FROM PartBasic WHERE P_ID = ?"_s.arg(QString::fromUtf16(column)), {code})
                    .toDouble());
        };
        return price(u"P_RetailPrice") + u'/' + price(u"P_Member_Price") + u'/' + price(u"P_PurchasePrice1");
    }
    QString allPrices() { return QStringList{prices(u"A1"_s), prices(u"A2"_s), prices(u"A3"_s)}.join(u' '); }

    // The prices as SetUp inserts them; a change there has to be repeated here.
    static inline const QString untouched = u"10/1/4 20/1/4 30/1/4"_s;
};

// The first and fourth cases list the member rule before the retail rule, yet expect the member
// price to follow the new retail price. In the fourth, retail becomes 4 * 50 % = 2 and member 2 +
// 1 = 3; run in list order, member would be 11 for A1. With "*" the value is a percentage, with
// "+" an amount.
TEST_F(BatchPrices, rulesRunInTheirOrderOnTheListedPartsOnly)
{
    struct Case
    {
        const char *what;
        QList<PriceRule> rules;
        QString after; // A1, A2 and A3; A3 is never listed
    };
    const Case cases[] = {
        {"retail raised by 10 %, then the member price from the new retail",
         {{9, 7, u"*", 100}, {7, 7, u"*", 110}},
         u"11/11/4 22/22/4 30/1/4"_s},
        {"a price from itself plus an amount", {{7, 7, u"+", 3}}, u"13/1/4 23/1/4 30/1/4"_s},
        {"an amount on a cost of 0", {{1, 10, u"+", 5}}, u"10/1/16 20/1/5 30/1/4"_s},
        {"the member price from a price a later rule changes",
         {{9, 7, u"+", 1}, {7, 1, u"*", 50}},
         u"2/3/4 2/3/4 30/1/4"_s},
        {"nothing to do", {}, untouched},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one database and successful runs change it, so each starts from the same
        // prices. The retail price comes from the digit in the code: A2 gives 10 * 2 = 20.
        execDirect(u"UPDATE PartBasic SET P_RetailPrice = 10 * CAST(SUBSTR(P_ID, 2) AS INTEGER), P_Member_Price = 1, "
                   "P_PurchasePrice1 = 4"_s);
        const Reply r = run(c.rules, {u"A1"_s, u"A2"_s});
        ASSERT_EQ(r.status, 200) << r.error().toStdString();
        EXPECT_EQ(r.code(), 0) << r.text(0).toStdString();
        EXPECT_EQ(allPrices(), c.after);
    }
}

// One failing part stops the whole run, and the message names just the failing ones. In the first
// case A1's average cost 11 less 5 leaves 6, which is valid, but A1 keeps its old retail price too
// because A2 and A3 end at -5.
TEST_F(BatchPrices, aRunThatLeavesAPriceAtOrBelowZeroChangesNothing)
{
    struct Case
    {
        const char *what;
        QList<PriceRule> rules;
        QString message;
    };
    const Case cases[] = {
        // A1 would reach 10 * 110 % = 11 and pass; A2 and A3 fall below 0 in the second rule.
        {"below 0", {{7, 7, u"*", 110}, {8, 10, u"-", 5}}, u"A2，A3"_s},
        // A2's stock row has quantity 0 and A3 has none, so their average cost is 0.
        {"exactly 0", {{1, 10, u"*", 100}}, u"A2，A3"_s},
        {"a price set to 0 by a percentage", {{9, 9, u"*", 0}}, u"A1，A2，A3"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Reply r = run(c.rules, {u"A1"_s, u"A2"_s, u"A3"_s});
        ASSERT_EQ(r.status, 200) << r.error().toStdString();
        EXPECT_EQ(r.code(), 1);
        EXPECT_EQ(r.text(0), u"调价后以下配件的价格小于或等于0，本次调价没有执行："_s + c.message);
        EXPECT_EQ(allPrices(), untouched);
    }
}

// A missing right is answered with code 1 and a message, a rule or code that breaks the packet's
// format with status 400. The final price check covers all of these calls together.
TEST_F(BatchPrices, theRightAndTheRulesAreChecked)
{
    const QString clerk = clerkWithout({5});
    const Reply refused = run({{7, 7, u"*", 110}}, {u"A1"_s}, clerk);
    EXPECT_EQ(refused.code(), 1);
    EXPECT_EQ(refused.text(0), u"您没有权限操作该功能！"_s);

    // A target of 10, a source of 11 and the operator "/" each fall just outside what a rule
    // accepts; the rest of each rule is valid.
    for (const PriceRule &bad : {PriceRule{10, 7, u"*", 100}, PriceRule{7, 11, u"*", 100}, PriceRule{7, 7, u"/", 2}}) {
        // Target and source as one number to identify the case: 10 and 7 give 1007.
        SCOPED_TRACE(bad.target * 100 + bad.source);
        EXPECT_EQ(run({bad}, {u"A1"_s}).status, 400);
    }
    EXPECT_EQ(run({{7, 7, u"*", 110}, {7, 1, u"+", 1}}, {u"A1"_s}).status, 400);   // two rules for one price
    EXPECT_EQ(run({{7, 7, u"*", 110}}, {u"A1"_s, QString(51, u'A')}).status, 400); // a code wider than its column
    EXPECT_EQ(allPrices(), untouched);
}

TEST_F(BatchPrices, manyPartsInOneRun)
{
    // More codes than one statement takes.
    QStringList codes{u"A1"_s};
    // These 1200 codes have no part behind them. The run must still succeed and raise A1 from 10
    // to 11, so unknown codes are passed over.
    for (int i = 0; i < 1200; ++i) {
        codes << u"Z%1"_s.arg(i);
    }
    const Reply r = run({{7, 7, u"+", 1}}, codes);
    ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
    EXPECT_EQ(allPrices(), u"11/1/4 20/1/4 30/1/4"_s);
}

class PartPictures : public PartsFixture
{
protected:
    void SetUp() override
    {
        PartsFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        execDirect(u"INSERT INTO PartBasic (P_ID, P_Name) VALUES ('A1', '件')"_s);
    }
    // JSON has no type for raw bytes, so they travel as base64 text under the key "bytes". Base64
    // is plain ASCII, which makes the Latin-1 conversion lossless.
    static QJsonObject bytes(const QByteArray &data)
    {
        return QJsonObject{{u"bytes"_s, QString::fromLatin1(data.toBase64())}};
    }
    Reply store(const QString &code, const QJsonValue &picture, const QString &clientId = defaultClient)
    {
        return call(u"Update_Image"_s, {u"demo"_s, u""_s, code, picture}, clientId);
    }
    QByteArray stored() { return scalar(u"SELECT p_image FROM Part_image WHERE p_id = 'A1'"_s).toByteArray(); }

    static inline const QByteArray jpeg =
        QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(64, 'j') + QByteArray("\xFF\xD9", 2);
    // Differs from jpeg in its fourth byte, its filling and its length, and has no closing bytes.
    // The tests expect it to be accepted all the same, and it makes a replaced picture
    // distinguishable from a kept one.
    static inline const QByteArray otherJpeg = QByteArray("\xFF\xD8\xFF\xDB", 4) + QByteArray(8, 'k');
};

TEST_F(PartPictures, aPictureIsStoredReplacedAndCleared)
{
    ASSERT_EQ(store(u"A1"_s, bytes(jpeg)).code(), 0);
    EXPECT_EQ(stored(), jpeg);
    // The blanks around the code must be ignored: the picture is read back under 'A1', and the
    // count of 1 shows that the old row was replaced.
    ASSERT_EQ(store(u" A1 "_s, bytes(otherJpeg)).code(), 0);
    EXPECT_EQ(stored(), otherJpeg);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Part_image"_s), 1);
    ASSERT_EQ(call(u"Clear_Image"_s, {u"demo"_s, u""_s, u"A1"_s}).code(), 0);
    // Clearing removes the row itself and does not leave an empty picture.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Part_image"_s), 0);
}

// A picture is stored first so that each refusal has something it could damage. The wrong format
// and the missing picture use a known part, and the unknown part comes with an acceptable picture,
// so each case has one reason to fail.
TEST_F(PartPictures, refusalsKeepTheStoredPicture)
{
    ASSERT_EQ(store(u"A1"_s, bytes(jpeg)).code(), 0);
    struct Case
    {
        const char *what;
        QString code;
        QJsonValue picture;
        QString message;
    };
    const Case cases[] = {
        {"a PNG", u"A1"_s, bytes(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(16, 'p')),
         u"商品图片必须为jpg格式。"_s},
        {"no bytes", u"A1"_s, QJsonValue(), u"商品图片必须为jpg格式。"_s},
        {"an unknown part", u"NOPE"_s, bytes(otherJpeg), u"配件“NOPE”不存在"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Reply r = store(c.code, c.picture);
        ASSERT_EQ(r.status, 200) << r.error().toStdString();
        EXPECT_EQ(r.code(), 1);
        EXPECT_EQ(r.text(0), c.message);
        EXPECT_EQ(stored(), jpeg);
    }
    // Shows that nothing was stored for the unknown part, which stored() cannot reveal because it
    // reads A1 alone.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Part_image"_s), 1);
}

TEST_F(PartPictures, whoMayStoreAndClear)
{
    // Adding a part stores its picture too; only who may change parts removes one.
    const QString adder = clerkWithout({3});
    EXPECT_EQ(store(u"A1"_s, bytes(jpeg), adder).code(), 0);
    const Reply clear = call(u"Clear_Image"_s, {u"demo"_s, u""_s, u"A1"_s}, adder);
    EXPECT_EQ(clear.code(), 1);
    EXPECT_EQ(clear.text(0), u"您没有权限操作该功能！"_s);
    EXPECT_EQ(stored(), jpeg);

    // This replaces the same clerk with a new set of rights. The other picture is sent so that a
    // wrongly accepted upload would show against the stored one.
    const QString neither = clerkWithout({2, 3});
    const Reply r = store(u"A1"_s, bytes(otherJpeg), neither);
    EXPECT_EQ(r.code(), 1);
    EXPECT_EQ(r.text(0), u"您没有权限操作该功能！"_s);
    EXPECT_EQ(stored(), jpeg);
}

} // namespace
