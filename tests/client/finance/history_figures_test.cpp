// The business history's and the composite statistics' SQL text through GetSearchData, over bills
// saved by the real save methods (the finance days, a repair bill with service items and parts)
// and member payment records: every figure against what the bills add up to by plain arithmetic.
#include "finance/business_history.h"
#include "finance/composite_statistics.h"
#include "repair_packets.h"
#include "searched_bills.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;
using namespace finance_days;

namespace {

class FiguresOverBills : public SearchedBills
{
protected:
    // Tuesday's repair bill: one service item of 50 and one P1 at 12, 30 paid, 32 owed.
    static constexpr double repairDue = 50 + 12;
    static constexpr double repairPaid = 30;

    // The business history as the window lists it.
    QList<Cells> historyRows(const finance::BusinessHistoryFilter &filter)
    {
        return cellsOf(
            changedPacket(searched(finance::businessHistorySql(filter)), finance::keepEachBillsAmountsOnItsFirstRow));
    }

    void SetUp() override
    {
        SearchedBills::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        execDirect(u"INSERT INTO RepairBasic (R_ID, R_Name) VALUES ('R1', '更换机油')"_s);
        RepairFields r;
        r.services = {{7001, u"R1"_s, 50, 1, 1, u""_s}};
        r.parts = {{u"P1"_s, 12, 1}};
        r.paid = repairPaid;
        const Reply reply = call(u"Save_Wxd"_s, {u"demo"_s, u""_s, u""_s, repairHeaderPacket(r), servicePacket(r),
                                                 partPacket(r), commissionPacket(r)});
        ASSERT_EQ(reply.code(), 0) << reply.text(0).toStdString();
        repairId = reply.text(1);
    }

    static finance::BusinessHistoryFilter december()
    {
        finance::BusinessHistoryFilter f;
        f.from = QDate(2026, 12, 14);
        f.to = QDate(2026, 12, 15);
        f.warehouses = {mainWarehouse, secondWarehouse};
        return f;
    }

