// The settled saves of goods receipts, purchase returns, sales and sales returns, through the wire:
// stored rows against values worked out by hand, and refusals that change nothing. Numbers in
// brackets are the invariants of server/posting/posting.h.
#include "bill_packets.h"
#include "method_context.h"

#include <bill_kind.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Adds one ready-made receipt to the posting fixture. Many tests below start from it, so their
// expected figures build on 10 P1 at cost 5 and a cash balance of −50.
class BillSaves : public PostingFixture
{
protected:
    // Ten P1 at 5.00 into the main warehouse, paid in cash.
    QString receiveTenAtFive()
    {
        const QList<LineFields> lines{{u"P1"_s, 5, 10}};
        // Due and paid are both 50, so G1 is owed nothing. The returned number depends on how many
        // receipts the day already has.
        return saved(u"Save_cgjh"_s, lines, {u"G1"_s, 50, 50});
    }
};

// Two receipts of the same part at different net prices, the first paid and the second owed, so
// that the average cost, the supplier's debt and the cash account each get a figure of their own.
TEST_F(BillSaves, Save_cgjh_averagesTheCostAcrossReceipts)
{
    EXPECT_EQ(receiveTenAtFive(), u"RK202612150001"_s);
    // 10 at 8.00 less half: 4.00 each, on account.
    const QList<LineFields> second{{u"P1"_s, 8, 10, 0.5}};
    EXPECT_EQ(saved(u"Save_cgjh"_s, second, {u"G1"_s, 40, 0}), u"RK202612150002"_s);

    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 20);               // (1)
    EXPECT_EQ(costOf(u"P1"_s), *Currency::parse(u"4.5")); // (10×5 + 10×4) / 20
    // The ledger row keeps the stock left after its own posting: 10 from the first receipt and 10
    // from this one.
    EXPECT_EQ(scalar(u"SELECT KC_sl FROM StockChange WHERE id = 'RK202612150002'"_s).toDouble(), 20); // (2)
    // The ledger holds the discounted cost of this receipt, 8 × 0.5 = 4, not the new average of
    // 4.5.
    EXPECT_EQ(money(u"SELECT cb FROM StockChange WHERE id = 'RK202612150002'"_s), Currency::fromInteger(4));
    EXPECT_EQ(scalar(u"SELECT zt FROM StockChange WHERE id = 'RK202612150001'"_s).toInt(),
              int(bills::LedgerKind::PurchaseReceipt));
    EXPECT_EQ(money(u"SELECT Provide_Money FROM ProvideBasic WHERE Provide_id = 'G1'"_s),
              Currency::fromInteger(40));                                                                        // (5)
    EXPECT_EQ(money(u"SELECT dqje FROM Settlement WHERE Settlement = ?"_s, {cash}), Currency::fromInteger(-50)); // (6)
    // The bill header stores the account's balance right after the bill. The first receipt took 50
    // from an account at 0; the second paid nothing.
    EXPECT_EQ(money(u"SELECT dqje FROM PJ_RK WHERE id = 'RK202612150001'"_s), Currency::fromInteger(-50));
    EXPECT_EQ(money(u"SELECT YF_je FROM PJ_RK WHERE id = 'RK202612150002'"_s), Currency::fromInteger(40));
    // The last purchase price is also the one after the discount, 4 and not 8.
    EXPECT_EQ(money(u"SELECT Lately_PurchasePrice FROM PartBasic WHERE P_ID = 'P1'"_s), Currency::fromInteger(4));
    // The header was sent without seconds; the stored time is filled up to full seconds.
    EXPECT_EQ(scalar(u"SELECT rk_jrrq FROM PJ_RK WHERE id = 'RK202612150001'"_s).toString(), u"2026-12-15 09:30:00"_s);
}

