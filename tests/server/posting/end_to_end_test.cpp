// The whole road of a part through the books, through the wire: opening stock, receipt, sale,
// return, exchange, loss, transfer, stocktaking, month-end, receipt voucher and reverse settlement,
// with the books check clean after every step. Then a seeded random scenario of every kind of
// operation, refused ones and reversals included, after which the books still agree.
#include "method_context.h"
#include "money_packets.h"

#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the posting methods through the fixture's requests and holds the stock and money they
// leave against the books check. The first test is a fixed chain whose steps build on each other:
// later steps use the numbers of the receipt and the sale saved earlier, and the closing splits
// the chain into November and what follows. The second draws operations from a seeded generator
// and keeps the numbers of accepted bills and entries, so that later draws can return, change,
// reverse or delete them. Refusals are a normal outcome there, and the outcomes are counted to
// prove that the run reached them.
class EndToEnd : public MoneyFixture
{
protected:
    static inline const QDateTime november{QDate(2026, 11, 20), QTime(9, 30)};
    static inline const QString novemberDate = u"2026-11-20 09:30"_s;

    HeaderFields dated(HeaderFields h, const QString &date = novemberDate)
    {
        h.date = date;
        return h;
    }
};

TEST_F(EndToEnd, everyStepOfTheChainLeavesTheBooksAgreeing)
{
    // The clock stands in November, like the date that dated() puts on the bills, until the
    // closing step moves it on.
    MethodContext::fixClock(november);
    // The steps capture these by reference: the receipt and sale steps fill them, so those must
    // run before the steps that name a bill.
    QString receipt, sale;
    struct Step
    {
        const char *what;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"opening stock of 10 P1 at 5", [&] { expectOk(opening(u"P1"_s, 5, 10)); }},
        {"receipt of 10 P1 at 6 and 10 P2 at 3",
         [&] {
             // 10 × 6 + 10 × 3 = 90, paid in full, so G1 is owed nothing.
             receipt = saved(u"Save_cgjh"_s, {{u"P1"_s, 6, 10}, {u"P2"_s, 3, 10}}, dated({u"G1"_s, 90, 90}));
         }},
        {"sale of 4 P1 at 12, 30 paid",
         [&] {
             sale = saved(u"Save_PfXs"_s, {{u"P1"_s, 12, 4}}, dated({u"K1"_s, 48, 30}));
         }},
        {"return of 1 P1",
         [&] {
             HeaderFields back = dated({u"K1"_s, 12, 12});
             back.returnedBill = sale;
             saved(u"Save_XsTh"_s, {{u"P1"_s, 12, 1}}, back);
         }},
        {"exchange of 1 P1 for 1 P2",
         [&] {
             // The amount is what goes out less what comes back: 10 - 12 = -2. Nothing is paid, so
             // K1 owes 2 less, 16 instead of 18.
             HeaderFields h = dated({u"K1"_s, -2, 0});
             h.returnedBill = sale;
             expectOk(exchange({{u"P1"_s, 12, 1}}, {{u"P2"_s, 10, 1}}, h));
         }},
        {"loss of 1 P2",
         [&] {
             saved(u"Save_KcBs"_s, {{u"P2"_s, 3, 1}}, stockHeader(novemberDate));
         }},
        {"transfer of 2 P1 to the second warehouse",
         [&] {
             HeaderFields h = stockHeader(novemberDate);
             h.receivingWarehouse = secondWarehouse;
             saved(u"Save_KcDb"_s, {{u"P1"_s, 20, 2}}, h);
         }},
        {"stocktaking finds one P2 missing",
         [&] {
             // The book quantity is read at this point, after the exchange and the loss: 10 - 1 -
             // 1 = 8, so 7 are counted.
             const double book = stockOf(u"P2"_s);
             const QList<CountFields> counted{{u"P2"_s, book, 3, book - 1}};
             expectOk(saveSheet(u"PD1"_s, counted));
             expectOk(postSheet(u"PD1"_s, counted));
         }},
        {"month-end closing of November",
         [&] {
             // The clock leaves November before the month is closed, and the bills saved after it
             // carry no November date.
             MethodContext::fixClock(today);
             expectOk(closeMonth(u"2026-11"_s, u"2026-11-01"_s, u"2026-11-30"_s));
         }},
        {"receipt voucher paying 10 of the sale",
         [&] {
             expectOk(saveVoucher(u"Update_Khzw"_s, 10, 0, false, {{sale, 10, 0}}, u"K1"_s));
         }},
        {"reverse settlement of a December sale; the November receipt is closed",
         [&] {
             // Paid in full and then reversed, this sale leaves no trace in the totals worked out
             // below.
             const QString december = saved(u"Save_PfXs"_s, {{u"P1"_s, 12, 1}}, {u"K1"_s, 12, 12});
             expectOk(reverse(u"Update_Fjz_Ckd"_s, december));
             expectRefused(reverse(u"Update_Fjz_Rkd"_s, receipt), u"已经月结"_s);
         }},
    };
    for (const Step &step : steps) {
        step.run();
        // A fatal failure inside a helper only leaves that helper, so without this line the loop
        // would go on with a step that had failed, and perhaps with an empty bill number.
        ASSERT_FALSE(HasFatalFailure()) << step.what;
        EXPECT_EQ(booksViolations(), QStringList()) << step.what;
    }
    // Worked out by hand: P1 10 + 10 − 4 + 1 + 1 − 2 (moved) = 16 here and 2 there;
    // P2 10 − 1 − 1 − 1 = 7; K1 owes 48 − 30 (the return was paid back) − 2 − 10 = 6.
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 16);
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s, secondWarehouse), 2);
    EXPECT_DOUBLE_EQ(stockOf(u"P2"_s), 7);
    EXPECT_EQ(money(u"SELECT C_Money FROM CustomerBasic WHERE C_ID = 'K1'"_s), Currency::fromInteger(6));
    // -90 + 30 - 12 + 10 = -62. The account may go below zero here: the receipt is paid before any
    // money has come in.
    EXPECT_EQ(money(u"SELECT dqje FROM Settlement WHERE Settlement = ?"_s, {cash}),
              Currency::fromInteger(-90 + 30 - 12 + 10));
}

