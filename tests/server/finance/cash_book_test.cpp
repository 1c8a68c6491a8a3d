// The cash and bank window's SQL text through GetSearchData, over the fixture's bills: the
// balance before the period, the period's movements and the balance after it per account, the
// closing equal to the account's balance, and the movement list with its opening rows.
#include "finance/cash_book.h"
#include "finance_days_fixture.h"

using namespace Qt::Literals::StringLiterals;
using namespace finance_days;

namespace {

class CashBook : public FinanceDays
{
protected:
    QJsonObject searched(const QString &sql)
    {
        const Reply r = call(u"GetSearchData"_s, {u"demo"_s, u""_s, sql, QJsonValue()});
        EXPECT_EQ(r.status, 200) << r.error().toStdString();
        EXPECT_EQ(r.code(), 0) << r.text(0).toStdString();
        return r.result().at(1).toObject();
    }
    // Each row's cells by lower-case field name.
    QList<QMap<QString, QJsonValue>> rows(const QString &sql) { return rowsOf(searched(sql)); }
    // The movement list as the window shows it, its running balances carried.
    QList<QMap<QString, QJsonValue>> movements(const finance::CashBookFilter &filter)
    {
        return rowsOf(changedPacket(searched(finance::cashMovementsSql(filter)), finance::carryRunningBalances));
    }
    static QList<QMap<QString, QJsonValue>> rowsOf(const QJsonObject &packet)
    {
        QStringList names;
        for (const QJsonValue &f : packet.value(u"fields"_s).toArray()) {
            names << f.toObject().value(u"name"_s).toString().toLower();
        }
        QList<QMap<QString, QJsonValue>> out;
        for (const QJsonValue &v : packet.value(u"rows"_s).toArray()) {
            QMap<QString, QJsonValue> row;
            for (int i = 0; i < names.size(); ++i) {
                row[names[i]] = v.toArray().at(i);
            }
            out << row;
        }
        return out;
    }
    static double amount(const QJsonValue &v) { return v.isString() ? v.toString().toDouble() : v.toDouble(); }
};

// Cash starts at 0 and bank at 1000; the November receipt paid 90 in cash.
constexpr double cashBefore = -90;
constexpr double cashPeriod =
    30 - 12 * 0.9 + 6 + 100 + 200 - 80; // sale, refund, supplier refund, member, deposit, rent
constexpr double bankBefore = 1000;
constexpr double bankPeriod = 20 + 25.5; // the sale paid into the bank, other income

TEST_F(CashBook, theSummaryShowsTheBalanceBeforeTheMovementsAndAfterThePeriod)
{
    execDirect(u"INSERT INTO Settlement (Settlement, S_Money, dqje, jhqk, xsqk) VALUES ('保险柜', 50, 50, 0, 0)"_s);
    struct Case
    {
        const char *what;
        finance::CashBookFilter filter;
        QMap<QString, std::array<double, 3>> want; // before, movements, after
    };
    const Case cases[] = {
        {"December's fortnight",
         {QDate(2026, 12, 14), QDate(2026, 12, 15), {}},
         {{cash, {cashBefore, cashPeriod, cashBefore + cashPeriod}},
          {bank, {bankBefore, bankPeriod, bankBefore + bankPeriod}},
          {u"保险柜"_s, {50, 0, 50}}}},
        {"November only", {QDate(2026, 11, 1), QDate(2026, 11, 30), cash}, {{cash, {0, cashBefore, cashBefore}}}},
        {"one account, from the first day",
         {QDate(2026, 11, 1), QDate(2026, 12, 15), bank},
         {{bank, {bankBefore, bankPeriod, bankBefore + bankPeriod}}}},
    };
    for (const Case &c : cases) {
        QMap<QString, std::array<double, 3>> got;
        for (const auto &row : rows(finance::cashSummarySql(c.filter))) {
            got[row.value(u"settlement"_s).toString()] = {amount(row.value(u"qcje"_s)), amount(row.value(u"je"_s)),
                                                          amount(row.value(u"qmje"_s))};
        }
        ASSERT_EQ(got.keys(), c.want.keys()) << c.what;
        for (auto it = c.want.begin(); it != c.want.end(); ++it) {
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(got.value(it.key())[i], it.value()[i], 0.00005) << c.what << " " << it.key().toStdString();
            }
        }
    }
    // Up to the last day, each account closes at its current balance.
    for (const auto &row : rows(finance::cashSummarySql({QDate(2026, 12, 1), QDate(2026, 12, 15), {}}))) {
        const QString account = row.value(u"settlement"_s).toString();
        EXPECT_NEAR(amount(row.value(u"qmje"_s)), balance(account).toDouble(), 0.00005) << account.toStdString();
    }
}