// A negative supplier balance is money paid in advance. The first receipt pays 80 for goods worth
// 50 and leaves −30; the second is covered by 20 in cash and those 30, which brings the balance
// back to 0.
TEST_F(BillSaves, Save_cgjh_overpaidReceiptLeavesAPrepaymentThatTheNextOneUses)
{
    const QList<LineFields> lines{{u"P1"_s, 5, 10}};
    saved(u"Save_cgjh"_s, lines, {u"G1"_s, 50, 80}); // 30 paid in advance
    EXPECT_EQ(money(u"SELECT Provide_Money FROM ProvideBasic WHERE Provide_id = 'G1'"_s), Currency::fromInteger(-30));
    HeaderFields next{u"G1"_s, 50, 20};
    // The prepayment counts beside the cash: 20 + 30 = 50 is the full amount due, so no new debt
    // arises.
    next.prepayment = 30;
    saved(u"Save_cgjh"_s, lines, next);
    EXPECT_EQ(money(u"SELECT Provide_Money FROM ProvideBasic WHERE Provide_id = 'G1'"_s), Currency());
    EXPECT_EQ(money(u"SELECT yfk_je FROM PJ_RK WHERE id = 'RK202612150002'"_s), Currency::fromInteger(30));
}

// An issue takes stock out at the current average and leaves that average alone. The selling price
// reaches the customer's balance and the cash, while the cost goes to the ledger and the bill
// header.
TEST_F(BillSaves, Save_PfXs_issuesAtTheMovingAverage)
{
    receiveTenAtFive();
    // 4 at 12.00 less 10 %: 43.20, 40 paid, 3.20 owed.
    const QList<LineFields> lines{{u"P1"_s, 12, 4, 0.9}};
    EXPECT_EQ(saved(u"Save_PfXs"_s, lines, {u"K1"_s, 43.2, 40}), u"CK202612150001"_s);

    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 6);
    EXPECT_EQ(costOf(u"P1"_s), Currency::fromInteger(5));
    // Xssl adds up the quantity sold from this stock row; a later sales return lowers it again.
    EXPECT_DOUBLE_EQ(scalar(u"SELECT Xssl FROM Stock WHERE P_ID = 'P1'"_s).toDouble(), 4);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT sl FROM StockChange WHERE id = 'CK202612150001'"_s).toDouble(), 4);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT KC_sl FROM StockChange WHERE id = 'CK202612150001'"_s).toDouble(), 6);
    EXPECT_EQ(money(u"SELECT cb FROM StockChange WHERE id = 'CK202612150001'"_s), Currency::fromInteger(5));
    // Cost of the goods sold: 4 pieces at the average of 5, whatever they were sold for.
    EXPECT_EQ(money(u"SELECT XS_CB FROM PJ_CK WHERE id = 'CK202612150001'"_s), Currency::fromInteger(20));
    EXPECT_EQ(money(u"SELECT YS_je FROM PJ_CK WHERE id = 'CK202612150001'"_s), *Currency::parse(u"43.2"));
    EXPECT_EQ(money(u"SELECT C_Money FROM CustomerBasic WHERE C_ID = 'K1'"_s), *Currency::parse(u"3.2"));
    // The receipt left the account at −50 and the sale brought in 40. The header and the account
    // have to show the same −10.
    EXPECT_EQ(money(u"SELECT dqje FROM PJ_CK WHERE id = 'CK202612150001'"_s), Currency::fromInteger(-10));
    EXPECT_EQ(money(u"SELECT dqje FROM Settlement WHERE Settlement = ?"_s, {cash}), Currency::fromInteger(-10));
}

// A line's stock row is found without regard to the case of the part's code, as its part is: a
// sale of "p1" issues from the row of P1 and makes no second row beside it.
TEST_F(BillSaves, Save_PfXs_findsTheStockRowWhateverTheCaseOfTheCode)
{
    receiveTenAtFive();
    saved(u"Save_PfXs"_s, {{u"p1"_s, 12, 4}}, {u"K1"_s, 48, 48});
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 6);
    // A count of 1 is what proves the point: a second row for "p1" at −4 would leave the quantity
    // of P1 at 10.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Stock"_s).toInt(), 1);
    EXPECT_EQ(scalar(u"SELECT KC_sl FROM StockChange WHERE id = 'CK202612150001'"_s).toDouble(), 6);
}