    QString repairId;
};

// What each bill of the fortnight is due, paid, discounted, prepaid and owes: every bill once.
struct BillAmounts
{
    double ys = 0, ss = 0, yh = 0, yfk = 0, qk = 0;
};

TEST_F(FiguresOverBills, eachBillCarriesItsAmountsOnItsFirstRowOnly)
{
    const QList<Cells> listed = historyRows(december());
    // sale, return, supplier return, loss, surplus, transfer out and in, bank sale, repair parts
    // and repair services
    ASSERT_EQ(listed.size(), 10);
    QMap<QString, BillAmounts> byBill;
    QSet<QString> seen;
    BillAmounts sums;
    for (const Cells &row : listed) {
        const QString id = row.value(u"id"_s).toString();
        const BillAmounts a{amount(row.value(u"ys"_s)), amount(row.value(u"ss"_s)), amount(row.value(u"yh_je"_s)),
                            amount(row.value(u"yfk_je"_s)), amount(row.value(u"qkje"_s))};
        if (seen.contains(id)) {
            EXPECT_EQ(a.ys + a.ss + a.yh + a.yfk + a.qk, 0) << id.toStdString() << " has amounts on a later row";
        }
        seen.insert(id);
        BillAmounts &b = byBill[id];
        b.ys += a.ys, b.ss += a.ss, b.yh += a.yh, b.yfk += a.yfk, b.qk += a.qk;
        sums.ys += a.ys, sums.ss += a.ss, sums.qk += a.qk;
    }
    // Returns are stored with the sign of the money they move back.
    const double transferValue = 2 * 3; // two P2 at 3 moved, counted on the outgoing row
    const double due = saleDue - returnDue - 2 * 3 + 1 * 3 + 1 * 3 + transferValue + 2 * 10 + repairDue;
    const double paid = 30 - returnDue - 2 * 3 + 1 * 3 + 1 * 3 + transferValue + 2 * 10 + repairPaid;
    EXPECT_NEAR(sums.ys, due, 0.00005);
    EXPECT_NEAR(sums.ss, paid, 0.00005);
    EXPECT_NEAR(sums.qk, (saleDue - 30) + (repairDue - repairPaid), 0.00005);
    EXPECT_NEAR(byBill.value(repairId).ys, repairDue, 0.00005);
    EXPECT_NEAR(byBill.value(repairId).qk, repairDue - repairPaid, 0.00005);

    // The repair bill's two rows, parts first; the service items carry no warehouse.
    QStringList repairRows;
    for (const Cells &row : listed) {
        if (row.value(u"id"_s).toString() == repairId) {
            repairRows << u"%1/%2/%3"_s.arg(row.value(u"zt"_s).toVariant().toString(),
                                            row.value(u"wx_zt"_s).toVariant().toString(),
                                            row.value(u"w_name"_s).toString());
        }
    }
    EXPECT_EQ(repairRows, (QStringList{u"6/0/"_s + mainWarehouse, u"6/1/"_s}));
}

TEST_F(FiguresOverBills, theFiltersChooseTheirRows)
{
    struct Case
    {
        const char *what;
        std::function<void(finance::BusinessHistoryFilter &)> set;
        int rows;
        double due; // the ys column's sum
    };
    const Case cases[] = {
        {"sales", [](auto &f) { f.kind = 3; }, 2, saleDue + 20},
        {"transfers: both rows, the value once", [](auto &f) { f.kind = 5; }, 2, 2 * 3},
        {"repair items alone keep the bill's amounts", [](auto &f) { f.kind = 8; }, 1, repairDue},
        {"repair parts alone keep them too", [](auto &f) { f.kind = 9; }, 1, repairDue},
        {"the second warehouse: the incoming transfer",
         [](auto &f) {
             f.warehouses = {secondWarehouse};
             f.allWarehouses = false;
         },
         1, 2 * 3},
        {"a chosen warehouse leaves out the service items", [](auto &f) { f.allWarehouses = false; }, 9,
         saleDue - returnDue - 2 * 3 + 1 * 3 + 1 * 3 + 2 * 3 + 2 * 10 + repairDue},
        {"no permitted warehouse lists nothing", [](auto &f) { f.warehouses = {}; }, 0, 0},
        {"a counterparty by its whole name", [](auto &f) { f.counterparty = u"往来K1"_s; }, 3,
         saleDue - returnDue + 20},
        {"a part of a name matches nothing", [](auto &f) { f.counterparty = u"往来"_s; }, 0, 0},
        {"a name with a quote", [](auto &f) { f.counterparty = u"O'Brien"_s; }, 0, 0},
        {"a number contained in the bill number", [this](auto &f) { f.number = repairId; }, 2, repairDue},
        // The opening stock has no bill of the purchase side, so only the receipt is listed.
        {"late November", [](auto &f) { f.from = f.to = QDate(2026, 11, 28); }, 1, 10 * 6 + 10 * 3},
    };
    for (const Case &c : cases) {
        finance::BusinessHistoryFilter f = december();
        c.set(f);
        const QList<Cells> listed = historyRows(f);
        double due = 0;
        for (const Cells &row : listed) {
            due += amount(row.value(u"ys"_s));
        }
        EXPECT_EQ(listed.size(), c.rows) << c.what;
        EXPECT_NEAR(due, c.due, 0.00005) << c.what;
    }
}

TEST_F(FiguresOverBills, theCounterpartyPickerSearchesSuppliersCustomersAndMembers)
{
    QStringList found;
    for (const Cells &row : rows(finance::counterpartySql({}))) {
        found << row.value(u"lx"_s).toString() + u':' + row.value(u"id"_s).toString();
    }
    EXPECT_EQ(found, (QStringList{u"供货商:G1"_s, u"客户:K1"_s, u"会员:H1"_s}));
    EXPECT_EQ(rows(finance::counterpartySql(u"一"_s)).size(), 2);
    EXPECT_EQ(rows(finance::counterpartySql(u"13800138000"_s)).size(), 1);
    EXPECT_EQ(rows(finance::counterpartySql(u"'%_"_s)).size(), 0);
}

// Member payment records of Tuesday beside the new member H1 that the finance days made (100 paid
// on joining), and records outside the period or of another branch that must not count.
class CompositeFigures : public FiguresOverBills
{
protected:
    struct Payment
    {
        int kind; // Fk_zt
        double ss, yh, xj, xyk, djq, czk, wx, zfb;
        QString nr, bz;
        QString at = u"2026-12-15 10:00:00"_s;
        QString branch = u"01"_s;
    };
    void pay(const Payment &p)
    {
        execDirect(u"INSERT INTO Member_Account_FKJL (Member_ID, Date_Time, Fk_zt, SS, YH, xj, xyk, djq, czk, wx, zfb, "
                   "NR, BZ, Chain_id, Consumption_ZT) VALUES ('H1', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"_s,
                   {p.at, p.kind, p.ss, p.yh, p.xj, p.xyk, p.djq, p.czk, p.wx, p.zfb, p.nr, p.bz, p.branch});
    }
    void consume(int kind, double price, double quantity, const QString &at = u"2026-12-15 10:00:00"_s)
    {
        execDirect(u"INSERT INTO Member_Consumption (Member_ID, Date_Time, zt, dj, sl, Chain_ID) VALUES ('H1', ?, ?, "
                   "?, ?, '01')"_s,
                   {at, kind, price, quantity});
    }
};

TEST_F(CompositeFigures, everyFigureIsWhatTheRecordsAddUpTo)
{
    // A second new member whose joining payment is also marked as a stored-value payment: it counts
    // among the new members only.
    execDirect(u"INSERT INTO Member (M_ID, M_Name, Add_RQ, Chain_ID) VALUES ('H2', '李四', '2026-12-15', '01')"_s);
    pay({0, 60, 0, 60, 0, 0, 0, 0, 0, u"储值卡交费"_s, u"添加会员时交费;实收60元，赠送0元"_s});
    pay({0, 200, 20, 150, 50, 0, 0, 0, 0, u"储值卡交费"_s, u""_s});                    // a top-up
    pay({1, 300, 0, 0, 0, 0, 0, 300, 0, u"套餐类型：洗车卡"_s, u"套餐交费;洗车卡"_s}); // a package
    pay({4, -50, 0, -50, 0, 0, 0, 0, 0, u"储值卡退费"_s, u""_s});
    pay({5, -30, 0, 0, 0, 0, 0, 0, -30, u"套餐退费"_s, u""_s});
    pay({2, 80, 5, 30, 0, 0, 50, 0, 0, u"会员消费"_s, u""_s});
    pay({3, 40, 0, 0, 0, 10, 30, 0, 0, u"会员还款"_s, u""_s});
    pay({0, 999, 0, 999, 0, 0, 0, 0, 0, u"储值卡交费"_s, u""_s, u"2026-12-16 00:00:00"_s}); // the day after
    pay({0, 777, 0, 777, 0, 0, 0, 0, 0, u"储值卡交费"_s, u""_s, u"2026-12-15 12:00:00"_s, u"02"_s});
    consume(1, 50, 1);
    consume(2, 15, 2);
    consume(3, 100, 1);
    consume(4, 20, 1);
    consume(1, 500, 1, u"2026-12-13 23:59:59"_s);

    // The finance days' H1 paid 100 on joining; H2 60.
    const double newPaid = 100 + 60;
    const double paymentsPaid = 200 + 300;
    const double refunded = 50 + 30;
    const double consumptionPaid = 80;
    const double repaid = 40;
    const std::map<QString, double> want{
        {u"新增会员数"_s, 2},
        {u"新增会员储值卡交费"_s, newPaid},
        {u"新增会员套餐交费"_s, 0},
        {u"新增会员实收"_s, newPaid},
        {u"新增会员现金"_s, 100 + 60}, // H1's 100 in cash through the new-member form
        {u"会员交费储值卡交费"_s, 200},
        {u"会员交费套餐交费"_s, 300},
        {u"会员交费实收"_s, paymentsPaid},
        {u"会员交费现金"_s, 150},
        {u"会员交费信用卡"_s, 50},
        {u"会员交费微信"_s, 300},
        {u"储值卡退费"_s, 50},
        {u"套餐退费"_s, 30},
        {u"实退"_s, refunded},
        {u"会员退费现金"_s, 50},
        {u"会员退费支付宝"_s, 30},
        {u"单次护理"_s, 50},
        {u"产品消费"_s, 15 * 2},
        {u"套餐消费"_s, 100 + 20},
        {u"实收金额"_s, consumptionPaid},
        {u"会员消费现金"_s, 30},
        {u"会员消费储值卡"_s, 50},
        {u"会员还款代金券"_s, 10},
        {u"会员还款储值卡"_s, 30},
        {u"会员还款合计"_s, repaid},
        // The card paid 50 of the consumption and 30 of the repayment: counted when it was topped up.
        {u"营业总额"_s, newPaid + paymentsPaid - refunded + consumptionPaid + repaid - 50 - 30},
        {u"现金收入"_s, 100 + 60 + 150 - 50 + 30},
        {u"信用卡收入"_s, 50},
        {u"代金券收入"_s, 10},
        {u"微信收入"_s, 300},
        {u"支付宝收入"_s, -30},
        {u"储值卡消费"_s, 50 + 30},
    };
    const finance::CompositeFigures got = compositeFigures(QDate(2026, 12, 15), QDate(2026, 12, 15), u"01"_s);
    for (const QString &name : finance::compositeFigureNames()) {
        const auto it = want.find(name);
        EXPECT_NEAR(got.value(name).toDouble(), it == want.end() ? 0 : it->second, 0.00005) << name.toStdString();
    }

    // Another branch sees its own payment only; a period without business shows nothing.
    const finance::CompositeFigures other = compositeFigures(QDate(2026, 12, 15), QDate(2026, 12, 15), u"02"_s);
    EXPECT_EQ(other.value(u"会员交费实收"_s), Currency::fromInteger(777));
    EXPECT_EQ(other.value(u"营业总额"_s), Currency::fromInteger(777));
    const finance::CompositeFigures quiet = compositeFigures(QDate(2026, 10, 1), QDate(2026, 10, 31));
    for (const QString &name : finance::compositeFigureNames()) {
        EXPECT_TRUE(quiet.value(name).isZero()) << name.toStdString();
    }
}

} // namespace
