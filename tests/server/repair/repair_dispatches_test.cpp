// Dispatches through the wire: lines and mechanics' commissions kept without stock or money, a
// reloaded dispatch replaced rather than doubled, the quotation's job state only raised, refusals
// that write nothing and deletes that take the commissions along.
#include "repair_fixture.h"

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

class RepairDispatches : public RepairFixture
{
protected:
    // The number of the dispatch to be replaced travels in the header packet; an empty one asks
    // for a new dispatch.
    Reply dispatch(const RepairFields &r, const QString &replaced = {}, const QString &client = defaultClient)
    {
        return call(u"Save_Pgd"_s,
                    {u"demo"_s, u""_s, u""_s, dispatchHeaderPacket(r, replaced), servicePacket(r), commissionPacket(r)},
                    client);
    }
    // The failure is reported with EXPECT because the fatal ASSERT macros only compile in
    // functions returning void. After a failure the test goes on with whatever stands in the
    // reply's second text.
    QString dispatched(const RepairFields &r, const QString &replaced = {})
    {
        const Reply reply = dispatch(r, replaced);
        EXPECT_EQ(reply.code(), 0) << reply.text(0).toStdString();
        return reply.text(1);
    }
    Reply deleteDispatch(const QString &id, const QString &client = defaultClient)
    {
        return call(u"Delete_Pgd"_s, {u"demo"_s, u""_s, id}, client);
    }
    // Dispatch lines and commissions are listed row by row, so a replaced or reassigned one shows
    // even when the counts stay equal. The repair snapshot adds the books and the sum of the
    // quotations' states.
    QString dispatchSnapshot()
    {
        return (texts(u"SELECT id || ':' || P_ID || ':' || tc_id FROM pgd ORDER BY Auto_ID"_s) +
                texts(u"SELECT djid || ':' || tc_id || ':' || ygid FROM Pgd_Items_Ygtc ORDER BY djid, tc_id, ygid"_s))
                   .join(u" "_s) +
               repairSnapshot();
    }
    // Two service lines of the fixture's quotation, the first done by two mechanics.
    static RepairFields twoMechanics()
    {
        RepairFields r = serviceBill();
        r.quotation = u"GJ202612140001"_s;
        r.services << ServiceFields{7002, u"R2"_s, 50, 1, 1, u"王工;"_s, {}};
        r.commissions << CommissionFields{7002, u"Y1"_s, u"王工"_s, 6};
        return r;
    }
};

TEST_F(RepairDispatches, aDispatchKeepsLinesAndCommissionsAndMovesNothingButTheJobState)
{
    // The books without the bill counter, which numbers dispatches too.
    const QString stockAndMoney = u"SELECT (SELECT COUNT(*) FROM StockChange) || '/' || (SELECT SUM(Part_SL) FROM "
                                  "Stock) || '/' || (SELECT SUM(C_Money) FROM CustomerBasic) || '/' || (SELECT "
                                  "SUM(dqje) FROM Settlement)"_s;
    const QString books = scalar(stockAndMoney).toString();
    const QString number = dispatched(twoMechanics());
    EXPECT_EQ(number, u"PG202612150001"_s);
    // The amount is that of the whole dispatch and is repeated on each line: 100 at a rate of 0.9
    // gives 90, and with the 50 of R2 that makes 140.
    EXPECT_EQ(texts(u"SELECT P_ID || ':' || tc_id || ':' || Personnel_Name_wx || ':' || Quotations_ID || ':' || "
                    "CAST(WX_je AS INTEGER) || ':' || CarNO FROM pgd WHERE id = ? ORDER BY Auto_ID"_s,
                    {number}),
              (QStringList{u"R1:7001:王工;李工;:GJ202612140001:140:"_s + plate,
                           u"R2:7002:王工;:GJ202612140001:140:"_s + plate}));
    EXPECT_EQ(texts(u"SELECT tc_id || ':' || ygmc || ':' || CAST(tcje AS INTEGER) FROM Pgd_Items_Ygtc WHERE djid = ? "
                    "ORDER BY tc_id, ygid"_s,
                    {number}),
              (QStringList{u"7001:王工:20"_s, u"7001:李工:9"_s, u"7002:王工:6"_s}));
    // The quotation starts at 0 in the fixture, so this 1 was set by saving the dispatch.
    EXPECT_EQ(scalar(u"SELECT MAX(XS_ZT) FROM Quotations WHERE id = 'GJ202612140001'"_s).toInt(), 1);
    EXPECT_EQ(scalar(stockAndMoney).toString(), books);

    // Reloaded and saved twice: still one dispatch, its lines and commissions replaced; a quotation
    // already further on keeps its state.
    execDirect(u"UPDATE Quotations SET XS_ZT = 2"_s);
    // Dropping R2 takes its commission along, as a commission without a line would be refused. One
    // line and the two commissions of 7001 remain, which are the numbers expected below.
    RepairFields reloaded = twoMechanics();
    reloaded.services.removeLast();
    reloaded.commissions.removeLast();
    EXPECT_EQ(dispatched(reloaded, number), number);
    EXPECT_EQ(dispatched(reloaded, number), number);
    EXPECT_EQ(texts(u"SELECT DISTINCT id FROM pgd"_s), QStringList{number});
    EXPECT_EQ(texts(u"SELECT P_ID FROM pgd"_s), QStringList{u"R1"_s});
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Pgd_Items_Ygtc"_s).toInt(), 2);
    EXPECT_EQ(scalar(u"SELECT MAX(XS_ZT) FROM Quotations"_s).toInt(), 2);
}