// Codes that differ in the case of letters beyond ASCII (full-width Latin, as a Chinese input method
// types it) are two parts to both databases: each line of a receipt and of a sale moves its own
// part's stock, not one row for both.
TEST_F(BillSaves, codesDifferingInFullWidthCaseAreTwoParts)
{
    const QString upper = u"\uFF26\uFF11"_s, lower = u"\uFF46\uFF11"_s; // "Ｆ１" and "ｆ１"
    for (const QString &part : {upper, lower}) {
        execDirect(u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit) VALUES (?, ?, '个')"_s, {part, u"全角"_s + part});
    }
    // Different prices keep the two parts apart: 10 × 5 + 10 × 6 = 110. One shared row would have
    // averaged to 5.5.
    saved(u"Save_cgjh"_s, {{upper, 5, 10}, {lower, 6, 10}}, {u"G1"_s, 110, 110});
    saved(u"Save_PfXs"_s, {{upper, 12, 2}, {lower, 12, 3}}, {u"K1"_s, 60, 60});
    // 10 − 2 = 8 and 10 − 3 = 7. The sales differ in quantity, so swapped rows would show as well.
    EXPECT_DOUBLE_EQ(stockOf(upper), 8);
    EXPECT_DOUBLE_EQ(stockOf(lower), 7);
    EXPECT_EQ(costOf(lower), Currency::fromInteger(6));
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Stock"_s).toInt(), 2);
}

// Two kinds of line that sell without a Stock row: a service marked as outside stock, and a
// temporary part, which has no master record and brings its own cost on the line.
TEST_F(BillSaves, Save_PfXs_partsOutsideStockAndTemporaryPartsMoveNoStock)
{
    // The last value of the second line is its unit cost of 7. The amounts are 30 × 1 + 20 × 2 =
    // 70.
    const QList<LineFields> lines{{u"S1"_s, 30, 1}, {bills::temporaryPartId.toString(), 20, 2, 1, mainWarehouse, 7}};
    const QString number = saved(u"Save_PfXs"_s, lines, {u"K1"_s, 70, 70});
    // No goods were received in this test, so a line that wrongly moved stock would either be
    // refused as a shortfall or create a row here.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Stock"_s).toInt(), 0);
    // The ledger row itself records that the temporary part is outside stock, as there is no part
    // record to ask later.
    EXPECT_EQ(scalar(u"SELECT TempSpxx_Kc_SP FROM StockChange WHERE id = ? AND P_ID = ?"_s,
                     {number, bills::temporaryPartId.toString()})
                  .toInt(),
              1);
    // Only the temporary part has a cost, 2 × 7 = 14; the service adds nothing.
    EXPECT_EQ(money(u"SELECT XS_CB FROM PJ_CK WHERE id = ?"_s, {number}), Currency::fromInteger(14));
}

