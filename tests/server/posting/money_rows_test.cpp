// Cash and bank entries, transfers, expenses and other income through the server: each moves its
// account, stores the balance after it in dqje, a change or delete shifts the balance of every
// newer row of its account (invariant 6), and a refused one changes nothing.
#include "money_packets.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Sends money calls through the server one after another and compares the books with figures
// worked out by hand. The case tables hold lambdas, so a call is sent only when its loop reaches
// it, and in two of the tables a row builds on the balances the rows before it left. The other
// tests check that refused calls leave the books alone, once for bad input and once for a user
// without the rights. Numbers such as CR202612150001 are written out, which relies on a test
// starting with fresh books.
class MoneyRows : public MoneyFixture
{
};

// The expected balances add up down the table: cash 0 + 200 - 50 + 300 - 80 = 370, bank 1000 - 300
// + 25.5 = 725.5. Moving or removing a row changes the figures of all rows after it.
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
        // A failed call ends the test here, since every later balance would be off as well.
        ASSERT_EQ(r.status, 200) << c.what << ": " << r.error().toStdString();
        EXPECT_EQ(r.code(), 0) << c.what << ": " << r.text(0).toStdString();
        EXPECT_EQ(balance(cash), *Currency::parse(QString::fromLatin1(c.cash))) << c.what;
        EXPECT_EQ(balance(bank), *Currency::parse(QString::fromLatin1(c.bank))) << c.what;
    }
    // A row keeps the balance right after itself, not the present one: the withdrawal still says
    // 150 although cash has reached 370.
    EXPECT_EQ(money(u"SELECT dqje FROM Xj_Yh_jl WHERE je = -50"_s), Currency::fromInteger(150));
    EXPECT_EQ(money(u"SELECT dqje FROM Xj_Yh_jl WHERE mc = ? AND je = -300"_s, {bank}), Currency::fromInteger(700));
    EXPECT_EQ(money(u"SELECT dqje FROM Fy_Sr_jl WHERE zt = 1"_s), *Currency::parse(u"725.5"));
    // A transfer is stored as two rows, one for each account, under one shared ZZ number.
    EXPECT_EQ(scalar(u"SELECT COUNT(DISTINCT T_ID) FROM Xj_Yh_jl WHERE T_ID LIKE 'ZZ%'"_s).toInt(), 1);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Xj_Yh_jl WHERE T_ID LIKE 'ZZ%'"_s).toInt(), 2);
    // The number is made of CR, the day 20261215 and a four-digit counter, which starts at 0001.
    EXPECT_EQ(scalar(u"SELECT T_ID FROM Xj_Yh_jl WHERE je = 200"_s).toString(), u"CR202612150001"_s);
}

