// Clearing an account set and zeroing warehouse stock through the server's endpoint. The fixture
// checks after each test that stock is still explained by the ledger and balances by the bills.
#include "services_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Adds one repair item and a second user to the services fixture, so that the tests can tell which
// basic data an option keeps. The helpers wrap the two endpoints under test and the purchase that
// gives them something to clear.
class Initialization : public ServicesFixture
{
protected:
    void SetUp() override
    {
        ServicesFixture::SetUp();
        // A skip in the base SetUp returns only from that function. Without this check the inserts
        // would run with no account set behind them.
        if (IsSkipped()) {
            return;
        }
        execDirect(u"INSERT INTO RepairBasic (R_ID, R_Name) VALUES ('00001', '洗车')"_s);
        execDirect(u"INSERT INTO Users (id, U_Name, u_ht) VALUES ('03', 'cashier', 1)"_s);
    }

    // Receives `quantity` of P1 at 10 from G1 on `date`, half paid.
    void receive(double quantity, const QString &warehouse = mainWarehouse, const QString &date = u"2026-12-15 09:30"_s)
    {
        // The price is fixed at 10, so a quantity of 4 makes a bill of 40 with 20 paid and 20
        // still owed to G1.
        HeaderFields h{u"G1"_s, quantity * 10, quantity * 5, 0, 0, warehouse};
        h.date = date;
        saved(u"Save_cgjh"_s, {{u"P1"_s, 10, quantity, 1, warehouse}}, h);
    }
    Reply initialise(int zt, const QString &from = u"2026-12-15"_s, const QString &to = u"2026-12-15"_s,
                     const QString &clientId = defaultClient)
    {
        return call(u"Update_Initialization"_s, {u"demo"_s, u""_s, zt, from, to, u"admin"_s}, clientId);
    }
    // The operator's name travels beside the client id, so a call made as somebody else has to
    // change both.
    Reply clearStock(const QString &warehouse, const QString &clientId = defaultClient,
                     const QString &operatorName = u"admin"_s)
    {
        return call(u"Clear_WareStock"_s, {u"demo"_s, u""_s, warehouse, operatorName}, clientId);
    }
    int count(const QString &sql) { return scalar(sql).toInt(); }
};

TEST_F(Initialization, zeroingStockReachesOnlyTheOperatorsWarehousesAndLeavesALedgerRow)
{
    receive(4);
    receive(6, secondWarehouse);
    // Asks for all warehouses, yet admin has no U_Ware row for the second one: the 4 in the main
    // warehouse go, the 6 in the other stay.
    Reply r = clearStock(u"所有仓库"_s);
    ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 0);
    EXPECT_DOUBLE_EQ(costOf(u"P1"_s).toDouble(), 0);
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s, secondWarehouse), 6);
    // Zeroing is booked as a movement that cancels the stock: 4 on hand gives a row of -4 with zt
    // 9.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM StockChange WHERE zt = 9 AND Unit_SL = -4 AND W_Name = '总仓库'"_s), 1);

    // Naming the forbidden warehouse directly is refused with a message, where the call for all
    // warehouses passed over it silently.
    r = clearStock(secondWarehouse);
    EXPECT_EQ(r.code(), 1);
    EXPECT_EQ(r.text(0), u"您没有仓库[二号库]的权限！"_s);
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s, secondWarehouse), 6);

    // This row is all that changes between the refused call and the same call succeeding.
    execDirect(u"INSERT INTO U_Ware (U_Name, w_name) VALUES ('admin', ?)"_s, {secondWarehouse});
    r = clearStock(secondWarehouse);
    ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s, secondWarehouse), 0);
    // One entry, from the call that succeeded; the refused attempt has left none.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM UseLog WHERE Content LIKE '%仓库名称[二号库]%'"_s), 1);
}