// Goods come back at the cost at which they were sold, not at today's average. The receipt between
// sale and return makes the two differ, 5 against 6.875, so using the wrong one would show in the
// results.
TEST_F(BillSaves, Save_XsTh_returnsAtTheCostOfTheSale)
{
    receiveTenAtFive();
    const QString sale = saved(u"Save_PfXs"_s, {{u"P1"_s, 12, 4}}, {u"K1"_s, 48, 48});
    // The average moves to (6×5 + 10×8) / 16 = 6.875 before the return comes back.
    saved(u"Save_cgjh"_s, {{u"P1"_s, 8, 10}}, {u"G1"_s, 80, 80});
    // Refunds 3 × 12 = 36 in full. The header sends positive amounts for a return; the server
    // turns the sign when it stores them.
    HeaderFields back{u"K1"_s, 36, 36};
    back.returnedBill = sale;
    EXPECT_EQ(saved(u"Save_XsTh"_s, {{u"P1"_s, 12, 3}}, back), u"XT202612150001"_s);

    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 19);
    EXPECT_EQ(costOf(u"P1"_s), *Currency::parse(u"6.5789")); // (16×6.875 + 3×5) / 19
    // A return is stored in the sales ledger as a negative quantity, so summing sl over sales and
    // returns gives the net sold.
    EXPECT_DOUBLE_EQ(scalar(u"SELECT sl FROM StockChange WHERE id = 'XT202612150001'"_s).toDouble(), -3);
    EXPECT_EQ(money(u"SELECT cb FROM StockChange WHERE id = 'XT202612150001'"_s), Currency::fromInteger(5));
    EXPECT_EQ(money(u"SELECT YS_je FROM PJ_CK WHERE id = 'XT202612150001'"_s), Currency::fromInteger(-36));
    EXPECT_EQ(money(u"SELECT ss FROM PJ_CK WHERE id = 'XT202612150001'"_s), Currency::fromInteger(-36));
    // The sale is marked as returned although only 3 of its 4 pieces came back, so this flag alone
    // does not say that nothing is left to return.
    EXPECT_EQ(scalar(u"SELECT th_zt FROM PJ_CK WHERE id = ?"_s, {sale}).toInt(), 1);
    // 4 sold less 3 returned.
    EXPECT_DOUBLE_EQ(scalar(u"SELECT Xssl FROM Stock WHERE P_ID = 'P1'"_s).toDouble(), 1);
    EXPECT_EQ(money(u"SELECT C_Money FROM CustomerBasic WHERE C_ID = 'K1'"_s), Currency());
    // 50 out, 48 in, 80 out, 36 back out.
    EXPECT_EQ(money(u"SELECT dqje FROM Settlement WHERE Settlement = ?"_s, {cash}), Currency::fromInteger(-118));

    // One of the four is left to return.
    const QString before = booksSnapshot();
    // The amounts fit the 2 pieces at 12, so the quantity alone is at fault: 4 were sold and 3 are
    // already back.
    HeaderFields tooMany{u"K1"_s, 24, 24};
    tooMany.returnedBill = sale;
    const Reply refused = save(u"Save_XsTh"_s, {{u"P1"_s, 12, 2}}, tooMany);
    EXPECT_EQ(refused.code(), 1);
    EXPECT_TRUE(refused.text(0).contains(u"超过原单据可退数量"_s)) << refused.text(0).toStdString();
    EXPECT_EQ(booksSnapshot(), before);
    // Returning exactly the last piece has to pass, which fixes the limit at 4 in total and shows
    // that the refused attempt used up none of it.
    HeaderFields last{u"K1"_s, 12, 12};
    last.returnedBill = sale;
    saved(u"Save_XsTh"_s, {{u"P1"_s, 12, 1}}, last);
}

// The purchase side of the same rules: stock leaves at the receipt's cost, the supplier pays the
// money back and the receipt is marked. A partial return leaves the remaining 6 pieces at cost 5.
TEST_F(BillSaves, Save_cgth_takesStockBackToTheSupplier)
{
    const QString receipt = receiveTenAtFive();
    HeaderFields back{u"G1"_s, 20, 20};
    back.returnedBill = receipt;
    EXPECT_EQ(saved(u"Save_cgth"_s, {{u"P1"_s, 5, 4}}, back), u"CT202612150001"_s);
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 6);
    EXPECT_EQ(costOf(u"P1"_s), Currency::fromInteger(5));
    // Purchase returns are negative in the ledger, as sales returns are: each is a reversed
    // movement of its own kind, whichever way the goods travel.
    EXPECT_DOUBLE_EQ(scalar(u"SELECT sl FROM StockChange WHERE id = 'CT202612150001'"_s).toDouble(), -4);
    EXPECT_EQ(money(u"SELECT YF_je FROM PJ_RK WHERE id = 'CT202612150001'"_s), Currency::fromInteger(-20));
    EXPECT_EQ(money(u"SELECT Provide_Money FROM ProvideBasic WHERE Provide_id = 'G1'"_s), Currency());
    // 50 paid for the receipt and 20 refunded.
    EXPECT_EQ(money(u"SELECT dqje FROM Settlement WHERE Settlement = ?"_s, {cash}), Currency::fromInteger(-30));
    EXPECT_EQ(scalar(u"SELECT TH_Zt FROM PJ_RK WHERE id = ?"_s, {receipt}).toInt(), 1);

    // 7 pieces exceed both what is left of the receipt (10 − 4 = 6) and the stock of 6. The
    // expected message shows that the limit of the original bill is the one reported.
    HeaderFields tooMany{u"G1"_s, 35, 35};
    tooMany.returnedBill = receipt;
    const Reply refused = save(u"Save_cgth"_s, {{u"P1"_s, 5, 7}}, tooMany);
    EXPECT_EQ(refused.code(), 1);
    EXPECT_TRUE(refused.text(0).contains(u"超过原单据可退数量"_s)) << refused.text(0).toStdString();
}