TEST_F(MoneyRows, refusedRowsChangeNothing)
{
    // This entry becomes CR202612150001, the stored deposit that the case changing a deposit as a
    // transfer needs as its target.
    ASSERT_EQ(entry(cash, u"10"_s).code(), 0);
    // The row counts are appended so that a money row left behind by a refused call shows up even
    // where no balance moved.
    const QString before = booksSnapshot() + scalar(u"SELECT COUNT(*) FROM Xj_Yh_jl"_s).toString() +
                           scalar(u"SELECT COUNT(*) FROM Fy_Sr_jl"_s).toString();
    struct Case
    {
        const char *what;
        std::function<Reply()> save;
        // 200 means the refusal comes as a nonzero code in the reply. 400 means the call itself is
        // rejected, as for the 51-character account or kind 2, and then the code is not looked at.
        int httpStatus;
    };
    const Case cases[] = {
        {"an unknown account", [&] { return entry(u"保险柜"_s, u"10"_s); }, 200},
        {"a change of an entry that does not exist", [&] { return entry(cash, u"10"_s, u"CR202612159999"_s); }, 200},
        {"a transfer changed as a deposit", [&] { return entry(cash, u"10"_s, u"ZZ202612150001"_s); }, 200},
        {"a deposit changed as a transfer", [&] { return transfer(bank, cash, u"-5"_s, u"5"_s, u"CR202612150001"_s); },
         200},
        {"a delete of an entry that does not exist",
         [&] {
             return call(u"Delete_Money_XjYh"_s, {u"demo"_s, u""_s, u"CR202612159999"_s});
         },
         200},
        {"a delete of an expense that does not exist",
         [&] {
             return call(u"Delete_Money_FyZc"_s, {u"demo"_s, u""_s, 9999});
         },
         200},
        {"another operator in the packet", [&] { return entry(cash, u"10"_s, {}, u"张三"_s); }, 200},
        {"a transfer within one account", [&] { return transfer(cash, cash, u"-5"_s, u"5"_s); }, 200},
        {"a transfer whose two amounts differ", [&] { return transfer(bank, cash, u"-5"_s, u"6"_s); }, 200},
        {"a negative transfer", [&] { return transfer(bank, cash, u"5"_s, u"-5"_s); }, 200},
        {"a target account cut to its first characters", [&] { return transfer(cash, u"银"_s, u"-5"_s, u"5"_s); }, 200},
        {"an account name longer than its column", [&] { return entry(QString(51, u'x'), u"10"_s); }, 400},
        {"an expense under an income category", [&] { return expense(0, u"废品"_s, cash, u"5"_s); }, 200},
        {"a change of an expense that does not exist", [&] { return expense(0, u"房租"_s, cash, u"5"_s, 1, 9999); },
         200},
        {"an unknown kind", [&] { return expense(2, u"房租"_s, cash, u"5"_s); }, 400},
    };
    for (const Case &c : cases) {
        const Reply r = c.save();
        EXPECT_EQ(r.status, c.httpStatus) << c.what;
        if (r.status == 200) {
            EXPECT_NE(r.code(), 0) << c.what;
        }
    }
    // One comparison covers the whole table, so a failure here says that some case moved the books
    // but not which one.
    EXPECT_EQ(booksSnapshot() + scalar(u"SELECT COUNT(*) FROM Xj_Yh_jl"_s).toString() +
                  scalar(u"SELECT COUNT(*) FROM Fy_Sr_jl"_s).toString(),
              before);
}