TEST_F(RepairDispatches, refusalsWriteNothing)
{
    const QString open = dispatched(twoMechanics());
    // Position 4 of U_Wx is the price right that the last case needs to be missing.
    logInClerk({4});
    struct Case
    {
        const char *why;
        std::function<void(RepairFields &)> change;
        QString replaced;
        QString refusal;
        QString client = defaultClient;
    };
    // The order of the checks is part of some cases. Giving the second line the key 7001 also
    // leaves the commission for 7002 without a line, yet the repeated key is what has to be named.
    // The price case sets the first line's rate to 1, so that its discount cannot be refused in
    // place of the 40 asked for R2, which costs 50.
    const Case cases[] = {
        {"a dispatch gone", [](RepairFields &) {}, u"PG000"_s, u"派工单[PG000]不存在或已经结算"_s},
        {"a quotation gone", [](RepairFields &r) { r.quotation = u"GJ000"_s; }, {}, u"报价单[GJ000]不存在"_s},
        {"a key used twice", [](RepairFields &r) { r.services[1].key = 7001; }, {}, u"行号[7001]重复"_s},
        {"a commission without its line",
         [](RepairFields &r) { r.commissions[2].key = 9; },
         {},
         u"员工[王工]的提成没有对应的维修项目"_s},
        {"a rate above 1", [](RepairFields &r) { r.services[1].rate = 1.5; }, {}, u"折扣率必须大于0且不大于1"_s},
        {"a commission rate above 100 %", [](RepairFields &r) { r.commissions[1].rate = 101; }, {}, u"不能大于100%"_s},
        {"no lines", [](RepairFields &r) { r.services.clear(), r.commissions.clear(); }, {}, u"没有维修项目"_s},
        {"a price of its own without the price right",
         [](RepairFields &r) { r.operatorName = u"clerk"_s, r.services[0].rate = 1, r.services[1].price = 40; },
         {},
         u"维修项目[R2]的单价应为[50.00]"_s,
         clerk},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        RepairFields r = twoMechanics();
        c.change(r);
        // The snapshot is taken anew for each case, so a refusal that does write is reported under
        // its own trace.
        const QString before = dispatchSnapshot();
        expectRefused(dispatch(r, c.replaced, c.client), c.refusal);
        EXPECT_EQ(dispatchSnapshot(), before);
    }
    // A settled quotation takes no dispatch.
    execDirect(u"UPDATE Quotations SET XS_ZT = 3"_s);
    // The state set directly above is part of the snapshot's sum, so the snapshot has to come
    // after it.
    const QString before = dispatchSnapshot();
    // Naming an existing dispatch of this quotation does not help: once the quotation is settled,
    // replacing is refused like adding.
    expectRefused(dispatch(twoMechanics(), open), u"报价单[GJ202612140001]已经结算"_s);
    execDirect(u"UPDATE Users SET U_Wx = ? WHERE U_Name = 'clerk'"_s, {QString(30, u'0')});
    RepairFields mine = twoMechanics();
    mine.operatorName = u"clerk"_s;
    expectRefused(dispatch(mine, {}, clerk), u"您没有权限操作该功能！"_s);
    EXPECT_EQ(dispatchSnapshot(), before);
}

TEST_F(RepairDispatches, aDeleteTakesTheCommissionsAlongAndRefusesSettledDispatches)
{
    // Two dispatches are open and one bill is settled before the deletes begin. The second
    // dispatch is there to show that a delete reaches only the number it was given.
    const QString gone = dispatched(twoMechanics());
    RepairFields other = serviceBill();
    other.plate = u"粤B123456"_s;
    const QString kept = dispatched(other);
    RepairFields bill = serviceBill();
    // The service line comes to 100 at 0.9, so 90 pays the bill in full.
    bill.paid = 90;
    const QString settledBill = settled(bill);

    // Only position 16 of U_Wx is taken away, so the clerk's refusal hangs on the right to delete.
    // The two refusals after it come through the default client and concern the dispatch itself.
    logInClerk({16});
    const QString before = dispatchSnapshot();
    expectRefused(deleteDispatch(gone, clerk), u"您没有权限操作该功能！"_s);
    expectRefused(deleteDispatch(settledBill), u"已结算的派工单不能删除！"_s);
    expectRefused(deleteDispatch(u"PG000"_s), u"派工单[PG000]不存在"_s);
    EXPECT_EQ(dispatchSnapshot(), before);

    expectOk(deleteDispatch(gone));
    EXPECT_EQ(texts(u"SELECT DISTINCT id FROM pgd"_s), QStringList{kept});
    // The remaining commissions all belong to the kept dispatch, so the delete was limited by
    // number in this table too.
    EXPECT_EQ(texts(u"SELECT DISTINCT djid FROM Pgd_Items_Ygtc"_s), QStringList{kept});
}

} // namespace