// Each case spoils one thing of an otherwise good sale of 2 × P1 at 10.00; the refusal must say
// why and leave every book as it was (3).
TEST_F(BillSaves, refusalsSayWhyAndChangeNothing)
{
    // The two cases that ask for 11 pieces need a stock of exactly 10 to fall short by one.
    receiveTenAtFive();
    // K2 starts with 5.00 paid in advance, booked as an opening balance.
    execDirect(u"INSERT INTO CustomerBasic (C_ID, C_Name, C_Money) VALUES ('K2', '预付客户', -5)"_s);
    // This bill of −5 stands behind the −5 in C_Money, so that the customer's balance and bills
    // agree when TearDown checks the books.
    execDirect(u"INSERT INTO PJ_CK (id, Dj_zt, sm, C_id, KhHyZt, YS_je) VALUES ('QC1', ?, '期初建账', 'K2', 0, -5)"_s,
               {int(bills::SalesBillKind::CustomerReceipt)});
    // One refused save. `message` is only a part of the expected text, so a case may name the rule
    // and leave out the figures around it.
    struct Case
    {
        const char *name;
        QString method;
        QList<LineFields> lines;
        HeaderFields header;
        QString message;
    };
    const QList<LineFields> good{{u"P1"_s, 10, 2}};
    // Builds a header for K1 with the given due and paid amounts; the cases then change one field
    // at a time on a copy.
    auto header = [](double due, double paid) { return HeaderFields{u"K1"_s, due, paid}; };
    HeaderFields unknownCustomer = header(20, 20);
    unknownCustomer.party = u"K9"_s;
    HeaderFields unknownAccount = header(20, 20);
    unknownAccount.account = u"支票"_s;
    // 10 in cash and 10 of prepayment do add up to the 20 due, so the sum is right and only the 5
    // that K2 holds can stop the bill.
    HeaderFields tooMuchPrepayment{u"K2"_s, 20, 10};
    tooMuchPrepayment.prepayment = 10;
    // The sale claims to settle the temporary bill ZC1, which is inserted below as already posted.
    HeaderFields postedTemporary = header(20, 20);
    postedTemporary.replaced = u"ZC1"_s;
    HeaderFields wrongOperator = header(20, 20);
    wrongOperator.operatorName = u"somebody"_s;
    // SaveZT is 1, meaning posted. The row goes in before the loop, so it is part of each snapshot
    // and does not count as a change.
    execDirect(u"INSERT INTO TempSheet (id, zt, SaveZT, P_ID, sl) VALUES ('ZC1', ?, 1, 'P1', 2)"_s,
               {int(bills::TempSheetKind::Sale)});
    // Amounts are kept consistent wherever they are not the point, since another mismatch could be
    // refused first. The line total case sends 25 for 10 × 2, and the due case asks 18 for lines
    // worth 20. The last case names no original receipt, so it meets the stock limit and not the
    // limit on returns.
    const Case cases[] = {
        {"no lines", u"Save_PfXs"_s, {}, header(0, 0), u"单据没有配件明细"_s},
        {"unknown part", u"Save_PfXs"_s, {{u"P9"_s, 10, 2}}, header(20, 20), u"配件[P9]不存在"_s},
        {"unknown customer", u"Save_PfXs"_s, good, unknownCustomer, u"客户[K9]不存在"_s},
        {"unknown warehouse",
         u"Save_PfXs"_s,
         {{u"P1"_s, 10, 2, 1, u"三号库"_s}},
         header(20, 20),
         u"仓库[三号库]不存在"_s},
        {"unknown account", u"Save_PfXs"_s, good, unknownAccount, u"付款方式[支票]不存在"_s},
        {"zero quantity", u"Save_PfXs"_s, {{u"P1"_s, 10, 0}}, header(0, 0), u"数量必须大于0"_s},
        // Stored to four decimals, 0.0000001 is a line of quantity 0.
        {"quantity that rounds to 0",
         u"Save_PfXs"_s,
         {{u"P1"_s, 10, 0.0000001}},
         header(0, 0),
         u"配件[P1]的数量必须大于0"_s},
        // A receipt at −10 would pull the average cost of P1 down.
        {"negative price",
         u"Save_cgjh"_s,
         {{u"P1"_s, -10, 2}},
         HeaderFields{u"G1"_s, -20, 0},
         u"配件[P1]的单价不能为负数"_s},
        {"rate above one", u"Save_PfXs"_s, {{u"P1"_s, 10, 2, 1.5}}, header(30, 30), u"折扣率"_s},
        {"line total", u"Save_PfXs"_s, {{u"P1"_s, 10, 2, 1, mainWarehouse, 0, 25}}, header(25, 25), u"金额"_s},
        {"due", u"Save_PfXs"_s, good, header(18, 18), u"应付金额"_s},
        {"negative debt", u"Save_PfXs"_s, good, header(20, 25), u"欠款金额不能为负数"_s},
        {"prepayment above what is held", u"Save_PfXs"_s, good, tooMuchPrepayment, u"超过客户的预付款余额"_s},
        {"stock shortfall", u"Save_PfXs"_s, {{u"P1"_s, 10, 11}}, header(110, 110), u"库存数量小于出库数量"_s},
        {"posted temporary bill", u"Save_PfXs"_s, good, postedTemporary, u"已经过账"_s},
        {"other operator", u"Save_PfXs"_s, good, wrongOperator, u"操作员"_s},
        {"return above stock",
         u"Save_cgth"_s,
         {{u"P1"_s, 5, 11}},
         HeaderFields{u"G1"_s, 55, 55},
         u"库存数量小于出库数量"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, so that one case that wrongly posts does not make the
        // following ones fail as well.
        const QString before = booksSnapshot();
        const Reply r = save(c.method, c.lines, c.header);
        ASSERT_EQ(r.status, 200) << r.error().toStdString();
        EXPECT_EQ(r.code(), 1);
        EXPECT_TRUE(r.text(0).contains(c.message)) << r.text(0).toStdString();
        // The second text carries the bill number on success; a refusal has to leave it empty.
        EXPECT_TRUE(r.text(1).isEmpty());
        EXPECT_EQ(booksSnapshot(), before);
    }
    // A refused bill gives its number back with everything else (4).
    EXPECT_EQ(saved(u"Save_PfXs"_s, good, header(20, 20)), u"CK202612150001"_s);
}

// The same kind of sale that the shortfall case refuses passes once Fkc is 1. Nothing was received
// before, so selling 3 takes the stock from nothing to −3.
TEST_F(BillSaves, negativeStockIsAllowedWhenTheAccountSetSaysSo)
{
    // Set after SetUp has logged in, so the switch has to take effect on the next save without a
    // new login.
    execDirect(u"UPDATE Sys_Setup SET Fkc = 1"_s);
    saved(u"Save_PfXs"_s, {{u"P1"_s, 10, 3}}, {u"K1"_s, 30, 30});
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), -3);
}

