// Sixteen clients selling the same part at once: every sale is posted with its own number and none
// of their stock or money is lost (invariants 1, 3, 4 and 6 of server/posting/posting.h). A short
// form: 16 × 4 sales, so that it stays fast on a small machine.
#include "bill_packets.h"

#include <QSet>
#include <atomic>
#include <chrono>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

class ConcurrentSaves : public PostingFixture
{
};

TEST_F(ConcurrentSaves, sixteenClientsSellingOnePartLoseNothing)
{
    constexpr int clients = 16;
    constexpr int salesEach = 4;
    saved(u"Save_cgjh"_s, {{u"P1"_s, 5, 1000}}, {u"G1"_s, 5000, 5000});
    std::vector<std::thread> threads;
    std::vector<QStringList> numbers(clients);
    std::vector<QStringList> failures(clients);
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            for (int i = 0; i < salesEach; ++i) {
                // The fixture's call() reports through gtest, which is thread-safe on this platform.
                const Reply r = save(u"Save_PfXs"_s, {{u"P1"_s, 10, 2}}, {u"K1"_s, 20, 15});
                if (r.status != 200 || r.code() != 0) {
                    failures[c] << (r.status == 200 ? r.text(0) : r.error());
                } else {
                    numbers[c] << r.text(1);
                }
            }
        });
    }
    for (std::thread &t : threads) {
        t.join();
    }
    QSet<QString> distinct;
    int count = 0;
    for (int c = 0; c < clients; ++c) {
        EXPECT_EQ(failures[c], QStringList());
        count += numbers[c].size();
        for (const QString &n : numbers[c]) {
            distinct.insert(n);
        }
    }
    EXPECT_EQ(count, clients * salesEach);
    EXPECT_EQ(distinct.size(), count);
    EXPECT_TRUE(distinct.contains(u"CK202612150064"_s));
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 1000 - 2 * clients * salesEach);
    EXPECT_EQ(money(u"SELECT C_Money FROM CustomerBasic WHERE C_ID = 'K1'"_s),
              Currency::fromInteger(5 * clients * salesEach));
    EXPECT_EQ(money(u"SELECT dqje FROM Settlement WHERE Settlement = ?"_s, {cash}),
              Currency::fromInteger(15 * clients * salesEach - 5000));
}

// A month-end closing racing sales dated inside the month it closes: each sale is either in the
// closing or refused, never posted behind its back (the closing lock of posting.h).
TEST_F(ConcurrentSaves, aSaleRacingAMonthEndClosingNeverLandsInsideTheClosedMonth)
{
    constexpr int clients = 8;
    constexpr int salesEach = 6;
    HeaderFields receipt{u"G1"_s, 1000, 1000};
    receipt.date = u"2026-11-02 09:00"_s;
    saved(u"Save_cgjh"_s, {{u"P1"_s, 5, 200}}, receipt);
    std::vector<std::thread> threads;
    std::vector<int> posted(clients, 0);
    std::vector<QStringList> failures(clients);
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            HeaderFields h{u"K1"_s, 10, 10};
            h.date = u"2026-11-25 10:00"_s;
            for (int i = 0; i < salesEach; ++i) {
                const Reply r = save(u"Save_PfXs"_s, {{u"P1"_s, 10, 1}}, h);
                if (r.status == 200 && r.code() == 0) {
                    ++posted[c];
                } else if (r.status != 200 || !r.text(0).contains(u"已经月结"_s)) {
                    failures[c] << (r.status == 200 ? r.text(0) : r.error());
                }
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const Reply closing =
        call(u"Update_Yj"_s, {u"demo"_s, u""_s, u"2026-11"_s, u"2026-11-01"_s, u"2026-11-30"_s, u"admin"_s});
    for (std::thread &t : threads) {
        t.join();
    }
    ASSERT_EQ(closing.status, 200) << closing.error().toStdString();
    ASSERT_EQ(closing.code(), 0) << closing.text(0).toStdString();
    int sold = 0;
    for (int c = 0; c < clients; ++c) {
        EXPECT_EQ(failures[c], QStringList());
        sold += posted[c];
    }
    // Everything posted is dated inside November, so the closing must hold all of it.
    EXPECT_DOUBLE_EQ(
        scalar(u"SELECT Yj_Qmkc FROM Stock_Yj WHERE P_ID = 'P1' AND W_Name = ?"_s, {mainWarehouse}).toDouble(),
        200 - sold);
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 200 - sold);
}