// Every kind of operation at random on two parts, two warehouses and two accounts: many are
// refused (shortfalls, returns above what is left, same-warehouse transfers, reversals of bills
// returned against or paid by a voucher), none may fail otherwise, and the books agree afterwards.
// WX_RANDOM_OPERATIONS raises the count for a longer run.
TEST_F(EndToEnd, aSeededRandomScenarioOfEveryKindLeavesTheBooksAgreeing)
{
    // A value that is not a number reads as 0: no operation runs, and the counts at the end fail.
    const int operations = qEnvironmentVariableIsSet("WX_RANDOM_OPERATIONS")
                               ? qEnvironmentVariableIntValue("WX_RANDOM_OPERATIONS")
                               : (postgres() ? 150 : 400);
    // The fixed seed lets a failure be repeated with the same build. Each draw moves the generator
    // on, so a pick() added, removed or moved changes every operation after it.
    std::mt19937 random(20261215);
    // Gives 0 to n - 1, and n must be at least 1: a distribution from 0 to -1 is undefined. Lists
    // that may be empty therefore go through any() or are tested first.
    const auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    // An empty list gives an empty string and uses up no draw; callers take that as nothing to
    // work on.
    const auto any = [&](const QStringList &from) { return from.isEmpty() ? QString() : from[pick(from.size())]; };
    const QStringList parts{u"P1"_s, u"P2"_s};
    const QStringList warehouses{mainWarehouse, secondWarehouse};
    const QStringList accounts{cash, bank};
    // Numbers of what was accepted and not yet reversed or deleted. A bill stays in its list after
    // a return or a voucher, so it can be drawn again until little or nothing of it is left.
    QStringList sales, receipts, entries, transfers;
    QList<qint64> expenses;
    QMap<QString, int> outcomes; // "method code" → count
    for (int i = 0; i < operations; ++i) {
        const QString part = any(parts);
        const QString warehouse = any(warehouses);
        const double quantity = 1 + pick(5);
        QString method;
        Reply r;
        // Twelve equal chances: sales have two of them, and 11 falls to the default, which only
        // pays money in.
        switch (pick(12)) {
        case 0: {
            const double price = 1 + pick(9);
            const double due = price * quantity;
            method = u"Save_cgjh"_s;
            // The paid part is anything from nothing to the whole: at 3 × 4 = 12, pick(13) gives 0
            // to 12.
            r = save(method, {{part, price, quantity, 1, warehouse}},
                     {u"G1"_s, due, double(pick(int(due) + 1)), 0, 0, warehouse, any(accounts)});
            if (r.code() == 0) {
                receipts << r.text(1);
            }
            break;
        }
        case 1:
        case 2: {
            const double price = 10 + pick(6);
            const double due = price * quantity;
            method = u"Save_PfXs"_s;
            r = save(method, {{part, price, quantity, 1, warehouse}},
                     {u"K1"_s, due, double(pick(int(due) + 1)), 0, 0, warehouse, any(accounts)});
            if (r.code() == 0) {
                sales << r.text(1);
            }
            break;
        }
        case 3: {
            // A return of one line of a random sale, of its part in its warehouse, maybe above what is left.
            const QString sale = any(sales);
            if (sale.isEmpty()) {
                // The turn is used up without a request and appears in no outcome count.
                continue;
            }
            // Every sale of this scenario has one line, so the bill number alone finds its part
            // and its warehouse.
            const QString soldPart = scalar(u"SELECT P_ID FROM StockChange WHERE id = ?"_s, {sale}).toString();
            const QString soldIn = scalar(u"SELECT W_Name FROM StockChange WHERE id = ?"_s, {sale}).toString();
            const double back = 1 + pick(3);
            HeaderFields h{u"K1"_s, 10 * back, 10 * back, 0, 0, soldIn, any(accounts)};
            h.returnedBill = sale;
            method = pick(2) == 0 ? u"Save_XsTh"_s : u"Save_cgth"_s;
            if (method == u"Save_cgth"_s) {
                const QString receipt = any(receipts);
                if (receipt.isEmpty()) {
                    continue;
                }
                // The header is built anew for the supplier, so the returned bill and the
                // warehouse must be set again, now from the receipt.
                h = {u"G1"_s, 2 * back, 2 * back, 0, 0, {}, any(accounts)};
                h.returnedBill = receipt;
                h.warehouse = scalar(u"SELECT W_Name FROM StockChange WHERE id = ?"_s, {receipt}).toString();
                const QString received = scalar(u"SELECT P_ID FROM StockChange WHERE id = ?"_s, {receipt}).toString();
                r = save(method, {{received, 2, back, 1, h.warehouse}}, h);
            } else {
                r = save(method, {{soldPart, 10, back, 1, soldIn}}, h);
            }
            break;
        }
        case 4: {
            method = pick(2) == 0 ? u"Save_KcBs"_s : u"Save_KcBy"_s;
            HeaderFields h = stockHeader();
            h.warehouse = warehouse;
            r = save(method, {{part, 5, quantity, 1, warehouse}}, h);
            break;
        }
        case 5: {
            method = u"Save_KcDb"_s;
            HeaderFields h = stockHeader();
            h.warehouse = warehouse;
            // Drawn from the same two warehouses, so about half of these transfers name one
            // warehouse twice and must be refused.
            h.receivingWarehouse = any(warehouses);
            r = save(method, {{part, 5, quantity, 1, warehouse}}, h);
            break;
        }
        case 6: {
            const bool sale = pick(2) == 0;
            const QString id = any(sale ? sales : receipts);
            if (id.isEmpty()) {
                continue;
            }
            const bool toTemporary = pick(2) == 0;
            method = sale ? (toTemporary ? u"Update_Fjz_Ckd"_s : u"Update_Delete_Ckd"_s)
                          : (toTemporary ? u"Update_Fjz_Rkd"_s : u"Update_Delete_Rkd"_s);
            r = reverse(method, id);
            // Only a reversed bill leaves its list. One that was refused still stands and can be
            // returned, paid or tried again.
            if (r.code() == 0) {
                (sale ? sales : receipts).removeAll(id);
            }
            break;
        }
        case 7: {
            const QString amount = QString::number(pick(200) - 100);
            // One turn in three takes up a stored entry, if there is one, and then deletes it or
            // saves it again with equal chance. An empty id means a new entry.
            const QString stored = pick(3) == 0 ? any(entries) : QString();
            if (!stored.isEmpty() && pick(2) == 0) {
                method = u"Delete_Money_XjYh"_s;
                r = call(method, {u"demo"_s, u""_s, stored});
                if (r.code() == 0) {
                    entries.removeAll(stored);
                }
                break;
            }
            method = u"Update_Money_XjYh"_s;
            r = entry(any(accounts), amount, stored);
            if (r.code() == 0 && stored.isEmpty()) {
                // The id of the new entry is read back as the highest with this prefix, which
                // works because the scenario sends one request at a time.
                entries << scalar(u"SELECT MAX(T_ID) FROM Xj_Yh_jl WHERE T_ID LIKE 'CR%'"_s).toString();
            }
            break;
        }
        case 8: {
            const QString amount = QString::number(1 + pick(100));
            const QString from = any(accounts);
            // One transfer in five names the same account on both sides; the others go to the
            // other account.
            const QString to = pick(5) == 0 ? from : (from == cash ? bank : cash);
            const QString stored = pick(3) == 0 ? any(transfers) : QString();
            if (!stored.isEmpty() && pick(2) == 0) {
                method = u"Delete_Money_XjYh"_s;
                r = call(method, {u"demo"_s, u""_s, stored});
                if (r.code() == 0) {
                    transfers.removeAll(stored);
                }
                break;
            }
            method = u"Update_Money_XjYh_zz"_s;
            // The two sides are given as text with opposite signs, such as -40 and 40.
            r = transfer(from, to, u"-"_s + amount, amount, stored);
            if (r.code() == 0 && stored.isEmpty()) {
                transfers << scalar(u"SELECT MAX(T_ID) FROM Xj_Yh_jl WHERE T_ID LIKE 'ZZ%'"_s).toString();
            }
            break;
        }
        case 9: {
            const bool income = pick(2) == 0;
            const QString amount = QString::number(1 + pick(50));
            // The test for an empty list comes first, which keeps pick() from being called with 0.
            // An id of 0 stands for a new row.
            const qint64 stored = expenses.isEmpty() || pick(3) != 0 ? 0 : expenses[pick(expenses.size())];
            if (stored != 0 && pick(2) == 0) {
                method = u"Delete_Money_FyZc"_s;
                r = call(method, {u"demo"_s, u""_s, stored});
                if (r.code() == 0) {
                    expenses.removeAll(stored);
                }
                break;
            }
            method = u"Update_Money_FyZc"_s;
            r = expense(income ? 1 : 0, income ? u"废品"_s : u"房租"_s, any(accounts), amount, stored != 0 ? 1 : 0,
                        stored);
            if (r.code() == 0 && stored == 0) {
                expenses << expenseId();
            }
            break;
        }
        case 10: {
            const QString sale = any(sales);
            if (sale.isEmpty()) {
                continue;
            }
            method = u"Update_Khzw"_s;
            // The voucher's amount and the amount applied to the sale are drawn apart, each from 1
            // to 20, so they mostly differ.
            r = saveVoucher(method, 1 + pick(20), 0, pick(4) == 0, {{sale, 1 + double(pick(20)), 0}}, u"K1"_s);
            break;
        }
        default: {
            method = u"Update_Money_XjYh"_s;
            // From 1 to 300 and never negative, while case 7 draws from -100 to 99: on balance the
            // entries fill the accounts that receipts and returns draw on.
            r = entry(any(accounts), QString::number(1 + pick(300)));
            if (r.code() == 0) {
                entries << scalar(u"SELECT MAX(T_ID) FROM Xj_Yh_jl WHERE T_ID LIKE 'CR%'"_s).toString();
            }
            break;
        }
        }
        // A refusal is still an answer with status 200 and code 1. Anything else stops the run and
        // names the operation, which the seed can bring back.
        ASSERT_EQ(r.status, 200) << i << " " << method.toStdString() << ": " << r.error().toStdString();
        ASSERT_TRUE(r.code() == 0 || r.code() == 1) << i << " " << method.toStdString();
        ++outcomes[method + (r.code() == 0 ? u" saved"_s : u" refused"_s)];
        // True at i = 99, 199 and so on, which narrows broken books down to about the last hundred
        // operations.
        if (i % 100 == 99) {
            ASSERT_EQ(booksViolations(), QStringList()) << "after operation " << i;
        }
    }
    // The scenario reaches refusals and reversals, not only the easy road.
    for (const QString kind : {u"Save_PfXs refused"_s, u"Save_XsTh refused"_s, u"Save_KcDb refused"_s,
                               u"Delete_Money_XjYh saved"_s, u"Update_Money_FyZc saved"_s}) {
        // A kind that never came up has no entry and reads as 0, so it fails here instead of
        // passing unnoticed.
        EXPECT_GT(outcomes.value(kind), 0) << kind.toStdString();
    }
    // The four reversals are counted together: one successful reversal of any kind is enough.
    int reversals = 0;
    for (const QString method :
         {u"Update_Fjz_Ckd"_s, u"Update_Delete_Ckd"_s, u"Update_Fjz_Rkd"_s, u"Update_Delete_Rkd"_s}) {
        reversals += outcomes.value(method + u" saved"_s);
    }
    EXPECT_GT(reversals, 0);
}

} // namespace