TEST_F(Initialization, keepingStockOpensTheLedgerWithIt)
{
    receive(4);
    receive(6, secondWarehouse);
    const Reply r = initialise(3);
    ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 4);
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s, secondWarehouse), 6);
    // Two warehouses hold stock, so two rows remain. The next count finds the same number with zt
    // 1, which proves that no row of another kind survived.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM StockChange"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM StockChange WHERE zt = 1"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PJ_RK"_s), 0);
    // The unpaid halves, 20 and 30, are gone together with their bills.
    EXPECT_TRUE(money(u"SELECT Provide_Money FROM ProvideBasic WHERE Provide_id = 'G1'"_s).isZero());
}

TEST_F(Initialization, aPeriodTakesItsBillsAndTheRestIsSummedAgain)
{
    receive(4, mainWarehouse, u"2026-12-01 10:00"_s);
    receive(6, mainWarehouse, u"2026-12-15 10:00"_s);
    // The period covers the bill of 1 December and ends before the one of 15 December, so just the
    // first is taken.
    const Reply r = initialise(4, u"2026-12-01"_s, u"2026-12-10"_s);
    ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 6);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM StockChange"_s), 1);
    // The remaining row is recalculated: with the earlier 4 gone its stock is 6, not 4 + 6 = 10.
    EXPECT_DOUBLE_EQ(scalar(u"SELECT KC_sl FROM StockChange"_s).toDouble(), 6);
    // What is left is 6 at 10, half paid: 30 owed to G1, and 30 paid out, which the next line
    // finds as -30 in the cash account.
    EXPECT_DOUBLE_EQ(money(u"SELECT Provide_Money FROM ProvideBasic WHERE Provide_id = 'G1'"_s).toDouble(), 30);
    EXPECT_DOUBLE_EQ(money(u"SELECT dqje FROM Settlement WHERE Settlement = '现金'"_s).toDouble(), -30);
}

TEST_F(Initialization, theOptionsKeepWhatTheySay)
{
    struct Case
    {
        int zt;
        int parts;
        int items;
        int users;
    };
    // The order matters, as both rounds share one account set. Option 1 keeps parts, repair items
    // and users, so the second round can receive P1 again; option 2 then removes them and has to
    // come last.
    const Case cases[] = {{1, 3, 1, 2}, {2, 0, 0, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.zt);
        receive(4);
        const Reply r = initialise(c.zt);
        ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM StockChange"_s), 0);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Stock"_s), 0);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM PJ_RK"_s), 0);
        EXPECT_TRUE(money(u"SELECT SUM(dqje) FROM Settlement"_s).isZero());
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM PartBasic"_s), c.parts);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM RepairBasic"_s), c.items);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Users"_s), c.users);
        // Under option 2 a single user is left, and this makes sure it is admin and not the
        // cashier.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Users WHERE U_Name = 'admin'"_s), 1);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Part_Class"_s), 1);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM WareBasic"_s), 2);
    }
}

TEST_F(Initialization, refusalsChangeNothing)
{
    receive(4);
    // The result is passed on below as the client id of the calls made in the clerk's name.
    const QString clerk = clerkWithout(u"U_Setup"_s, 24);
    struct Case
    {
        Reply reply;
        QString refusal;
    };
    // All four calls run while this array is built, before the first check. A change in stock or
    // bills therefore shows in every round, and the trace identifies only the reply being
    // compared.
    const Case cases[] = {
        {initialise(1, u"2026-12-15"_s, u"2026-12-15"_s, clerk), u"您没有权限操作该功能！"_s},
        {clearStock(u"所有仓库"_s, clerk, u"clerk"_s), u"您没有权限操作该功能！"_s},
        {initialise(4, u"2026-12-15"_s, u"2026-12-01"_s), u"开始日期不能晚于结束日期"_s},
        {initialise(4, u"15.12.2026"_s, u"2026-12-15"_s), u"开始日期不是有效的日期：15.12.2026"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.refusal.toStdString());
        EXPECT_EQ(c.reply.code(), 1);
        EXPECT_EQ(c.reply.text(0), c.refusal);
        EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 4);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM PJ_RK"_s), 1);
    }
}

} // namespace