// Malformed values are a different failure from broken business rules: they answer with HTTP
// status 400 and name the field, where a refusal is a 200 with code 1.
TEST_F(BillSaves, badFieldsAreRefusedWithTheFieldsName)
{
    QJsonObject lines = linesPacket({{u"P1"_s, 10, 2}});
    QJsonArray fields = lines[u"fields"_s].toArray();
    // Position 5 is the quantity, sl. Its declared type is changed to string along with the value,
    // so that the text agrees with its own declaration and fails for not being a number.
    QJsonObject sl = fields[5].toObject();
    sl[u"type"_s] = u"string"_s;
    sl[u"size"_s] = 20;
    // Qt's toArray and toObject return copies, so each changed level has to be written back into
    // the one above it.
    fields[5] = sl;
    lines[u"fields"_s] = fields;
    QJsonArray rows = lines[u"rows"_s].toArray();
    QJsonArray row = rows[0].toArray();
    row[5] = u"两个"_s;
    rows[0] = row;
    lines[u"rows"_s] = rows;
    const Reply notANumber = call(u"Save_PfXs"_s, {u"demo"_s, u""_s, u""_s, lines, headerPacket({u"K1"_s, 20, 20})});
    EXPECT_EQ(notANumber.status, 400);
    EXPECT_TRUE(notANumber.error().contains(u"sl"_s)) << notANumber.error().toStdString();

    // The lines are good this time, so the date is the only thing that can be refused; the error
    // has to name its field, rq.
    HeaderFields badDate{u"K1"_s, 20, 20};
    badDate.date = u"明天"_s;
    const Reply notADate = save(u"Save_PfXs"_s, {{u"P1"_s, 10, 2}}, badDate);
    EXPECT_EQ(notADate.status, 400);
    EXPECT_TRUE(notADate.error().contains(u"rq"_s)) << notADate.error().toStdString();
    // Covers both calls: neither bad bill left a header behind.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM PJ_CK"_s).toInt(), 0);
}