TEST_F(CashBook, theMovementsBeginWithTheOpeningRowsAndHoldEverySourceOfThePeriod)
{
    const auto all = movements({QDate(2026, 12, 14), QDate(2026, 12, 15), {}});
    // Two opening rows, then Monday's sale, refund and supplier refund and Tuesday's bank sale,
    // member payment, deposit, rent and other income.
    ASSERT_EQ(all.size(), 2 + 3 + 5);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(all[i].value(u"sm"_s).toString(), u"期初建账"_s);
        EXPECT_EQ(all[i].value(u"rq"_s).toString(), u""_s);
        // The opening row's balance is its own: the opening amount.
        EXPECT_NEAR(amount(all[i].value(u"dqje"_s)), amount(all[i].value(u"zje"_s)), 0.00005);
    }
    QMap<QString, double> moved;
    QStringList explanations;
    for (int i = 2; i < all.size(); ++i) {
        moved[all[i].value(u"settlement"_s).toString()] += amount(all[i].value(u"zje"_s));
        explanations << all[i].value(u"sm"_s).toString();
        EXPECT_GE(all[i].value(u"rq"_s).toString(), all[i - 1].value(u"rq"_s).toString()) << "by date";
    }
    EXPECT_NEAR(moved.value(cash), cashPeriod, 0.00005);
    EXPECT_NEAR(moved.value(bank), bankPeriod, 0.00005);
    for (const QString kind : {u"费用支出"_s, u"其它收入"_s, u"会员交费"_s}) {
        EXPECT_TRUE(explanations.contains(kind)) << kind.toStdString();
    }
    const auto deposit = movements({QDate(2026, 12, 15), QDate(2026, 12, 15), cash});
    QStringList ids;
    for (const auto &row : deposit) {
        EXPECT_EQ(row.value(u"settlement"_s).toString(), cash);
        ids << row.value(u"t_id"_s).toString();
    }
    // Only the deposit carries an entry id: a bill's or an expense's row cannot be changed here.
    EXPECT_EQ(ids.filter(u"CR"_s), QStringList{u"CR202612150001"_s});
    EXPECT_EQ(ids.size(), 1 + 3);
}

// Each row carries the account's balance right after it in the order shown, even where the order
// of posting differs: a sale dated Monday but entered on Tuesday, and a receipt sent with its day
// only, which keeps the time it was saved at instead of sorting above the day's bills.
TEST_F(CashBook, everyRowShowsTheBalanceAfterItInTheOrderShown)
{
    HeaderFields late{u"K1"_s, 7, 7};
    late.date = monday.toString(u"yyyy-MM-dd HH:mm"_s);
    saved(u"Save_PfXs"_s, {{u"P1"_s, 7, 1}}, late);
    MethodContext::fixClock(tuesday.addSecs(30 * 60));
    ASSERT_EQ(saveVoucher(u"Update_Khzw"_s, 15, 0, true, {}, u"K1"_s).code(), 0);

    const finance::CashBookFilter period{monday.date(), tuesday.date(), {}};
    QMap<QString, double> running; // before the period
    for (const auto &row : rows(finance::cashSummarySql(period))) {
        running[row.value(u"settlement"_s).toString()] = amount(row.value(u"qcje"_s));
    }
    const auto all = movements(period);
    ASSERT_EQ(all.size(), 2 + 3 + 5 + 2);
    QStringList shown;
    for (const auto &row : all) {
        const QString account = row.value(u"settlement"_s).toString();
        const double after = amount(row.value(u"dqje"_s));
        if (row.value(u"sm"_s).toString() == u"期初建账"_s) {
            EXPECT_NEAR(after, amount(row.value(u"zje"_s)), 0.00005) << account.toStdString();
            continue;
        }
        running[account] += amount(row.value(u"zje"_s));
        EXPECT_NEAR(after, running[account], 0.00005)
            << row.value(u"rq"_s).toString().toStdString() << " " << row.value(u"sm"_s).toString().toStdString();
        shown << row.value(u"rq"_s).toString();
    }
    EXPECT_NEAR(running.value(cash), balance(cash).toDouble(), 0.00005);
    EXPECT_NEAR(running.value(bank), balance(bank).toDouble(), 0.00005);
    EXPECT_EQ(shown.last(), u"2026-12-15 11:30:00"_s) << "the receipt follows the bills of its day";
    QStringList sorted = shown;
    sorted.sort();
    EXPECT_EQ(shown, sorted);
}

TEST_F(CashBook, anAccountNameWithAQuoteIsALiteral)
{
    const QString sql = finance::cashSummarySql({QDate(2026, 12, 1), QDate(2026, 12, 15), u"x' OR '1'='1"_s});
    EXPECT_TRUE(rows(sql).isEmpty());
}

} // namespace
