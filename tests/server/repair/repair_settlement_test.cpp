// The cost settlement through the wire: quotation, dispatch with two mechanics and a requisition
// with a changed and a dropped line settle as one repair bill that closes exactly what it took;
// a requisitioned part's stock moves once in all; another plate's documents stay open; refusals
// change nothing.
#include "repair_fixture.h"

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Begins with the whole of the fixture's plate, so a match by substring would confuse the two
// vehicles.
const QString longerPlate = u"粤B123456"_s;

// Builds a job of dispatch and requisition for one vehicle, and a second pair for a vehicle with a
// similar plate, then settles the first. The tests call SetUpJob() before settlement(), because
// the latter reads the numbers that SetUpJob() stores in the members. The stock figures show
// whether a requisitioned part is issued once or twice.
class RepairSettlement : public RepairFixture
{
protected:
    void SetUp() override
    {
        RepairFixture::SetUp();
        // The base may have skipped the test, and the receipt must not be sent then.
        if (IsSkipped()) {
            return;
        }
        receive(u"P2"_s, 10, 4);
    }
    // Returns the raw reply for the refusals; save() is the variant that expects success.
    Reply settleJob(const RepairFields &r, const QString &client = defaultClient)
    {
        return call(
            u"Save_Wxjsd"_s,
            {u"demo"_s, u""_s, u""_s, repairHeaderPacket(r), servicePacket(r), partPacket(r), commissionPacket(r)},
            client);
    }
    QString save(const QString &method, const QJsonArray &params)
    {
        const Reply reply = call(method, params);
        EXPECT_EQ(reply.code(), 0) << reply.text(0).toStdString();
        return reply.text(1);
    }
    QString dispatchOf(const RepairFields &r)
    {
        return save(u"Save_Pgd"_s,
                    {u"demo"_s, u""_s, u""_s, dispatchHeaderPacket(r), servicePacket(r), commissionPacket(r)});
    }
    QString requisitionOf(const RepairFields &r)
    {
        return save(u"Save_Lld"_s, {u"demo"_s, u""_s, u""_s, requisitionHeaderPacket(r), partPacket(r)});
    }
    qint64 lineOf(const QString &id, const QString &part)
    {
        return scalar(u"SELECT Auto_ID FROM lld WHERE id = ? AND P_ID = ?"_s, {id, part}).toLongLong();
    }
    // Adds the requisition lines' states and the open dispatches to the fixture's snapshot, since
    // a refused settlement could wrongly close either.
    QString jobSnapshot()
    {
        return (texts(u"SELECT id || ':' || Jszt FROM lld ORDER BY Auto_ID"_s) +
                texts(u"SELECT DISTINCT id FROM pgd ORDER BY id"_s))
                   .join(u" "_s) +
               repairSnapshot();
    }

    // The job of the fixture's vehicle: dispatched with two mechanics, P1 ×3 and P2 ×2
    // requisitioned; and a dispatch and a requisition of the longer plate that contains it.
    void SetUpJob()
    {
        RepairFields work = serviceBill();
        work.quotation = u"GJ202612140001"_s;
        dispatch = dispatchOf(work);
        RepairFields parts;
        parts.parts = {{u"P1"_s, 12, 3}, {u"P2"_s, 10, 2}};
        requisition = requisitionOf(parts);
        RepairFields other = serviceBill();
        other.plate = longerPlate;
        otherDispatch = dispatchOf(other);
        // The same fields now serve for a requisition: the plate stays, while the services and
        // commissions of the dispatch are removed.
        other.services.clear();
        other.commissions.clear();
        other.parts = {{u"P1"_s, 12, 1}};
        otherRequisition = requisitionOf(other);
    }
    // The settlement as the screen sends it: the dispatch's line, P1 billed 2 of the 3 taken, P2
    // dropped.
    RepairFields settlement()
    {
        // The requisition line is looked up on every call, which works after a settlement too,
        // because settled lines stay in the table. The payment is worked out last, from 90 of
        // labour and 2 × 12 of parts, 114 in all.
        RepairFields r = serviceBill();
        r.services[0].staff = u"手写的员工"_s; // the staff column follows the commission rows
        r.dispatches = dispatch;
        r.parts = {{u"P1"_s, 12, 2}};
        r.parts[0].requisitionLine = lineOf(requisition, u"P1"_s);
        r.paid = r.dueTotal();
        return r;
    }