// Rights are checked on the server for the logged-in user, whatever the client's screens offer.
// The clerk's receipt passes first, which shows that the later refusal comes from the one missing
// right and not from the login.
TEST_F(BillSaves, theServerChecksTheRightOfTheScreen)
{
    // A clerk who may do everything in purchasing and sales except settle a sale (sales position 9).
    QString sales(30, u'1');
    // Positions count from 1 and the string from 0, so position 9 is index 8.
    sales[8] = u'0';
    execDirect(u"INSERT INTO Users (id, U_Name, u_ht, U_Purchase, U_Sale) VALUES ('02', 'clerk', 1, ?, ?)"_s,
               {QString(30, u'1'), sales});
    execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('clerk', ?)"_s, {passwordHash(u"pw"_s)});
    // A client id of its own gives the clerk a separate login beside the admin's, which
    // defaultClient keeps.
    const QString clerk = u"tamrix-clerk0000000000000000000000000000"_s;
    logIn(clerk, u"clerk"_s, u"pw"_s);
    HeaderFields receipt{u"G1"_s, 50, 50};
    // The header has to name the user who is logged in; a foreign name is refused for that reason,
    // as the "other operator" case above shows.
    receipt.operatorName = u"clerk"_s;
    const Reply received = save(u"Save_cgjh"_s, {{u"P1"_s, 5, 10}}, receipt, clerk);
    EXPECT_EQ(received.code(), 0) << received.text(0).toStdString();
    EXPECT_EQ(scalar(u"SELECT u_name FROM PJ_RK"_s).toString(), u"clerk"_s);

    // Taken after the clerk's receipt, which was meant to change the books.
    const QString before = booksSnapshot();
    HeaderFields sale{u"K1"_s, 20, 20};
    sale.operatorName = u"clerk"_s;
    // Apart from the right, this sale is good: 2 pieces of the 10 in stock, paid in full.
    const Reply refused = save(u"Save_PfXs"_s, {{u"P1"_s, 10, 2}}, sale, clerk);
    EXPECT_EQ(refused.code(), 1);
    EXPECT_EQ(refused.text(0), u"您没有权限操作该功能！"_s);
    EXPECT_EQ(booksSnapshot(), before);
}