// Another writer holds the cash account and then asks for the customer that a sale has already
// locked: the sale's order turned round, so PostgreSQL breaks the deadlock by rolling one of the
// two back. When the sale is the one (it waited first, so its deadlock check runs first), the
// server runs it again whole: it is posted once, with one number and nothing of the first attempt
// left behind (invariant 3).
TEST_F(ConcurrentSaves, aSaleRolledBackByADeadlockIsRunAgainWhole)
{
    if (!postgres()) {
        GTEST_SKIP() << "SQLite writers queue behind one database lock and cannot deadlock";
    }
    saved(u"Save_cgjh"_s, {{u"P1"_s, 5, 100}}, {u"G1"_s, 500, 500});
    const auto deadlocks = [this] {
        return scalar(u"SELECT deadlocks FROM pg_stat_database WHERE datname = current_database()"_s).toLongLong();
    };
    const qint64 deadlocksBefore = deadlocks();
    std::atomic<bool> accountHeld{false};
    std::atomic<bool> saleWaiting{false};
    QString otherFailure;
    std::thread other([&] {
        try {
            db::Transaction tx(config().accountSetTarget(u"demo"_s), db::Access::Write);
            // Its own deadlock check comes later than the sale's, where the role may set it.
            if (tx.scalar(u"SELECT rolsuper FROM pg_roles WHERE rolname = current_user"_s).toBool()) {
                tx.exec(u"SET LOCAL deadlock_timeout = '10s'"_s);
            }
            tx.exec(u"UPDATE Settlement SET dqje = dqje WHERE Settlement = ?"_s, {cash});
            accountHeld = true;
            while (!saleWaiting) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            tx.exec(u"SELECT C_Money FROM CustomerBasic WHERE C_ID = 'K1' FOR UPDATE"_s);
            tx.commit();
        } catch (const db::DbError &e) {
            otherFailure = e.text();
        }
        accountHeld = true;
    });
    while (!accountHeld) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Reply sale;
    std::thread saver([&] { sale = save(u"Save_PfXs"_s, {{u"P1"_s, 10, 2}}, {u"K1"_s, 20, 15}); });
    // The sale holds the customer and waits for the account.
    for (int i = 0; i < 1000 && !saleWaiting; ++i) {
        saleWaiting = scalar(u"SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                             "wait_event_type = 'Lock'"_s)
                          .toInt() > 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    saleWaiting = true;
    other.join();
    saver.join();
    EXPECT_EQ(otherFailure, QString());
    EXPECT_GT(deadlocks(), deadlocksBefore);
    ASSERT_EQ(sale.status, 200) << sale.error().toStdString();
    ASSERT_EQ(sale.code(), 0) << sale.text(0).toStdString();
    EXPECT_EQ(sale.text(1), u"CK202612150001"_s);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM PJ_CK"_s).toInt(), 1);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM StockChange WHERE id = 'CK202612150001'"_s).toInt(), 1);
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 98);
    EXPECT_EQ(money(u"SELECT C_Money FROM CustomerBasic WHERE C_ID = 'K1'"_s), Currency::fromInteger(5));
    EXPECT_EQ(money(u"SELECT dqje FROM Settlement WHERE Settlement = ?"_s, {cash}), Currency::fromInteger(15 - 500));
}

} // namespace
