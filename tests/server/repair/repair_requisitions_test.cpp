// Requisitions through the wire: the parts leave stock once, at the cost of the moment, with no
// ledger row; deleting a line or the whole requisition puts them back; a settled one is neither
// changed nor deleted; re-pricing keeps the total in step; refusals change nothing; the books
// check counts the unsettled lines as issued.
#include "repair_fixture.h"

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives a requisition through saving, re-pricing and deletion, and watches the lld rows, the
// stock, the supplier's balance and the quotation's state. Most checks start from threeKinds(),
// whose lines cover the ways a part can be supplied. Refusals are proved by comparing
// requisitionSnapshot() before and after.
class RepairRequisitions : public RepairFixture
{
protected:
    Reply requisition(const RepairFields &r, const QString &client = defaultClient)
    {
        return call(u"Save_Lld"_s, {u"demo"_s, u""_s, u""_s, requisitionHeaderPacket(r), partPacket(r)}, client);
    }
    QString requisitioned(const RepairFields &r)
    {
        const Reply reply = requisition(r);
        EXPECT_EQ(reply.code(), 0) << reply.text(0).toStdString();
        return reply.text(1);
    }
    // The plate goes along with the number because the server must find both together; the tests
    // pass near-miss plates to prove it.
    Reply deleteWhole(const QString &id, const QString &carNo, const QString &client = defaultClient)
    {
        return call(u"Delete_Lld"_s, {u"demo"_s, u""_s, id, carNo, u"admin"_s}, client);
    }
    Reply deleteLine(const QString &id, const QString &carNo, qint64 line)
    {
        return call(u"Delete_Lld_Pj"_s, {u"demo"_s, u""_s, id, carNo, u"admin"_s, QString::number(line)});
    }
    // The rate uses the same Currency wire form as the price. The line goes as an integer here,
    // while deleteLine() sends it as text.
    Reply reprice(qint64 line, double price, double rate, const QString &client = defaultClient)
    {
        return call(
            u"Update_Lld_Price"_s,
            {u"demo"_s, u""_s, int(line), Currency::fromDouble(price)->toWire(), Currency::fromDouble(rate)->toWire()},
            client);
    }
    // Amounts are compared in whole units, and repairSnapshot() adds the fixture's own tables to
    // the comparison.
    QString requisitionSnapshot()
    {
        return texts(u"SELECT id || ':' || P_ID || ':' || Jszt || ':' || CAST(dj AS INTEGER) || ':' || "
                     "CAST(pj_je AS INTEGER) FROM lld ORDER BY Auto_ID"_s)
                   .join(u" "_s) +
               repairSnapshot();
    }
    // Relies on the part occurring once in the requisition; threeKinds() keeps to that.
    qint64 lineOf(const QString &id, const QString &part)
    {
        return scalar(u"SELECT Auto_ID FROM lld WHERE id = ? AND P_ID = ?"_s, {id, part}).toLongLong();
    }
    // Three of P1 from stock, a temporary part, and P2 bought in from G1 (3 at 4.00, 2 issued), for
    // the fixture's quotation.
    static RepairFields threeKinds()
    {
        // The total is 3 × 12 + 30 + 2 × 10 = 86, and the purchase from G1 comes to 3 × 4 = 12.
        // The tests below rest on both sums.
        RepairFields r;
        r.quotation = u"GJ202612140001"_s;
        r.parts = {{u"P1"_s, 12, 3},
                   {u"临时配件"_s, 30, 1, 1, mainWarehouse, 20, 1},
                   {u"P2"_s, 10, 2, 1, mainWarehouse, 4, 0, TransferFields{u"G1"_s, 4, 3, true}}};
        return r;
    }
};

