// Member-type discount rates of part categories and service items through the server's endpoint.
#include "server_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Sends member discount rates to the server for part categories and for service items, and reads
// the resulting tables back with SQL. The setup logs in and adds service item X1, which the
// service case needs. The test runs one sequence for both methods, and its steps build on each
// other: the 0.8 saved early is what the later refusals must leave in place.
class MemberRates : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        // A skip in the base setup returns from that function alone, so this one has to stop as
        // well.
        if (IsSkipped()) {
            return;
        }
        logIn();
        execDirect(u"INSERT INTO RepairBasic (R_ID, R_Name) VALUES ('X1', '洗车')"_s);
    }

    // The values of a row are matched to these fields by position: type name, rate, code. The last
    // column's name varies because the two methods key their rows differently.
    static QJsonObject rates(const QString &keyColumn, const QJsonArray &rows)
    {
        const QJsonArray fields{QJsonObject{{u"name"_s, u"M_T_Name"_s}, {u"type"_s, u"string"_s}, {u"size"_s, 50}},
                                QJsonObject{{u"name"_s, u"Dzl"_s}, {u"type"_s, u"float"_s}},
                                QJsonObject{{u"name"_s, keyColumn}, {u"type"_s, u"string"_s}, {u"size"_s, 50}}};
        return QJsonObject{{u"fields"_s, fields}, {u"rows"_s, rows}};
    }
    // Built by append: a braced single array would be copied, not nested.
    static QJsonArray oneRow(const QString &type, double rate, const QString &code)
    {
        QJsonArray rows;
        rows.append(QJsonArray{type, rate, code});
        return rows;
    }
    // Packs row count and rate sum into one text: a single 0.8 gives "1:0.8", an empty table "0:".
    // Callers cut after two characters, so this works for counts below ten.
    QString stored(const QString &table)
    {
        return scalar(u"SELECT COUNT(*) || ':' || COALESCE(CAST(SUM(dzl) AS TEXT), '') FROM %1"_s.arg(table))
            .toString();
    }
};

TEST_F(MemberRates, ratesReplaceTheirTypeAndBadRatesChangeNothing)
{
    struct Case
    {
        const char *method;
        const char *key;
        QString code;
        QString table;
    };
    const Case cases[] = {{"Update_Pj_Hyzk", "P_ID", u"00000001"_s, u"Part_Class_Hyzk"_s},
                          {"Update_Items_Hyzk", "R_ID", u"X1"_s, u"Items_Hyzk"_s}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method);
        const QString method = QString::fromLatin1(c.method);
        const QString key = QString::fromLatin1(c.key);
        Reply r = call(method, {u"demo"_s, u""_s, rates(key, oneRow(u"普通会员"_s, 0.9, c.code))});
        ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
        // The same type and code again: had the row been added instead of replaced, the result
        // would be two rows adding up to 1.7.
        r = call(method, {u"demo"_s, u""_s, rates(key, oneRow(u"普通会员"_s, 0.8, c.code))});
        ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
        EXPECT_EQ(stored(c.table).left(2), u"1:"_s);
        EXPECT_DOUBLE_EQ(stored(c.table).mid(2).toDouble(), 0.8);
        // Both ends of the range: 0 is refused, while 1 in the good row is allowed and 1.01 is
        // just too much. A good row left behind would turn the sum from 0.8 into 1.
        for (const double bad : {0.0, -0.5, 1.01}) {
            // The good first row must not stay behind when the second is refused.
            r = call(method,
                     {u"demo"_s, u""_s,
                      rates(key, {QJsonArray{u"普通会员"_s, 1, c.code}, QJsonArray{u"普通会员"_s, bad, c.code}})});
            EXPECT_EQ(r.code(), 1) << bad;
            EXPECT_EQ(r.text(0), u"会员类型“普通会员”的折扣率必须大于0且不大于1"_s);
            EXPECT_DOUBLE_EQ(stored(c.table).mid(2).toDouble(), 0.8);
        }
        r = call(method, {u"demo"_s, u""_s, rates(key, oneRow(u"金卡"_s, 0.5, c.code))});
        EXPECT_EQ(r.text(0), u"会员类型不存在：金卡"_s);
        EXPECT_EQ(stored(c.table).left(2), u"1:"_s);
    }
}

} // namespace