    QString dispatch, requisition, otherDispatch, otherRequisition;
};

TEST_F(RepairSettlement, closesExactlyWhatItTookAndMovesARequisitionedPartOnce)
{
    SetUpJob();
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 6); // 10 − 3 − 1
    const QString number =
        save(u"Save_Wxjsd"_s, {u"demo"_s, u""_s, u""_s, repairHeaderPacket(settlement()), servicePacket(settlement()),
                               partPacket(settlement()), commissionPacket(settlement())});
    ASSERT_EQ(number, u"WX202612150001"_s);

    // From 6, the one piece taken but not billed comes back, giving 7. If the settlement issued
    // the billed 2 again, the stock would be 5.
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 7); // the billed 2 and the longer plate's 1
    // The dropped line returns its 2 pieces in full.
    EXPECT_DOUBLE_EQ(stockOf(u"P2"_s), 10);
    // The ledger shows the 2 billed, not the 3 taken.
    EXPECT_EQ(texts(u"SELECT P_ID || ':' || CAST(Unit_SL AS INTEGER) || ':' || LldYjzt FROM StockChange "
                    "WHERE id = ? AND wx_zt = 0"_s,
                    {number}),
              QStringList{u"P1:2:1"_s});
    // One distinct state covers both lines, so the dropped P2 line is closed along with the billed
    // one.
    EXPECT_EQ(texts(u"SELECT DISTINCT Jszt FROM lld WHERE id = ?"_s, {requisition}), QStringList{u"1"_s});
    EXPECT_EQ(texts(u"SELECT DISTINCT Jszt FROM lld WHERE id = ?"_s, {otherRequisition}), QStringList{u"0"_s});
    EXPECT_EQ(texts(u"SELECT DISTINCT id FROM pgd"_s), QStringList{otherDispatch});
    // The job's commission rows have left the dispatch table; the next check finds them under the
    // bill.
    EXPECT_EQ(texts(u"SELECT DISTINCT djid FROM Pgd_Items_Ygtc"_s), QStringList{otherDispatch});
    EXPECT_EQ(texts(u"SELECT ygmc FROM Items_Ygtc WHERE djid = ? ORDER BY ygid"_s, {number}),
              (QStringList{u"王工"_s, u"李工"_s}));
    // The name written by hand in settlement() is replaced by those of the commission rows.
    EXPECT_EQ(texts(u"SELECT Personnel_Name_wx FROM StockChange WHERE id = ? AND wx_zt = 1"_s, {number}),
              QStringList{u"王工;李工;"_s});
    // settlement() sets no quotation, so it was reached through the dispatch.
    EXPECT_EQ(scalar(u"SELECT MAX(XS_ZT) || '/' || MAX(Wxdid) FROM Quotations"_s).toString(), u"3/"_s + number);
    EXPECT_EQ(booksViolations(), QStringList());
}

TEST_F(RepairSettlement, aRequisitionWhoseOnlyLineIsDroppedEndsAndGivesItsStockBack)
{
    SetUpJob();
    RepairFields single;
    single.parts = {{u"P2"_s, 10, 1}};
    const QString onlyLine = requisitionOf(single);
    EXPECT_DOUBLE_EQ(stockOf(u"P2"_s), 7); // 10 − 2 − 1
    // The screen dropped the single requisition's one line; the header still names it.
    RepairFields r = settlement();
    // No part line points to the second requisition, so its number in this comma-separated list is
    // the one sign that the job includes it.
    r.requisitions = requisition + u","_s + onlyLine;
    save(u"Save_Wxjsd"_s,
         {u"demo"_s, u""_s, u""_s, repairHeaderPacket(r), servicePacket(r), partPacket(r), commissionPacket(r)});
    EXPECT_EQ(texts(u"SELECT DISTINCT Jszt FROM lld WHERE id = ?"_s, {onlyLine}), QStringList{u"1"_s});
    // Both dropped lines come back, 7 + 2 + 1 = 10.
    EXPECT_DOUBLE_EQ(stockOf(u"P2"_s), 10);
    EXPECT_EQ(texts(u"SELECT DISTINCT Jszt FROM lld WHERE id = ?"_s, {otherRequisition}), QStringList{u"0"_s});
    EXPECT_EQ(booksViolations(), QStringList());
}