// Seven steps change and delete the same four bookings, and after each one the whole chain of both
// accounts is compared. The steps depend on each other and cannot be reordered without working out
// the figures again.
TEST_F(MoneyRows, changesAndDeletesShiftTheBalanceOfEveryNewerRow)
{
    ASSERT_EQ(entry(cash, u"200"_s).code(), 0);                     // CR…0001
    ASSERT_EQ(entry(cash, u"-50"_s).code(), 0);                     // CR…0002
    ASSERT_EQ(transfer(bank, cash, u"-300"_s, u"300"_s).code(), 0); // ZZ…0001
    ASSERT_EQ(expense(0, u"房租"_s, cash, u"80"_s).code(), 0);      // the expense
    // Cash gets 200, -50, +300 and -80 in this order. Raising the first row by 50 must therefore
    // raise all four balances by 50.
    ASSERT_EQ(chain(cash), u"200.00 150.00 450.00 370.00"_s);
    ASSERT_EQ(chain(bank), u"700.00"_s);
    // Taken while the rent is the only expense row. The id stays the same when the expense is
    // changed, so the later steps can still use it.
    const qint64 rent = expenseId();
    // The numbers also survive a change: the withdrawal keeps its T_ID after it has moved to the
    // bank.
    const QString deposit = u"CR202612150001"_s;
    const QString withdrawal = u"CR202612150002"_s;
    const QString moved = u"ZZ202612150001"_s;
    // Example for a row that changes account: turning the transfer round takes its 300 out of the
    // middle of the cash chain, so the expense goes from 470 to 170, and its new cash leg comes
    // last with 170 - 300 = -130. In the bank the withdrawal becomes 1000 - 50 = 950, followed by
    // 950 + 300 = 1250.
    struct Step
    {
        const char *what;
        std::function<Reply()> run;
        const char *cashChain, *bankChain;
    };
    // Worked out by hand: a row that changes account leaves its place and becomes the newest row of
    // the other account.
    const Step steps[] = {
        {"raise the deposit to 250", [&] { return entry(cash, u"250"_s, deposit); }, "250.00 200.00 500.00 420.00",
         "700.00"},
        {"move the withdrawal to the bank", [&] { return entry(bank, u"-50"_s, withdrawal); }, "250.00 550.00 470.00",
         "700.00 650.00"},
        {"turn the transfer round", [&] { return transfer(cash, bank, u"-300"_s, u"300"_s, moved); },
         "250.00 170.00 -130.00", "950.00 1250.00"},
        {"pay the expense, now 100, from the bank", [&] { return expense(0, u"房租"_s, bank, u"100"_s, 1, rent); },
         "250.00 -50.00", "950.00 1250.00 1150.00"},
        {"delete the transfer",
         [&] {
             return call(u"Delete_Money_XjYh"_s, {u"demo"_s, u""_s, moved});
         },
         "250.00", "950.00 850.00"},
        {"delete the expense",
         [&] {
             return call(u"Delete_Money_FyZc"_s, {u"demo"_s, u""_s, rent});
         },
         "250.00", "950.00"},
        {"delete the deposit",
         [&] {
             return call(u"Delete_Money_XjYh"_s, {u"demo"_s, u""_s, deposit});
         },
         "", "950.00"},
    };
    for (const Step &step : steps) {
        const Reply r = step.run();
        // Status and code are asserted because the next step needs this one to have worked; the
        // chains are only expected, so both accounts are reported when one is wrong.
        ASSERT_EQ(r.status, 200) << step.what << ": " << r.error().toStdString();
        ASSERT_EQ(r.code(), 0) << step.what << ": " << r.text(0).toStdString();
        EXPECT_EQ(chain(cash), QString::fromUtf8(step.cashChain)) << step.what;
        EXPECT_EQ(chain(bank), QString::fromUtf8(step.bankChain)) << step.what;
        // Checked after every step, not just at the end, so that a broken rule is reported with
        // the step that broke it.
        EXPECT_EQ(booksViolations(), QStringList()) << step.what;
    }
    EXPECT_EQ(balance(cash), Currency());
    // Of everything booked only the moved withdrawal is left: 1000 - 50.
    EXPECT_EQ(balance(bank), Currency::fromInteger(950));
    EXPECT_EQ(scalar(u"SELECT Personnel_Name FROM Xj_Yh_jl WHERE T_ID = ?"_s, {withdrawal}).toString(), u"陈刚"_s);
}

TEST_F(MoneyRows, changesAndDeletesNeedTheirOwnRights)
{
    ASSERT_EQ(entry(cash, u"200"_s).code(), 0);
    ASSERT_EQ(expense(1, u"废品"_s, cash, u"20"_s).code(), 0);
    // A cashier who may book (positions 1 to 3) but not change or delete anything.
    QString rights(30, u'1');
    // Positions count from 1 and the string from 0, hence the minus one: position 5 is index 4.
    for (const int position : {5, 6, 7, 8, 9, 10}) {
        rights[position - 1] = u'0';
    }
    execDirect(u"INSERT INTO Users (id, U_Name, u_ht, U_Money) VALUES ('02', 'cashier', 1, ?)"_s, {rights});
    execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('cashier', ?)"_s, {passwordHash(u"pw"_s)});
    const QString cashier = u"tamrix-cashier00000000000000000000000000"_s;
    // The login ties this client id to the cashier, so the calls that pass it run under the
    // cashier's rights and not the admin's.
    logIn(cashier, u"cashier"_s, u"pw"_s);
    // The chain is "200.00 220.00" here, the deposit followed by the income of 20.
    const QString before = chain(cash);
    // Both ids belong to stored rows, so the refusal cannot be due to a missing entry.
    const std::pair<const char *, QJsonArray> calls[] = {
        {"Delete_Money_XjYh", {u"demo"_s, u""_s, u"CR202612150001"_s}},
        {"Delete_Money_FyZc", {u"demo"_s, u""_s, expenseId()}},
    };
    for (const auto &[method, params] : calls) {
        const Reply r = call(QString::fromLatin1(method), params, cashier);
        EXPECT_EQ(r.code(), 1) << method;
        EXPECT_EQ(r.text(0), u"您没有权限操作该功能！"_s) << method;
    }
    EXPECT_EQ(chain(cash), before);
}

} // namespace
