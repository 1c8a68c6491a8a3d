// Cash and bank entries, transfers, expenses and other income through the server: each moves its
// account, stores the balance after it in dqje, and a refused one changes nothing.
#include "bill_packets.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString bank = u"银行"_s;

QJsonObject onePacket(const QList<std::pair<QString, QString>> &fields, const QJsonArray &row)
{
    QJsonArray defs;
    for (const auto &[name, type] : fields) {
        defs.append(QJsonObject{{u"name"_s, name}, {u"type"_s, type}, {u"size"_s, 100}});
    }
    return {{u"fields"_s, defs}, {u"rows"_s, QJsonArray{row}}};
}

class MoneyRows : public PostingFixture
{
protected:
    void SetUp() override
    {
        PostingFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        execDirect(u"INSERT INTO Settlement (Settlement, S_Money, dqje, jhqk, xsqk) VALUES (?, 1000, 1000, 0, 0)"_s,
                   {bank});
        execDirect(u"INSERT INTO Fy_Sr (mc, zt, bz) VALUES ('房租', '费用', ''), ('废品', '收入', '')"_s);
    }
    Reply entry(const QString &account, const QString &amount, const QString &id = {},
                const QString &operatorName = u"admin"_s)
    {
        const auto s = u"string"_s;
        return call(u"Update_Money_XjYh"_s, {u"demo"_s, u""_s,
                                             onePacket({{u"mc"_s, s},
                                                        {u"je"_s, u"currency"_s},
                                                        {u"rq"_s, s},
                                                        {u"Personnel_Name"_s, s},
                                                        {u"bz"_s, s},
                                                        {u"U_Name"_s, s},
                                                        {u"sm"_s, s},
                                                        {u"t_id"_s, s},
                                                        {u"Chain_name"_s, s},
                                                        {u"t_je"_s, u"currency"_s}},
                                                       {account, amount, u"2026-12-15"_s, u"陈刚"_s, u""_s,
                                                        operatorName, account + u"入款"_s, id, u""_s, u"0"_s})});
    }
    Reply transfer(const QString &from, const QString &to, const QString &out, const QString &in)
    {
        const auto s = u"string"_s;
        return call(u"Update_Money_XjYh_zz"_s, {u"demo"_s, u""_s,
                                                onePacket({{u"mc_c"_s, s},
                                                           {u"mc_r"_s, s},
                                                           {u"je_c"_s, u"currency"_s},
                                                           {u"je_r"_s, u"currency"_s},
                                                           {u"rq"_s, s},
                                                           {u"Personnel_Name"_s, s},
                                                           {u"bz"_s, s},
                                                           {u"U_Name"_s, s},
                                                           {u"sm"_s, s},
                                                           {u"t_id"_s, s},
                                                           {u"Chain_name"_s, s}},
                                                          {from, to, out, in, u"2026-12-15"_s, u"陈刚"_s, u""_s,
                                                           u"admin"_s, u""_s, u""_s, u""_s})});
    }
    Reply expense(int kind, const QString &category, const QString &account, const QString &amount, int add = 0)
    {
        const auto s = u"string"_s;
        const auto i = u"integer"_s;
        return call(u"Update_Money_FyZc"_s, {u"demo"_s, u""_s,
                                             onePacket({{u"add"_s, i},
                                                        {u"mc"_s, s},
                                                        {u"je"_s, u"currency"_s},
                                                        {u"rq"_s, s},
                                                        {u"Personnel_Name"_s, s},
                                                        {u"Settlement"_s, s},
                                                        {u"bz"_s, s},
                                                        {u"zt"_s, i},
                                                        {u"U_Name"_s, s},
                                                        {u"dqje"_s, u"currency"_s},
                                                        {u"Chain_name"_s, s},
                                                        {u"id"_s, i}},
                                                       {add, category, amount, u"2026-12-15"_s, u"陈刚"_s, account,
                                                        u""_s, kind, u"admin"_s, QJsonValue(), u""_s, 0})});
    }
    Currency balance(const QString &account)
    {
        return money(u"SELECT dqje FROM Settlement WHERE Settlement = ?"_s, {account});
    }
};

