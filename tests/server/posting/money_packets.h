// The packets of the cash and bank entries, transfers, expenses and other income, for their tests
// and the end-to-end scenarios.
#pragma once

#include "bill_packets.h"

#include <functional>

// Packs cash and bank entries, transfers and expenses into wire packets, sends them, and reads
// back what they left in the database. Each sender builds one row whose values stand in the order
// of its field list and returns the Reply unchecked, so the test decides whether success or
// refusal was expected. balance() then reads the dqje of the account itself and chain() the dqje
// stored on its rows. SetUp has to run first, because it inserts the bank account and the
// categories the senders name.
inline const QString bank = u"银行"_s;

// A value belongs to its field by position alone, and nothing here compares the two lengths:
// whoever adds a field must add its value at the same place in the row.
inline QJsonObject onePacket(const QList<std::pair<QString, QString>> &fields, const QJsonArray &row)
{
    QJsonArray defs;
    for (const auto &[name, type] : fields) {
        defs.append(QJsonObject{{u"name"_s, name}, {u"type"_s, type}, {u"size"_s, 100}});
    }
    return {{u"fields"_s, defs}, {u"rows"_s, QJsonArray{row}}};
}

// A bank account of 1000 beside the cash, an expense and an income category, and the packets of
// the money methods.
class MoneyFixture : public PostingFixture
{
protected:
    void SetUp() override
    {
        PostingFixture::SetUp();
        // A skip in the base SetUp ends only that function, so without this check the inserts
        // below would still run for a skipped test.
        if (IsSkipped()) {
            return;
        }
        // The account opens at 1000 without a money row, so its first row stores 1000 plus its own
        // amount: a transfer of -300 out of it stores 700.
        execDirect(u"INSERT INTO Settlement (Settlement, S_Money, dqje, jhqk, xsqk) VALUES (?, 1000, 1000, 0, 0)"_s,
                   {bank});
        // zt gives the side of the category in words, 费用 for an expense and 收入 for income.
        // expense() must pass the kind that fits, 0 or 1, or the server refuses the row.
        execDirect(u"INSERT INTO Fy_Sr (mc, zt, bz) VALUES ('房租', '费用', ''), ('废品', '收入', '')"_s);
    }
    // The sign of amount is the direction: 200 is paid in, -50 taken out. An empty id books a new
    // entry, the T_ID of a stored one changes it, even to another account. operatorName has to be
    // the logged-in user, or the entry is refused.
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
    // out is sent negative and in as the same amount positive, e.g. -300 and 300; unequal amounts,
    // swapped signs or the same account twice are refused. With an id both legs of that transfer
    // are changed.
    Reply transfer(const QString &from, const QString &to, const QString &out, const QString &in,
                   const QString &id = {})
    {
        const auto s = u"string"_s;
        return call(u"Update_Money_XjYh_zz"_s,
                    {u"demo"_s, u""_s,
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
                               {from, to, out, in, u"2026-12-15"_s, u"陈刚"_s, u""_s, u"admin"_s, u""_s, id, u""_s})});
    }
    // amount is positive for both kinds, and kind decides the direction: 80 with kind 0 lowers the
    // account, 25.5 with kind 1 raises it. add 0 books a new row, add 1 changes the row named by
    // id.
    Reply expense(int kind, const QString &category, const QString &account, const QString &amount, int add = 0,
                  qint64 id = 0)
    {
        const auto s = u"string"_s;
        const auto i = u"integer"_s;
        // dqje goes out as null, so the balance a test later finds on the row cannot have come
        // from the packet.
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
                                                        u""_s, kind, u"admin"_s, QJsonValue(), u""_s, id})});
    }
    Currency balance(const QString &account)
    {
        return money(u"SELECT dqje FROM Settlement WHERE Settlement = ?"_s, {account});
    }
    // dqje of the account's money rows in their order, e.g. "200.00 150.00".
    QString chain(const QString &account)
    {
        QStringList balances;
        // The account's rows lie in four tables but share one order, Account_Seq. UNION ALL keeps
        // rows that happen to be equal, and the account is bound four times, once for each table;
        // Xj_Yh_jl names it in mc, the others in Settlement.
        const QString sql = u"SELECT dqje FROM (SELECT Account_Seq, dqje FROM Xj_Yh_jl WHERE mc = ? UNION ALL "
                            "SELECT Account_Seq, dqje FROM Fy_Sr_jl WHERE Settlement = ? UNION ALL "
                            "SELECT Account_Seq, dqje FROM PJ_CK WHERE Settlement = ? UNION ALL "
                            "SELECT Account_Seq, dqje FROM PJ_RK WHERE Settlement = ?) r ORDER BY Account_Seq"_s;
        for (const QVariant &v : column(sql, {account, account, account, account})) {
            // Two fixed decimals make the text comparable, 200 becoming "200.00". A value that
            // does not convert shows as a zero amount.
            balances << Currency::fromDouble(v.toDouble()).value_or(Currency()).toString(2);
        }
        return balances.join(u' ');
    }
    // The highest id is the row just booked only if nothing was added since. Without rows MAX is
    // NULL and the result 0.
    qint64 expenseId() { return scalar(u"SELECT MAX(id) FROM Fy_Sr_jl"_s).toLongLong(); }
};