TEST_F(RepairRequisitions, partsLeaveStockOnceAtTheirCostAndComeBackOnDelete)
{
    const QString number = requisitioned(threeKinds());
    EXPECT_EQ(number, u"LL202612150001"_s);
    // P1 goes from 10 to 7; P2 starts at none, gains the 3 bought in and loses the 2 issued, which
    // leaves 1.
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 7);
    EXPECT_DOUBLE_EQ(stockOf(u"P2"_s), 1);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM StockChange WHERE id = ?"_s, {number}).toInt(), 0);
    // The cost is 5 for P1 from stock, the entered 20 for the temporary part and the purchase
    // price 4 for P2. The requisition's total of 86 is repeated on its rows, and just the
    // temporary part carries its own name.
    EXPECT_EQ(texts(u"SELECT P_ID || ':' || Jszt || ':' || CAST(cb AS INTEGER) || ':' || TempSpxx_Kc_SP || ':' || "
                    "TempSpxx_Spmc || ':' || CAST(pj_je AS INTEGER) || ':' || Car_NO FROM lld WHERE id = ? "
                    "ORDER BY Auto_ID"_s,
                    {number}),
              (QStringList{u"P1:0:5:0::86:"_s + plate, u"临时配件:0:20:1:名称临时配件:86:"_s + plate,
                           u"P2:0:4:0::86:"_s + plate}));
    EXPECT_EQ(scalar(u"SELECT MAX(XS_ZT) FROM Quotations"_s).toInt(), 2);
    // The supplier is owed for the 3 pieces bought, not for the 2 issued.
    EXPECT_EQ(money(u"SELECT Provide_Money FROM ProvideBasic WHERE Provide_id = 'G1'"_s), Currency::fromInteger(12));
    EXPECT_EQ(booksViolations(), QStringList());

    // A dispatch afterwards leaves the quotation where it is.
    RepairFields work = serviceBill();
    work.quotation = u"GJ202612140001"_s;
    // A dispatch alone would put the quotation at 1; coming after a requisition it must not lower
    // the 2.
    expectOk(call(u"Save_Pgd"_s,
                  {u"demo"_s, u""_s, u""_s, dispatchHeaderPacket(work), servicePacket(work), commissionPacket(work)}));
    EXPECT_EQ(scalar(u"SELECT MAX(XS_ZT) FROM Quotations"_s).toInt(), 2);

    // One line back, then the rest: the stock returns, the total follows, the books agree.
    expectOk(deleteLine(number, plate, lineOf(number, u"P1"_s)));
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 10);
    // 86 less P1's 36 leaves 50. MAX serves because the remaining rows repeat the same total.
    EXPECT_EQ(money(u"SELECT MAX(pj_je) FROM lld WHERE id = ?"_s, {number}), Currency::fromInteger(50));
    EXPECT_EQ(booksViolations(), QStringList());
    expectOk(deleteWhole(number, plate));
    // Deleting returns the 2 issued pieces, while the purchase from G1 stands, so P2 ends at 3 and
    // not at its starting level.
    EXPECT_DOUBLE_EQ(stockOf(u"P2"_s), 3);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM lld"_s).toInt(), 0);
    EXPECT_EQ(booksViolations(), QStringList());
}

