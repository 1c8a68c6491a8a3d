// Reverse settlement of repair bills through Update_Fjz_Ckd: the bill comes back as the open
// temporary repair bill of its own number, its stock and money undone and its commissions moved,
// and settled again from there it counts its commissions once and settles its quotation again;
// what cannot be undone is refused with nothing changed.
#include "repair_fixture.h"

#include <bill_kind.h>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The fixture's own quotation, which the tests below settle, reopen and settle again.
const QString quotation = u"GJ202612140001"_s;

// Settles repair bills, reverses them and settles them again from the temporary bill that the
// reversal leaves. The checks follow the stock, the money, the commissions and the quotation at
// each stage, and booksViolations() compares the books as a whole. Bills come from both the quick
// order and the cost settlement, since the latter also has a dispatch and perhaps a requisition
// behind it.
class RepairReversal : public RepairFixture
{
protected:
    // For the documents that must save without trouble; the returned text is the new document's
    // number.
    QString save(const QString &method, const QJsonArray &params)
    {
        const Reply reply = call(method, params);
        EXPECT_EQ(reply.code(), 0) << reply.text(0).toStdString();
        return reply.text(1);
    }
    // Everything a reversal touches.
    QString reversalSnapshot()
    {
        // COALESCE keeps a row visible when Wxdid is null, because joining null to a string in SQL
        // gives null.
        return (texts(u"SELECT id || ':' || Dj_zt FROM PJ_CK ORDER BY id"_s) +
                texts(u"SELECT id || ':' || zt || ':' || SaveZT FROM TempSheet ORDER BY Auto_ID"_s) +
                texts(u"SELECT XS_ZT || ':' || COALESCE(Wxdid, '') FROM Quotations"_s) +
                texts(u"SELECT id || ':' || Jszt FROM lld ORDER BY Auto_ID"_s))
                   .join(u" "_s) +
               repairSnapshot();
    }
    // One entry per line as kind, part or service, commission link and quantity. Parts have kind 0
    // and sort before services with kind 1.
    QStringList sheetLines(const QString &id)
    {
        return texts(u"SELECT wx_zt || ':' || P_ID || ':' || COALESCE(Tc_ID, 0) || ':' || CAST(sl AS INTEGER) "
                     "FROM TempSheet WHERE id = ? ORDER BY wx_zt, P_ID"_s,
                     {id});
    }
};

