// Sixteen clients selling the same part at once: every sale is posted with its own number and none
// of their stock or money is lost (invariants 1, 3, 4 and 6 of server/posting/posting.h). A short
// form: 16 × 4 sales, so that it stays fast on a small machine.
#include "bill_packets.h"

#include <QSet>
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

} // namespace