TEST_F(RepairRequisitions, aSettledRequisitionOrAnotherPlatesIsNeitherChangedNorDeleted)
{
    const QString number = requisitioned(threeKinds());
    // The clerk must lack the rights to delete and to change prices, as two of the cases below
    // expect.
    logInClerk({3, 18});
    const qint64 line = lineOf(number, u"P1"_s);
    struct Case
    {
        const char *why;
        // The cases hold calls still to be made, so each request runs inside the loop after its
        // snapshot has been taken.
        std::function<Reply()> call;
        QString refusal;
    };
    // With the plate 粤B12345, the first two cases send 粤B123456 and 粤B1234. A search by substring
    // could accept one of them, so the plate must match exactly.
    const Case cases[] = {
        {"a longer plate that contains it", [&] { return deleteWhole(number, plate + u"6"_s); }, u"不存在"_s},
        {"a shorter plate inside it", [&] { return deleteWhole(number, plate.left(6)); }, u"不存在"_s},
        {"without the delete right", [&] { return deleteWhole(number, plate, clerk); }, u"您没有权限操作该功能！"_s},
        {"without the price right", [&] { return reprice(line, 11, 1, clerk); }, u"您没有权限操作该功能！"_s},
        {"a negative price", [&] { return reprice(line, -1, 1); }, u"单价不能为负数"_s},
        {"a rate above 1", [&] { return reprice(line, 11, 1.2); }, u"折扣率必须在0到1之间"_s},
        {"a line gone", [&] { return reprice(999999, 11, 1); }, u"领料单中没有该配件"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const QString before = requisitionSnapshot();
        expectRefused(c.call(), c.refusal);
        EXPECT_EQ(requisitionSnapshot(), before);
    }

    expectOk(reprice(line, 11, 0.5));
    // The last column is cut off by left(6), which keeps just "11:0.5"; the total is checked as
    // money in the next step.
    EXPECT_EQ(texts(u"SELECT CAST(dj AS INTEGER) || ':' || dzl || ':' || pj_je FROM lld WHERE Auto_ID = ?"_s, {line})
                  .value(0)
                  .left(6),
              u"11:0.5"_s);
    // P1 now comes to 3 × 11 × 0.5 = 16.5, and with the 30 and 20 of the other lines the total is
    // 66.5.
    EXPECT_EQ(money(u"SELECT MAX(pj_je) FROM lld WHERE id = ?"_s, {number}), Currency::parse(u"66.5").value());

    // Settled by hand, without the settlement's ledger rows: the books check would rightly object.
    execDirect(u"UPDATE lld SET Jszt = 1"_s);
    m_booksBroken = true;
    // Taken after the state was set by hand, so that this change does not count against the
    // refusals.
    const QString before = requisitionSnapshot();
    expectRefused(reprice(line, 12, 1), u"已结算的领料单不能修改价格！"_s);
    expectRefused(deleteLine(number, plate, line), u"已结算的领料单不能修改或删除！"_s);
    expectRefused(deleteWhole(number, plate), u"已结算的领料单不能修改或删除！"_s);
    EXPECT_EQ(requisitionSnapshot(), before);
}

TEST_F(RepairRequisitions, refusalsWriteNothing)
{
    logInClerk({3});
    struct Case
    {
        const char *why;
        std::function<void(RepairFields &)> change;
        QString refusal;
        QString client = defaultClient;
    };
    // Each case departs from threeKinds() in one respect: 11 pieces against a stock of 10, a total
    // of 40 against 3 × 12 = 36, or 4 issued against 3 bought in. The price case also switches
    // operator and client to the clerk, since the default client may set a price of its own.
    const Case cases[] = {
        {"no lines", [](RepairFields &r) { r.parts.clear(); }, u"领料单没有配件明细"_s},
        {"a stock shortfall", [](RepairFields &r) { r.parts[0].quantity = 11; },
         u"配件编号[P1]，库存数量[10]，出库数量[11]"_s},
        {"a rate above 1", [](RepairFields &r) { r.parts[0].rate = 1.5; }, u"折扣率必须大于0且不大于1"_s},
        {"a line total off", [](RepairFields &r) { r.parts[0].total = 40; }, u"配件[P1]的金额[40.00]"_s},
        {"an unknown part", [](RepairFields &r) { r.parts[0].part = u"P9"_s; }, u"配件[P9]不存在"_s},
        {"more issued than bought in", [](RepairFields &r) { r.parts[2].quantity = 4; },
         u"调货配件[P2]的出库数量[4]超过调入数量[3]"_s},
        {"a quotation gone", [](RepairFields &r) { r.quotation = u"GJ000"_s; }, u"报价单[GJ000]不存在"_s},
        {"a price of its own without the price right",
         [](RepairFields &r) { r.operatorName = u"clerk"_s, r.parts[0].price = 13; }, u"配件[P1]的单价[13.00]"_s,
         clerk},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Built anew in each round, so one case's change cannot cause the next one's refusal.
        RepairFields r = threeKinds();
        c.change(r);
        const QString before = requisitionSnapshot();
        expectRefused(requisition(r, c.client), c.refusal);
        EXPECT_EQ(requisitionSnapshot(), before);
    }
    execDirect(u"UPDATE Quotations SET XS_ZT = 3"_s);
    // The clerk is not logged in again, so the changed rights have to count for a session that is
    // already open.
    execDirect(u"UPDATE Users SET U_Wx = ? WHERE U_Name = 'clerk'"_s, {QString(30, u'0')});
    const QString before = requisitionSnapshot();
    expectRefused(requisition(threeKinds()), u"报价单[GJ202612140001]已经结算"_s);
    RepairFields mine = threeKinds();
    mine.operatorName = u"clerk"_s;
    // The quotation is settled by now as well, yet the missing right is what gets reported.
    expectRefused(requisition(mine, clerk), u"您没有权限操作该功能！"_s);
    EXPECT_EQ(requisitionSnapshot(), before);
}

} // namespace