TEST_F(RepairReversal, aQuickOrderReversedAndSettledAgainCountsItsCommissionsOnce)
{
    RepairFields r = serviceBill(); // 90 of labour
    r.quotation = quotation;
    r.parts = {{u"P1"_s, 12, 2},
               // Bought in from G1: 3 at 4.00 on account, 2 of them fitted.
               {u"P2"_s, 10, 2, 1, mainWarehouse, 4, 0, TransferFields{u"G1"_s, 4, 3, true}}};
    r.paid = 50; // due 24 + 20 + 90 = 134
    // Read before the bill is settled, so the reversal can be shown to take back exactly the 50
    // paid.
    const Currency cashBefore = money(u"SELECT dqje FROM Settlement WHERE Settlement = ?"_s, {cash});
    const QString number = settled(r);
    ASSERT_FALSE(number.isEmpty());
    ASSERT_EQ(reverse(u"Update_Fjz_Ckd"_s, number, u"反结账"_s, u"admin"_s, defaultClient).code(), 0);

    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM PJ_CK WHERE id = ?"_s, {number}).toInt(), 0);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM StockChange WHERE id = ?"_s, {number}).toInt(), 0);
    // The 2 pieces sold are back on the 8 that were left.
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 10);
    // The transfer's receipt stands: its three pieces are in stock and still owed to the supplier.
    EXPECT_DOUBLE_EQ(stockOf(u"P2"_s), 3);
    EXPECT_EQ(money(u"SELECT Provide_Money FROM ProvideBasic WHERE Provide_id = 'G1'"_s), Currency::fromInteger(12));
    // Of the 134 due 50 were paid, so 84 had gone on the customer's account and must be gone from
    // it again.
    EXPECT_EQ(money(u"SELECT C_Money FROM CustomerBasic WHERE C_ID = 'K1'"_s), Currency());
    EXPECT_EQ(money(u"SELECT dqje FROM Settlement WHERE Settlement = ?"_s, {cash}), cashBefore);

    // One distinct row means that the lines agree: type 6, not yet settled (SaveZT 0), and still
    // naming the quotation and the plate.
    EXPECT_EQ(texts(u"SELECT DISTINCT zt || ':' || SaveZT || ':' || DD_ID || ':' || CarNO FROM TempSheet "
                    "WHERE id = ?"_s,
                    {number}),
              QStringList{u"6:0:"_s + quotation + u":"_s + plate});
    // P2 comes back with the 2 fitted, not the 3 bought in. The 7001 on the service line ties it
    // to its commission rows.
    EXPECT_EQ(sheetLines(number), (QStringList{u"0:P1:0:2"_s, u"0:P2:0:2"_s, u"1:R1:7001:1"_s}));
    // The commissions wait with the temporary bill under the same 7001, with their kind of
    // calculation kept.
    EXPECT_EQ(
        texts(u"SELECT ygmc || '/' || Tc_ID || '/' || tczt FROM Temp_Ygtc WHERE djid = ? ORDER BY ygid"_s, {number}),
        (QStringList{u"王工/7001/按固定金额"_s, u"李工/7001/按百分比"_s}));
    // Were they left here as well, settling again would count them twice.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Items_Ygtc"_s).toInt(), 0);
    // The quotation is open again and no longer names a repair bill.
    EXPECT_EQ(scalar(u"SELECT XS_ZT || ':' || COALESCE(Wxdid, '') FROM Quotations"_s).toString(), u"0:"_s);
    EXPECT_EQ(booksViolations(), QStringList());

    // Completed from the temporary bill, which names no quotation: the bill's is settled again.
    RepairFields again = serviceBill();
    again.temporary = number;
    // P2 is sent without its transfer this time: the 3 pieces are already in stock, and a second
    // transfer would buy them again.
    again.parts = {{u"P1"_s, 12, 2}, {u"P2"_s, 10, 2}};
    again.paid = again.dueTotal();
    const QString second = settled(again);
    ASSERT_FALSE(second.isEmpty());
    // Settling gives the bill a number of its own; the old number remains with the temporary bill,
    // which is now closed with SaveZT 1.
    EXPECT_NE(second, number);
    EXPECT_EQ(texts(u"SELECT DISTINCT SaveZT FROM TempSheet WHERE id = ?"_s, {number}), QStringList{u"1"_s});
    EXPECT_EQ(texts(u"SELECT DISTINCT djid FROM Items_Ygtc"_s), QStringList{second});
    // Counted twice, the commissions would add up to 58.
    EXPECT_EQ(money(u"SELECT SUM(tcje) FROM Items_Ygtc"_s), Currency::fromInteger(29));
    EXPECT_EQ(scalar(u"SELECT XS_ZT || ':' || Wxdid FROM Quotations"_s).toString(), u"3:"_s + second);
    // P1 falls from 10 to 8 and P2 from 3 to 1, each by the 2 pieces billed.
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 8);
    EXPECT_DOUBLE_EQ(stockOf(u"P2"_s), 1);
    EXPECT_EQ(booksViolations(), QStringList());
}

// A member's bill paid partly from the card: the card gets its 60 back, its record is hidden, and
// the bill settled again takes it once more.
TEST_F(RepairReversal, aMembersBillGivesTheCardBackWhatItTook)
{
    RepairFields r = serviceBill(); // 90
    r.party = u"H1"_s;
    r.partyKind = 1;
    r.paid = 30;
    // 30 in cash and 60 from the card make up the 90 due, so the card falls from 100 to 40,
    // returns to 100 on reversal and ends at 40.
    r.deduction = 60;
    const QString number = settled(r);
    ASSERT_FALSE(number.isEmpty());
    ASSERT_EQ(reverse(u"Update_Fjz_Ckd"_s, number, u"反结账"_s, u"admin"_s, defaultClient).code(), 0);
    EXPECT_EQ(money(u"SELECT M_Money FROM Member WHERE M_ID = 'H1'"_s), Currency::fromInteger(100));
    EXPECT_EQ(scalar(u"SELECT Consumption_ZT FROM Member_Account WHERE DJ_ID = ?"_s, {number}).toInt(), 0);
    // The temporary bill must remember that the party is a member, or the second settlement could
    // not charge the card.
    EXPECT_EQ(texts(u"SELECT DISTINCT Provide_id || ':' || KhHyZt FROM TempSheet WHERE id = ?"_s, {number}),
              QStringList{u"H1:1"_s});
    EXPECT_EQ(booksViolations(), QStringList());

    // The same fields are sent again, with the temporary bill as their source, so the deduction of
    // 60 is repeated.
    r.temporary = number;
    settled(r);
    EXPECT_EQ(money(u"SELECT M_Money FROM Member WHERE M_ID = 'H1'"_s), Currency::fromInteger(40));
    EXPECT_EQ(booksViolations(), QStringList());
}