TEST_F(MoneyRows, everyRowMovesItsAccountAndKeepsTheBalanceAfterIt)
{
    struct Case
    {
        const char *what;
        std::function<Reply()> save;
        const char *cash, *bank;
    };
    const Case cases[] = {
        {"deposit 200 into cash", [&] { return entry(cash, u"200"_s); }, "200", "1000"},
        {"withdraw 50 from cash", [&] { return entry(cash, u"-50"_s); }, "150", "1000"},
        {"transfer 300 from the bank to cash", [&] { return transfer(bank, cash, u"-300"_s, u"300"_s); }, "450", "700"},
        {"expense 80 paid in cash", [&] { return expense(0, u"房租"_s, cash, u"80"_s); }, "370", "700"},
        {"income 25.5 into the bank", [&] { return expense(1, u"废品"_s, bank, u"25.5"_s); }, "370", "725.5"},
    };
    for (const Case &c : cases) {
        const Reply r = c.save();
        ASSERT_EQ(r.status, 200) << c.what << ": " << r.error().toStdString();
        EXPECT_EQ(r.code(), 0) << c.what << ": " << r.text(0).toStdString();
        EXPECT_EQ(balance(cash), *Currency::parse(QString::fromLatin1(c.cash))) << c.what;
        EXPECT_EQ(balance(bank), *Currency::parse(QString::fromLatin1(c.bank))) << c.what;
    }
    EXPECT_EQ(money(u"SELECT dqje FROM Xj_Yh_jl WHERE je = -50"_s), Currency::fromInteger(150));
    EXPECT_EQ(money(u"SELECT dqje FROM Xj_Yh_jl WHERE mc = ? AND je = -300"_s, {bank}), Currency::fromInteger(700));
    EXPECT_EQ(money(u"SELECT dqje FROM Fy_Sr_jl WHERE zt = 1"_s), *Currency::parse(u"725.5"));
    EXPECT_EQ(scalar(u"SELECT COUNT(DISTINCT T_ID) FROM Xj_Yh_jl WHERE T_ID LIKE 'ZZ%'"_s).toInt(), 1);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Xj_Yh_jl WHERE T_ID LIKE 'ZZ%'"_s).toInt(), 2);
    EXPECT_EQ(scalar(u"SELECT T_ID FROM Xj_Yh_jl WHERE je = 200"_s).toString(), u"CR202612150001"_s);
}

TEST_F(MoneyRows, refusedRowsChangeNothing)
{
    ASSERT_EQ(entry(cash, u"10"_s).code(), 0);
    const QString before = booksSnapshot() + scalar(u"SELECT COUNT(*) FROM Xj_Yh_jl"_s).toString() +
                           scalar(u"SELECT COUNT(*) FROM Fy_Sr_jl"_s).toString();
    struct Case
    {
        const char *what;
        std::function<Reply()> save;
        int httpStatus;
    };
    const Case cases[] = {
        {"an unknown account", [&] { return entry(u"保险柜"_s, u"10"_s); }, 200},
        {"a change of a stored entry", [&] { return entry(cash, u"10"_s, u"CR202612150001"_s); }, 200},
        {"another operator in the packet", [&] { return entry(cash, u"10"_s, {}, u"张三"_s); }, 200},
        {"a transfer within one account", [&] { return transfer(cash, cash, u"-5"_s, u"5"_s); }, 200},
        {"a transfer whose two amounts differ", [&] { return transfer(bank, cash, u"-5"_s, u"6"_s); }, 200},
        {"a negative transfer", [&] { return transfer(bank, cash, u"5"_s, u"-5"_s); }, 200},
        {"a target account cut to its first characters", [&] { return transfer(cash, u"银"_s, u"-5"_s, u"5"_s); }, 200},
        {"an account name longer than its column", [&] { return entry(QString(51, u'x'), u"10"_s); }, 400},
        {"an expense under an income category", [&] { return expense(0, u"废品"_s, cash, u"5"_s); }, 200},
        {"a change of an expense", [&] { return expense(0, u"房租"_s, cash, u"5"_s, 1); }, 200},
        {"an unknown kind", [&] { return expense(2, u"房租"_s, cash, u"5"_s); }, 400},
    };
    for (const Case &c : cases) {
        const Reply r = c.save();
        EXPECT_EQ(r.status, c.httpStatus) << c.what;
        if (r.status == 200) {
            EXPECT_NE(r.code(), 0) << c.what;
        }
    }
    EXPECT_EQ(booksSnapshot() + scalar(u"SELECT COUNT(*) FROM Xj_Yh_jl"_s).toString() +
                  scalar(u"SELECT COUNT(*) FROM Fy_Sr_jl"_s).toString(),
              before);
}

} // namespace
