// The quick repair order through the wire: a settled bill's stock, money, commissions and the
// documents it completes, the temporary repair bill it may come from, and refusals that write
// nothing. Numbers in brackets are the invariants of server/posting/posting.h and repair_posting.h.
#include "repair_fixture.h"

#include <bill_kind.h>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

using RepairOrders = RepairFixture;

// Runs every kind of line through one bill: a stocked part, a part bought in for the job, a part
// kept outside stock and a service with commissions. Each line adds an amount of its own to the
// totals, so a wrong sum points at the line that caused it.
TEST_F(RepairOrders, aSettledBillPostsPartsServicesCommissionsAndATransferredPartTogether)
{
    RepairFields r = serviceBill();
    // The lines come to 12 × 2 = 24, 10 × 2 = 20 and 10 × 1 = 10, which makes 54 of parts. P2 has
    // no opening stock to lean on: its two fitted pieces come out of the three its own transfer
    // brings in.
    r.parts = {
        {u"P1"_s, 12, 2},
        // Bought in from G1: 3 at 4.00 on account, 2 of them fitted.
        {u"P2"_s, 10, 2, 1, mainWarehouse, 4, 0, TransferFields{u"G1"_s, 4, 3, true}},
        // A part outside stock sent as stock-managed: the catalogue's flag decides.
        {u"S1"_s, 10, 1},
    };
    r.other = 5;
    r.fee = 3;
    r.tax = 2;
    // Deliberately short of the due, so that 154 - 100 = 54 is left as the customer's debt.
    r.paid = 100; // due 24 + 20 + 10 + 90 + 5 + 3 + 2 = 154
    const QString number = settled(r);
    // Fatal rather than expected, because the queries below look the bill up by this number.
    ASSERT_EQ(number, u"WX202612150001"_s);

    EXPECT_EQ(texts(u"SELECT Dj_zt FROM PJ_CK WHERE id = ?"_s, {number}), QStringList{u"4"_s});
    EXPECT_EQ(money(u"SELECT YS_je FROM PJ_CK WHERE id = ?"_s, {number}), Currency::fromInteger(154));
    EXPECT_EQ(money(u"SELECT wx_je FROM PJ_CK WHERE id = ?"_s, {number}), Currency::fromInteger(90));
    // The parts total of 54 happens to equal the debt checked further down; the two are worked out
    // separately, so changing a price or the payment moves them apart.
    EXPECT_EQ(money(u"SELECT pj_je FROM PJ_CK WHERE id = ?"_s, {number}), Currency::fromInteger(54));
    // Cost: 2 × 5.00 of stock, 2 × 4.00 of the transfer, nothing for the part outside stock.
    EXPECT_EQ(money(u"SELECT XS_CB FROM PJ_CK WHERE id = ?"_s, {number}), Currency::fromInteger(18));
    // Reads PJ_CK without a filter, which relies on this test having saved a single bill. The
    // values after the plate are the fixed ones repairHeaderPacket sends.
    EXPECT_EQ(scalar(u"SELECT CarNO || '/' || Wx_Jdy || '/' || Car_Ys || '/' || Next_Lc FROM PJ_CK"_s).toString(),
              plate + u"/李四/白色/17345"_s);
    EXPECT_EQ(money(u"SELECT C_Money FROM CustomerBasic WHERE C_ID = 'K1'"_s), Currency::fromInteger(54)); // (5)

    // The transfer is a receipt of its own, owed to the supplier, and what it left stays in stock.
    EXPECT_EQ(texts(u"SELECT id FROM PJ_RK WHERE Provide_id = 'G1' ORDER BY id"_s),
              (QStringList{u"RK202612150001"_s, u"RK202612150002"_s}));
    // The whole transfer is owed, 3 × 4.00 = 12, and not just the two pieces that were fitted. The
    // supplier's balance below has to show the same amount.
    EXPECT_EQ(money(u"SELECT YF_je - SF_je FROM PJ_RK WHERE id = 'RK202612150002'"_s), Currency::fromInteger(12));
    EXPECT_EQ(money(u"SELECT Provide_Money FROM ProvideBasic WHERE Provide_id = 'G1'"_s), Currency::fromInteger(12));
    // 10 in stock less 2 fitted leaves 8 of P1, and 3 bought in less 2 fitted leaves 1 of P2. S1
    // must get no stock row at all, although its line was sent with stock flag 0 like the others.
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 8);
    EXPECT_DOUBLE_EQ(stockOf(u"P2"_s), 1);
    EXPECT_TRUE(texts(u"SELECT Part_SL FROM Stock WHERE P_ID = 'S1'"_s).isEmpty());

    // Ledger: the part lines and one service line of kind 6 carrying its key and commissions.
    EXPECT_EQ(
        texts(u"SELECT wx_zt || ':' || P_ID FROM StockChange WHERE id = ? AND zt = 6 ORDER BY Auto_ID"_s, {number}),
        (QStringList{u"0:P1"_s, u"0:P2"_s, u"0:S1"_s, u"1:R1"_s}));
    EXPECT_EQ(texts(u"SELECT DISTINCT Car_NO FROM StockChange WHERE id = ?"_s, {number}), QStringList{plate});
    // The key sent as ID in the service packet has to survive into the ledger, because it is what
    // ties the line to its commission rows.
    EXPECT_EQ(scalar(u"SELECT tc_id FROM StockChange WHERE id = ? AND wx_zt = 1"_s, {number}).toInt(), 7001);
    // 20 fixed plus 10 % of the discounted line, 90 × 0.1 = 9, gives 29. Taking the percentage of
    // the undiscounted 100 would give 30.
    EXPECT_EQ(money(u"SELECT tcje FROM StockChange WHERE id = ? AND wx_zt = 1"_s, {number}), Currency::fromInteger(29));
    EXPECT_EQ(scalar(u"SELECT Personnel_Name_wx FROM StockChange WHERE id = ? AND wx_zt = 1"_s, {number}).toString(),
              u"王工;李工;"_s);
    // A fixed commission is stored with rate 0, so the last part tells the two kinds apart along
    // with the kind's name.
    EXPECT_EQ(texts(u"SELECT ygmc || '/' || tczt || '/' || CAST(tcbl AS INTEGER) FROM Items_Ygtc WHERE djid = ? "
                    "ORDER BY ygid"_s,
                    {number}),
              (QStringList{u"王工/按固定金额/0"_s, u"李工/按百分比/10"_s}));

    // Only the vehicle of exactly this plate takes the mileage.
    EXPECT_EQ(texts(u"SELECT c_lcs FROM C_CarBasic ORDER BY id"_s), (QStringList{u"12345"_s, u"100"_s}));
}