TEST_F(RepairReversal, whatCannotBeUndoneIsRefusedWithNothingChanged)
{
    RepairFields r = serviceBill();
    r.quotation = quotation;
    r.parts = {{u"P1"_s, 12, 2}};
    const QString number = settled(r);
    ASSERT_FALSE(number.isEmpty());
    // A sale is placed directly in the table for the last check of this test, which asks for its
    // reversal with the clerk's rights.
    execDirect(u"INSERT INTO PJ_CK (id, Dj_zt, C_id, Date_Time) VALUES ('XS202612150001', ?, 'K1', "
               "'2026-12-15 09:30:00')"_s,
               {int(bills::SalesBillKind::Sale)});
    logInClerk({13});
    struct Case
    {
        const char *why;
        QString id;
        QString refusal;
        // SQL run before the snapshot and undone after the comparison; a case without any leaves
        // both empty.
        QString setUp;
        QString tearDown;
        QString operatorName = u"admin"_s;
        QString client = defaultClient;
    };
    // The closing row covers December 2026, the month the bill falls in. The case for the missing
    // right changes both the operator's name and the client, and the last case names a number
    // under which no bill exists.
    const Case cases[] = {
        {"receipts applied", number, u"已经有收付款记录"_s,
         u"INSERT INTO KHFk (FkTo_ID, Fk_ID, Fk_je) VALUES ('%1', 'SK202612150001', 10)"_s.arg(number),
         u"DELETE FROM KHFk"_s},
        {"a closed month", number, u"已经月结"_s,
         u"INSERT INTO Stock_Yj (Yj_Yf, Yj_Ksrq, Yj_Jzrq, W_Name, P_ID) VALUES ('2026-12', '2026-12-01', "
         "'2026-12-31', '总仓库', 'P1')"_s,
         u"DELETE FROM Stock_Yj"_s},
        {"without the repair right 4/13", number, u"您没有权限操作该功能！"_s, {}, {}, u"clerk"_s, clerk},
        {"a sale named as a repair bill", u"WX209912310001"_s, u"不存在"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        if (!c.setUp.isEmpty()) {
            execDirect(c.setUp);
        }
        const QString before = reversalSnapshot();
        expectRefused(reverse(u"Update_Fjz_Ckd"_s, c.id, u"反结账"_s, c.operatorName, c.client), c.refusal);
        EXPECT_EQ(reversalSnapshot(), before);
        // The obstacle is removed again, so that the next case is refused for its own reason.
        if (!c.tearDown.isEmpty()) {
            execDirect(c.tearDown);
        }
    }
    // A sale is still the sales side's: the repair right does not reverse it.
    expectRefused(reverse(u"Update_Fjz_Ckd"_s, u"XS202612150001"_s, u"反结账"_s, u"clerk"_s, clerk),
                  u"您没有权限操作该功能！"_s);
    EXPECT_EQ(booksViolations(), QStringList());
}

TEST_F(RepairReversal, aCostSettlementReversedPutsTheQuotationBackToWhatItTook)
{
    struct Case
    {
        const char *why;
        bool requisitioned;
        int stateAfterReversal;
    };
    // The quotation returns to the state its documents had raised, 1 after a dispatch and 2 after
    // a requisition, and not to 0.
    const Case cases[] = {{"dispatched only", false, 1}, {"dispatched and requisitioned", true, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // The first round ends with the quotation settled; without this reset the second could not
        // dispatch it.
        execDirect(u"UPDATE Quotations SET XS_ZT = 0, Wxdid = ''"_s);
        RepairFields work = serviceBill();
        work.quotation = quotation;
        const QString dispatch = save(u"Save_Pgd"_s, {u"demo"_s, u""_s, u""_s, dispatchHeaderPacket(work),
                                                      servicePacket(work), commissionPacket(work)});
        RepairFields job = serviceBill();
        // The settlement is given the dispatch and no quotation, so the quotation found on the
        // temporary bill later must have come by way of the dispatch.
        job.dispatches = dispatch;
        QString requisition;
        if (c.requisitioned) {
            RepairFields parts;
            parts.quotation = quotation;
            parts.parts = {{u"P1"_s, 12, 3}};
            requisition =
                save(u"Save_Lld"_s, {u"demo"_s, u""_s, u""_s, requisitionHeaderPacket(parts), partPacket(parts)});
            // Billed 2 of the 3 taken.
            job.parts = {{u"P1"_s, 12, 2}};
            // The requisition has a single line, so its number alone is enough to find it.
            job.parts[0].requisitionLine =
                scalar(u"SELECT Auto_ID FROM lld WHERE id = ?"_s, {requisition}).toLongLong();
        }
        job.paid = job.dueTotal();
        // With a requisition the 3 pieces have already left, and reading the stock now would give
        // 7. The level to return to is the 10 from before it: 1 piece comes back on settlement and
        // 2 on reversal.
        const double stockBefore = c.requisitioned ? 10 : stockOf(u"P1"_s);
        const QString number = save(u"Save_Wxjsd"_s, {u"demo"_s, u""_s, u""_s, repairHeaderPacket(job),
                                                      servicePacket(job), partPacket(job), commissionPacket(job)});
        ASSERT_FALSE(number.isEmpty());
        ASSERT_EQ(reverse(u"Update_Fjz_Ckd"_s, number, u"反结账"_s, u"admin"_s, defaultClient).code(), 0);

        EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), stockBefore);
        if (c.requisitioned) {
            // The requisition stays settled although its bill was reversed; its parts went back to
            // stock instead.
            EXPECT_EQ(texts(u"SELECT DISTINCT Jszt FROM lld WHERE id = ?"_s, {requisition}), QStringList{u"1"_s});
            EXPECT_EQ(sheetLines(number), (QStringList{u"0:P1:0:2"_s, u"1:R1:7001:1"_s}));
        }
        // The dispatch is not brought back either, so the temporary bill is what the job continues
        // from.
        EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM pgd"_s).toInt(), 0);
        EXPECT_EQ(scalar(u"SELECT XS_ZT FROM Quotations"_s).toInt(), c.stateAfterReversal);
        EXPECT_EQ(texts(u"SELECT DISTINCT DD_ID FROM TempSheet WHERE id = ?"_s, {number}), QStringList{quotation});
        EXPECT_EQ(booksViolations(), QStringList());

        // Settled again as a quick repair order of the temporary bill.
        RepairFields again = serviceBill();
        again.temporary = number;
        again.parts = job.parts;
        if (!again.parts.isEmpty()) {
            // The line belongs to a requisition that is still settled, so the part is now billed
            // as one taken from stock. The check before it covers the round without parts.
            again.parts[0].requisitionLine = 0;
        }
        again.paid = again.dueTotal();
        const QString second = settled(again);
        ASSERT_FALSE(second.isEmpty());
        // Billing 2 pieces straight from stock takes 10 down to 8.
        EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), c.requisitioned ? 8 : stockBefore);
        EXPECT_EQ(scalar(u"SELECT XS_ZT || ':' || Wxdid FROM Quotations"_s).toString(), u"3:"_s + second);
        // Both mechanics' commissions have moved on to the second bill, and none stays under the
        // reversed one.
        EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Items_Ygtc WHERE djid = ?"_s, {second}).toInt(), 2);
        EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Items_Ygtc WHERE djid = ?"_s, {number}).toInt(), 0);
        EXPECT_EQ(booksViolations(), QStringList());
    }
}

} // namespace