// Each pair of prefix and day has its own sequence. A sale between two receipts starts at 1 and
// does not use up a receipt number, and the next day starts at 1 again.
TEST_F(BillSaves, numbersCountPerKindAndDay)
{
    receiveTenAtFive();
    EXPECT_EQ(saved(u"Save_PfXs"_s, {{u"P1"_s, 10, 1}}, {u"K1"_s, 10, 10}), u"CK202612150001"_s);
    EXPECT_EQ(receiveTenAtFive(), u"RK202612150002"_s);
    // Moves the server to the next day in the middle of the test; TearDown releases the clock
    // afterwards.
    MethodContext::fixClock(QDateTime(QDate(2026, 12, 16), QTime(8, 0)));
    EXPECT_EQ(receiveTenAtFive(), u"RK202612160001"_s);
    // Past 9999 the sequence grows a digit; the reply, the header and the ledger agree on it, and
    // the header holds the account's balance and place the sale booked.
    execDirect(u"INSERT INTO BillCounter (Prefix, Bill_Date, Last_Seq) VALUES ('CK', '2026-12-16', 9999)"_s);
    // The counter stands at 9999, so this sale gets 10000 and a number of 15 characters in place
    // of 14. Two lines of the same part check that each ledger row gets the long number uncut.
    const QString number = saved(u"Save_PfXs"_s, {{u"P1"_s, 10, 1}, {u"P1"_s, 10, 2}}, {u"K1"_s, 30, 30});
    EXPECT_EQ(number, u"CK2026121610000"_s);
    // One header and two ledger rows have to be found under exactly the number that was returned.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM PJ_CK WHERE id = ?"_s, {number}).toInt(), 1);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM StockChange WHERE id = ?"_s, {number}).toInt(), 2);
    // No bill follows this sale, so the balance in its header still equals the account's current
    // one.
    EXPECT_EQ(money(u"SELECT dqje FROM PJ_CK WHERE id = ?"_s, {number}),
              money(u"SELECT dqje FROM Settlement WHERE Settlement = ?"_s, {cash}));
    // Account_Seq is the bill's place among the account's movements; as the latest one it equals
    // the account's last sequence.
    EXPECT_EQ(scalar(u"SELECT Account_Seq FROM PJ_CK WHERE id = ?"_s, {number}).toLongLong(),
              scalar(u"SELECT Last_Seq FROM Settlement WHERE Settlement = ?"_s, {cash}).toLongLong());
}

// A bill is bounded in lines and in time. Both refusals keep nothing: the one above the line limit
// before the method runs, the one out of time by rolling the whole bill back.
TEST_F(BillSaves, aBillOverTheLineLimitOrOutOfTimeIsRefusedAndKeepsNothing)
{
    receiveTenAtFive();
    // Each case makes one limit tight and leaves the other wide: 51 lines against 50 with 30
    // seconds to spare, then 1,500 lines under a cap of 2,000 with only 20 ms.
    struct Case
    {
        const char *what;
        int maxLines;
        std::chrono::milliseconds timeLimit;
        int lines;
        const char *says;
    };
    // 1 500 lines take well over 20 ms on either backend; the limit of 2 000 lets them in.
    const Case cases[] = {
        {"over the line limit", 50, std::chrono::milliseconds(30000), 51, "超过了每张单据 50 行的上限"},
        {"out of time", 2000, std::chrono::milliseconds(20), 1500, "保存单据超过 0.02 秒，已取消"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The limits go into a copy, so the fixture's own server and the direct queries keep their
        // configuration.
        ServerConfig bounded = config();
        bounded.maxBillLines = c.maxLines;
        bounded.sqlText.timeLimit = c.timeLimit;
        // Port 0 lets the system pick a free port, which the call below asks for. The server lives
        // for one pass of the loop, so the cases do not share limits.
        ServerInstance server(bounded, connectionPassword, u"127.0.0.1"_s, 0);
        server.start();
        QList<LineFields> lines;
        for (int i = 0; i < c.lines; ++i) {
            // Small quantities keep the stock out of it: 1,500 lines of 0.001 take 1.5 of the 10
            // pieces received. Each line is worth 10 × 0.001 = 0.01.
            lines << LineFields{u"P1"_s, 10, 0.001};
        }
        const QString before = booksSnapshot();
        // The header's due has to match the sum of the lines, or the bill could be refused for its
        // amounts before the time runs out.
        const double due = dueOf(lines);
        const Reply r =
            call(u"Save_PfXs"_s, {u"demo"_s, u""_s, u""_s, linesPacket(lines), headerPacket({u"K1"_s, due, due})},
                 defaultClient, server.port());
        // Both limits answer like any other refusal, with status 200 and code 1, so a client shows
        // the message and needs no special handling.
        EXPECT_EQ(r.status, 200) << r.error().toStdString();
        EXPECT_EQ(r.code(), 1);
        EXPECT_TRUE(r.text(0).contains(QString::fromUtf8(c.says))) << r.text(0).toStdString();
        EXPECT_EQ(r.text(1), u""_s); // no number handed out
        EXPECT_EQ(booksSnapshot(), before);
        // The snapshot does not name a bill; this count says directly that no sales header was
        // kept.
        EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM PJ_CK"_s).toInt(), 0);
    }
}

} // namespace