// Settles one bill for a member first and then tries two refused ones against what is left on the
// card, so the second half depends on the first having been posted.
TEST_F(RepairOrders, aMemberPaysFromTheCardAndMayLeaveNoDebt)
{
    RepairFields r = serviceBill(); // 90
    r.party = u"H1"_s;
    r.partyKind = 1;
    // 30 in cash and 60 from the card cover the 90 exactly, which a member's bill needs since it
    // may leave no debt. The card goes from 100 to 40.
    r.paid = 30;
    r.deduction = 60;
    const QString number = settled(r);
    EXPECT_EQ(money(u"SELECT M_Money FROM Member WHERE M_ID = 'H1'"_s), Currency::fromInteger(40)); // (10)
    EXPECT_EQ(scalar(u"SELECT Consumption_ZT || '/' || CAST(czk AS INTEGER) || '/' || CAST(xj AS INTEGER) "
                     "FROM Member_Account WHERE DJ_ID = ?"_s,
                     {number})
                  .toString(),
              u"2/60/30"_s);
    EXPECT_EQ(money(u"SELECT yfk_je FROM PJ_CK WHERE id = ?"_s, {number}), Currency::fromInteger(60));

    struct Case
    {
        const char *why;
        double paid;
        double deduction;
        QString message;
    };
    // 20 + 60 = 80 leaves 10 of the 90 unpaid. 40 + 50 covers it in full, so only the card's
    // remaining 40 stands in the way of the second case.
    const Case cases[] = {
        {"a debt", 20, 60, u"会员消费不能欠款！"_s},
        {"more than the card holds", 40, 50, u"储值卡扣除金额[50.00]超过卡内余额！"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        r.paid = c.paid;
        r.deduction = c.deduction;
        // Taken anew for each case, so a refusal that did write something is reported under its
        // own trace.
        const QString before = repairSnapshot();
        expectRefused(settle(r), c.message);
        EXPECT_EQ(repairSnapshot(), before);
    }
}

// Combines three documents in one save: the bill, the quotation it settles and the receipt of a
// part paid for in cash. The full books check at the end covers what the single queries leave out.
TEST_F(RepairOrders, aMembersOrderFromAQuotationWithAPaidTransferSettlesWithTheBooksAgreeing)
{
    RepairFields r;
    r.party = u"H1"_s;
    r.partyKind = 1;
    r.quotation = u"GJ202612140001"_s;
    r.services = {{1, u"R1"_s, 50}};
    // Bought in for cash: 2 at 4.00, both fitted at 10.00.
    r.parts = {{u"P2"_s, 10, 2, 1, mainWarehouse, 4, 0, TransferFields{u"G1"_s, 4, 2, false, cash}}};
    // 50 of labour and 2 × 10 of parts make 70, taken wholly from the card, so 100 - 70 = 30
    // remains and no cash comes in. The cash account can then move only by the 8 paid for the
    // transfer.
    r.deduction = 70;
    // Read before the save so that the check rests on the change and not on the account's opening
    // balance.
    const Currency cashBefore = money(u"SELECT dqje FROM Settlement WHERE Settlement = ?"_s, {cash});
    const QString number = settled(r);
    EXPECT_EQ(scalar(u"SELECT XS_ZT || '/' || Wxdid FROM Quotations"_s).toString(), u"3/"_s + number);
    EXPECT_EQ(money(u"SELECT M_Money FROM Member WHERE M_ID = 'H1'"_s), Currency::fromInteger(30));
    EXPECT_EQ(money(u"SELECT SF_je FROM PJ_RK WHERE id = 'RK202612150002'"_s), Currency::fromInteger(8));
    EXPECT_EQ(money(u"SELECT dqje FROM Settlement WHERE Settlement = ?"_s, {cash}),
              cashBefore - Currency::fromInteger(8)); // (6)
    // Two bought in and two fitted cancel out, and the bill's cost is the transfer price, 2 × 4.00
    // = 8.
    EXPECT_DOUBLE_EQ(stockOf(u"P2"_s), 0);
    EXPECT_EQ(money(u"SELECT XS_CB FROM PJ_CK WHERE id = ?"_s, {number}), Currency::fromInteger(8));
    EXPECT_EQ(booksViolations(), QStringList());
}

// Each case makes one change to a bill that would otherwise settle, then expects the exact message
// and an unchanged snapshot. A new case should keep the rest of the bill consistent, or another
// check may answer first.
TEST_F(RepairOrders, refusalsWriteNothing)
{
    struct Case
    {
        const char *why;
        std::function<void(RepairFields &)> change;
        QString message;
    };
    // The amounts are balanced around the fault under test. An altered service total also flows
    // into the header through labourTotal, a deduction of 10 goes with 80 paid, and one of -5 with
    // 95 paid, so each still adds up to 90.
    const Case cases[] = {
        {"no lines at all", [](RepairFields &r) { r.services.clear(), r.commissions.clear(); },
         u"单据没有维修项目和配件明细"_s},
        {"a service total off dj × sl × dzl", [](RepairFields &r) { r.services[0].total = 90.02; },
         u"维修项目[R1]的金额[90.02]与单价×数量×折扣率[90.00]不符"_s},
        {"a due off the lines", [](RepairFields &r) { r.due = 90.02; }, u"单据应付金额[90.02]与明细合计[90.00]不符"_s},
        {"a key used twice",
         [](RepairFields &r) {
             // Another item under the first line's key. Commissions refer to a service line by key
             // alone, so a repeated key would leave them without a definite line.
             r.services << ServiceFields{7001, u"R2"_s, 50};
         },
         u"行号[7001]重复"_s},
        {"a commission without its line", [](RepairFields &r) { r.commissions[1].key = 9; },
         u"员工[李工]的提成没有对应的维修项目"_s},
        {"a service rate above 1", [](RepairFields &r) { r.services[0].rate = 1.5; }, u"折扣率必须大于0且不大于1"_s},
        {"a negative part rate",
         [](RepairFields &r) {
             r.parts << PartFields{u"P1"_s, 10, 1, -0.5};
         },
         u"配件[P1]的折扣率必须大于0且不大于1"_s},
        {"more fitted than transferred",
         [](RepairFields &r) {
             // Four fitted out of three bought in: a transferred part is measured against its own
             // transfer.
             r.parts << PartFields{u"P2"_s, 10, 4, 1, mainWarehouse, 4, 0, TransferFields{u"G1"_s, 4, 3}};
         },
         u"调货配件[P2]的出库数量[4]超过调入数量[3]"_s},
        {"a transfer from an unknown supplier",
         [](RepairFields &r) {
             r.parts << PartFields{u"P2"_s, 10, 1, 1, mainWarehouse, 4, 0, TransferFields{u"G9"_s, 4, 1}};
         },
         u"供货商[G9]不存在"_s},
        {"a stock shortfall",
         [](RepairFields &r) {
             // One more than the 10 in stock, the smallest shortfall in whole pieces.
             r.parts << PartFields{u"P1"_s, 10, 11};
         },
         u"配件编号[P1]，库存数量[10]，出库数量[11]"_s},
        {"a deduction without prepayment", [](RepairFields &r) { r.deduction = 10, r.paid = 80; },
         u"预付款扣除金额[10.00]超过客户的预付款余额[0.00]"_s},
        {"a negative deduction", [](RepairFields &r) { r.deduction = -5, r.paid = 95; },
         u"实付、优惠和预付款扣除金额不能为负数"_s},
        {"paid above the due", [](RepairFields &r) { r.paid = 95; }, u"欠款金额不能为负数"_s},
        {"an unknown quotation", [](RepairFields &r) { r.quotation = u"GJ000"_s; }, u"报价单[GJ000]不存在"_s},
        {"an unknown temporary bill", [](RepairFields &r) { r.temporary = u"LS000"_s; },
         u"临时单据或订单[LS000]不存在"_s},
        {"an unknown customer", [](RepairFields &r) { r.party = u"K9"_s; }, u"客户[K9]不存在"_s},
        {"a debt owed by nobody", [](RepairFields &r) { r.party.clear(), r.paid = 50; }, u"请选择客户"_s},
        {"a part total off dj × sl × dzl",
         [](RepairFields &r) { r.parts << PartFields{u"P1"_s, 10, 1, 1, mainWarehouse, 0, 0, {}, 10.02}; },
         u"配件[P1]的金额[10.02]与单价×数量×折扣率[10.00]不符"_s},
        {"a commission rate above 100 %", [](RepairFields &r) { r.commissions[1].rate = 120; },
         u"员工[李工]的提成比例[120%]不能大于100%"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        RepairFields r = serviceBill();
        r.paid = 90;
        // Applied after the payment is set, so a case may replace paid with its own amount.
        c.change(r);
        const QString before = repairSnapshot();
        expectRefused(settle(r), c.message);
        EXPECT_EQ(repairSnapshot(), before);
    }
    // The temporary save shares the line checks.
    RepairFields bad = serviceBill();
    // Zero is the lower edge of the permitted range and is itself refused; the cases above try 1.5
    // and -0.5.
    bad.services[0].rate = 0;
    const QString before = repairSnapshot();
    expectRefused(keep(bad), u"折扣率必须大于0且不大于1"_s);
    EXPECT_EQ(repairSnapshot(), before);
}

// Follows one sheet through its life: saved, saved again, completed by a settled bill, then closed
// to both saves. The steps build on each other and cannot be reordered.
TEST_F(RepairOrders, aTemporaryBillKeepsLinesStaffAndRatesUntilTheBillThatCompletesIt)
{
    RepairFields r = serviceBill();
    r.parts = {{u"P1"_s, 12, 1}};
    // The fee is 5 % and the tax 3 % of the lines' 12 + 90 = 102, which gives 5.10 and 3.06 and a
    // due of 110.16.
    r.fee = 5.1;
    r.tax = 3.06;
    r.feeRate = 0.05;
    r.taxRate = 0.03;
    r.insurer = u"甲保险公司"_s;
    r.quotation = u"GJ202612140001"_s;
    expectOk(keep(r));
    const QString sheet = scalar(u"SELECT DISTINCT id FROM TempSheet"_s).toString();
    // The part line has no commission key and reads as 0 through COALESCE; the service line keeps
    // 7001, by which its staff rows are found below.
    EXPECT_EQ(texts(u"SELECT wx_zt || ':' || P_ID || ':' || COALESCE(Tc_ID, 0) FROM TempSheet ORDER BY wx_zt"_s),
              (QStringList{u"0:P1:0"_s, u"1:R1:7001"_s}));
    // DISTINCT over the part and the service row must collapse to one value, which shows that the
    // header's fields are repeated on each row of the sheet.
    EXPECT_EQ(texts(u"SELECT DISTINCT zt || '/' || CarNO || '/' || Bxgs || '/' || DD_ID || '/' || Next_Lc FROM "
                    "TempSheet"_s),
              QStringList{u"6/"_s + plate + u"/甲保险公司/GJ202612140001/17345"_s});
    EXPECT_NEAR(scalar(u"SELECT MIN(Glf_Bl) FROM TempSheet"_s).toDouble(), 0.05, 1e-6);
    EXPECT_NEAR(scalar(u"SELECT MIN(Sjje_Bl) FROM TempSheet"_s).toDouble(), 0.03, 1e-6);
    EXPECT_EQ(
        texts(u"SELECT ygmc || '/' || tczt FROM Temp_Ygtc WHERE djid = ? AND Tc_ID = 7001 ORDER BY ygid"_s, {sheet}),
        (QStringList{u"王工/按固定金额"_s, u"李工/按百分比"_s}));

    // Saved again from the reopened bill: same number, its rows replaced.
    r.temporary = sheet;
    // Drops 李工 so that the second save differs from the first; if old staff rows were kept, his
    // would still turn up below.
    r.commissions.removeLast();
    expectOk(keep(r));
    // Still one part row and one service row. Adding to the sheet in place of replacing its rows
    // would give four.
    EXPECT_EQ(texts(u"SELECT COUNT(*) FROM TempSheet WHERE id = ?"_s, {sheet}), QStringList{u"2"_s});
    EXPECT_EQ(texts(u"SELECT COUNT(DISTINCT id) FROM TempSheet"_s), QStringList{u"1"_s});
    EXPECT_EQ(texts(u"SELECT ygmc FROM Temp_Ygtc"_s), QStringList{u"王工"_s});

    // Commissions an earlier reverse settlement kept under the sheet give way to the bill's own.
    execDirect(u"INSERT INTO Items_Ygtc (djid, tc_id, ygid, ygmc, tcje) VALUES (?, 7001, 'Y3', '旧员工', 50)"_s,
               {sheet});
    RepairFields completing = r;
    completing.quotation.clear(); // the sheet's quotation is the one it settles
    // Works out the full 110.16 after the fields are final, so the bill leaves no debt.
    completing.paid = completing.dueTotal();
    const QString number = settled(completing);
    // The completed sheet is marked and not deleted, and its staff row in Temp_Ygtc stays as well.
    EXPECT_EQ(texts(u"SELECT DISTINCT SaveZT FROM TempSheet WHERE id = ?"_s, {sheet}), QStringList{u"1"_s});
    EXPECT_EQ(scalar(u"SELECT XS_ZT || '/' || Wxdid FROM Quotations"_s).toString(), u"3/"_s + number);
    EXPECT_EQ(texts(u"SELECT djid || '/' || ygmc FROM Items_Ygtc"_s), QStringList{number + u"/王工"_s});
    EXPECT_EQ(texts(u"SELECT COUNT(*) FROM Temp_Ygtc WHERE djid = ?"_s, {sheet}), QStringList{u"1"_s});

    // Posted once: neither save takes it again, nor the settled quotation.
    const QString before = repairSnapshot();
    expectRefused(settle(completing), u"已经过账，不能再次过账"_s);
    expectRefused(keep(r), u"已经过账，不能再修改"_s);
    // A new bill without the sheet, so that it is the quotation alone that gets it refused.
    RepairFields again = serviceBill();
    again.quotation = u"GJ202612140001"_s;
    again.paid = 90;
    expectRefused(settle(again), u"报价单[GJ202612140001]已经结算"_s);
    EXPECT_EQ(repairSnapshot(), before);
}

// The cases share one customer, whose debt builds up from case to case, so their order matters.
// Refused bills add nothing, and the accepted ones add 0, 45 and 70.
TEST_F(RepairOrders, theCreditLimitRefusesOnlyABillThatAddsDebtWhenTheShopSaysSo)
{
    execDirect(u"UPDATE CustomerBasic SET C_Xyed = 50 WHERE C_ID = 'K1'"_s);
    struct Case
    {
        int setting;
        double paid; // of 90
        QString refusal;
    };
    // With 20 paid, 90 - 20 = 70 is owed against the limit of 50. The setting 7 is refused for its
    // own sake, with a message about the setting and not the limit.
    const Case cases[] = {
        {1, 20, u"欠款金额已经达到该客户的信用额度[50]元，该单据不能保存。"_s},
        {7, 20, u"信用额度处理方式设置不正确"_s},
        {1, 90, {}}, // no debt added
        {1, 45, {}}, // 45 owed stays below the limit
        {0, 20, {}}, // 45 + 70 owed: the screen asked and the operator went on
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting);
        SCOPED_TRACE(c.paid);
        execDirect(u"UPDATE Sys_Setup SET Setup_Xyed = ?"_s, {c.setting});
        RepairFields r = serviceBill();
        r.paid = c.paid;
        const Reply reply = settle(r);
        if (c.refusal.isEmpty()) {
            expectOk(reply);
        } else {
            expectRefused(reply, c.refusal);
        }
    }
    // 45 + 70 = 115, which also proves that the two refused bills left no debt behind.
    EXPECT_EQ(money(u"SELECT C_Money FROM CustomerBasic WHERE C_ID = 'K1'"_s), Currency::fromInteger(115));
}

// The bill itself is valid and fully paid, and it names the operator who is logged in, so the
// right missing at position 2 is the one thing left to refuse.
TEST_F(RepairOrders, theServerChecksTheRepairRight)
{
    logInClerk({2});
    RepairFields r = serviceBill();
    r.operatorName = u"clerk"_s;
    r.paid = 90;
    const QString before = repairSnapshot();
    // Both saves run while the list is being built, before the first pass of the loop, so the
    // single snapshot check afterwards covers the two of them.
    for (const Reply &reply : {settle(r, clerk), keep(r, clerk)}) {
        EXPECT_EQ(reply.code(), 1);
        EXPECT_EQ(reply.text(0), u"您没有权限操作该功能！"_s);
    }
    EXPECT_EQ(repairSnapshot(), before);
}

// Proves first that the books agree, then breaks them in two separate ways, so that the violations
// found can only come from the edits made here.
TEST_F(RepairOrders, theBooksCheckCatchesCommissionsOutOfStepWithTheirLine)
{
    RepairFields r = serviceBill();
    r.paid = 90;
    const QString number = settled(r);
    EXPECT_EQ(booksViolations(), QStringList());
    // The line now claims 30 while its commissions still add up to 29.
    execDirect(u"UPDATE StockChange SET tcje = 30 WHERE id = ? AND wx_zt = 1"_s, {number});
    // Key 8 belongs to no service line of this bill, so this commission has nothing to be added
    // to.
    execDirect(u"INSERT INTO Items_Ygtc (djid, tc_id, ygid, ygmc, tcje) VALUES (?, 8, 'Y3', '员工', 5)"_s, {number});
    const QStringList found = booksViolations();
    // Fatal, because the checks below index into the list.
    ASSERT_EQ(found.size(), 2) << found.join(u"\n"_s).toStdString();
    EXPECT_TRUE(found[0].startsWith(u"(17) commissions of line 7001 of repair bill "_s + number))
        << found[0].toStdString();
    EXPECT_TRUE(found[1].startsWith(u"(17)"_s)) << found[1].toStdString();
    // The two edits are not undone, so the books are still out of step when the test ends.
    m_booksBroken = true;
}

} // namespace