TEST_F(RepairSettlement, refusalsChangeNothing)
{
    SetUpJob();
    logInClerk({25});
    struct Case
    {
        const char *why;
        std::function<void(RepairFields &)> change;
        QString refusal;
        QString client = defaultClient;
    };
    // Each change leaves the rest of the settlement valid. The cases with the longer plate use
    // documents that exist and are open, so nothing but the vehicle can be the reason for refusal.
    const Case cases[] = {
        {"the longer plate's requisition",
         [this](RepairFields &r) { r.parts[0].requisitionLine = lineOf(otherRequisition, u"P1"_s); },
         u"不是车辆[粤B12345]的领料单"_s},
        {"the longer plate's dispatch", [this](RepairFields &r) { r.dispatches = otherDispatch; },
         u"不是车辆[粤B12345]的派工单"_s},
        {"a dispatch gone", [](RepairFields &r) { r.dispatches = u"PG000"_s; }, u"派工单[PG000]已经结算或删除"_s},
        {"a requisition gone", [](RepairFields &r) { r.requisitions = u"LL000"_s; }, u"领料单[LL000]已经结算或删除"_s},
        {"the longer plate's requisition named", [this](RepairFields &r) { r.requisitions = otherRequisition; },
         u"不是车辆[粤B12345]的领料单"_s},
        {"a requisition line gone", [](RepairFields &r) { r.parts[0].requisitionLine = 999999; }, u"已经删除"_s},
        {"another part on the line", [](RepairFields &r) { r.parts[0].part = u"P2"_s; }, u"与领料单中的配件[P1]不符"_s},
        {"one line named twice",
         [this](RepairFields &r) {
             r.parts << r.parts[0];
             // The added line raises the amount due; the payment follows it, so that the refusal
             // is about the line and not the money.
             r.paid = r.dueTotal();
         },
         u"重复结算"_s},
        {"a transferred part",
         [](RepairFields &r) {
             r.parts << PartFields{u"P2"_s, 10, 1, 1, mainWarehouse, 4, 0, TransferFields{u"G1"_s, 4, 1}};
             r.paid = r.dueTotal();
         },
         u"费用结算单不能有调货配件"_s},
        {"without the settlement's save right", [](RepairFields &r) { r.operatorName = u"clerk"_s; },
         u"您没有权限操作该功能！"_s, clerk},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Earlier refusals left the requisition open, so its line can still be billed in each
        // round.
        RepairFields r = settlement();
        c.change(r);
        const QString before = jobSnapshot();
        expectRefused(settleJob(r, c.client), c.refusal);
        EXPECT_EQ(jobSnapshot(), before);
    }
    // Settled once, the same documents are not taken again.
    expectOk(settleJob(settlement()));
    const QString before = jobSnapshot();
    RepairFields again = settlement();
    // Without the dispatch, the settled requisition line is what remains to be refused.
    again.dispatches.clear();
    expectRefused(settleJob(again), u"已经结算，不能再次结算"_s);
    again = settlement();
    // The reverse of the step before: P1 becomes an ordinary part from stock, which leaves the
    // settled dispatch as the reason.
    again.parts[0].requisitionLine = 0;
    expectRefused(settleJob(again), u"派工单[%1]已经结算或删除"_s.arg(dispatch));
    EXPECT_EQ(jobSnapshot(), before);
}

} // namespace
