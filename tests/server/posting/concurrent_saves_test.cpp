// Sixteen clients selling the same part at once: every sale is posted with its own number and none
// of their stock or money is lost (invariants 1, 3, 4 and 6 of server/posting/posting.h). A short
// form: 16 × 4 sales, so that it stays fast on a small machine.
#include "bill_packets.h"

#include <QSet>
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
    HeaderSpec receipt{u"G1"_s, 1000, 1000};
    receipt.date = u"2026-11-02 09:00"_s;
    saved(u"Save_cgjh"_s, {{u"P1"_s, 5, 200}}, receipt);
    std::vector<std::thread> threads;
    std::vector<int> posted(clients, 0);
    std::vector<QStringList> failures(clients);
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            HeaderSpec h{u"K1"_s, 10, 10};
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

} // namespace
