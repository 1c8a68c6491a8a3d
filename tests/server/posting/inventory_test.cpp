// The inventory methods through the wire: opening stock, loss, surplus and transfer bills,
// stocktaking sheets and month-end closings, with stored rows against values worked out by hand.
// Every test ends with the books check clean (PostingFixture). Numbers in brackets are the
// invariants of server/posting/posting.h.
#include "bill_packets.h"

#include <bill_kind.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Fixture for the stock tests. Nothing is in stock after SetUp, so each test receives what it
// needs and its hand-worked figures depend only on its own lines. Results are read back from the
// tables and not only from the replies.
class Inventory : public PostingFixture
{
protected:
    void SetUp() override
    {
        // A skip raised in the base SetUp returns only from that function, so it is asked for here
        // before anything is sent to the database. The update has no WHERE: every settlement
        // account starts at 0.
        PostingFixture::SetUp();
        if (!IsSkipped()) {
            execDirect(u"UPDATE Settlement SET dqje = 0"_s);
        }
    }

    // The closing is addressed by its month as text, such as 2026-11, in the place where other
    // calls carry their packet.
    Reply deleteClosing(const QString &month) { return call(u"Delete_Yj"_s, {u"demo"_s, u""_s, month}); }

    // Reads one ledger column of a bill. The column name is spliced into the statement because a
    // name cannot be bound as a value; bill and kind are bound. The kind is needed for transfers,
    // which write two rows under one number. Nothing orders the rows, so use it for bills with a
    // single line of that kind.
    double ledger(const QString &column, const QString &bill, bills::LedgerKind kind)
    {
        return scalar(u"SELECT %1 FROM StockChange WHERE id = ? AND zt = ?"_s.arg(column), {bill, int(kind)})
            .toDouble();
    }
};

// Prices on the bills differ from the average on purpose of the check: a loss or surplus valued at
// the bill's price would show up in the cost at once.
TEST_F(Inventory, lossAndSurplusMoveStockAtTheAverage)
{
    receive(u"P1"_s, 10, 5);
    const QString loss = saved(u"Save_KcBs"_s, {{u"P1"_s, 12, 4}}, stockHeader());
    EXPECT_EQ(loss, u"BS202612150001"_s);
    // 10 − 4 leaves 6, and taking stock out leaves the average at 5. The ledger quantity is
    // signed, so the loss is −4, and KC_sl holds the stock after the row. The row keeps both
    // values: cost 5 in cb and the bill's price 12 in dj.
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 6); // (1)
    EXPECT_EQ(costOf(u"P1"_s), Currency::fromInteger(5));
    EXPECT_DOUBLE_EQ(ledger(u"sl"_s, loss, bills::LedgerKind::Loss), -4);
    EXPECT_DOUBLE_EQ(ledger(u"KC_sl"_s, loss, bills::LedgerKind::Loss), 6); // (2)
    EXPECT_DOUBLE_EQ(ledger(u"cb"_s, loss, bills::LedgerKind::Loss), 5);
    EXPECT_DOUBLE_EQ(ledger(u"dj"_s, loss, bills::LedgerKind::Loss), 12);
    EXPECT_EQ(scalar(u"SELECT InvoiceNO FROM StockChange WHERE id = ?"_s, {loss}).toString(), u"仓库整理"_s);
    EXPECT_EQ(scalar(u"SELECT Personnel_Name FROM StockChange WHERE id = ?"_s, {loss}).toString(), u"陈刚"_s);

    // A surplus where the part is held joins at the average; where none is held, at the price.
    const QString surplus = saved(u"Save_KcBy"_s, {{u"P1"_s, 9, 3}}, stockHeader());
    // Valued at its price, the surplus would have moved the average to (6×5 + 3×9) / 9 = 6.33; it
    // stays at 5. Surplus bills count their numbers apart from loss bills, so this one is 0001 as
    // well.
    EXPECT_EQ(surplus, u"BY202612150001"_s);
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 9);
    EXPECT_EQ(costOf(u"P1"_s), Currency::fromInteger(5));
    EXPECT_DOUBLE_EQ(ledger(u"sl"_s, surplus, bills::LedgerKind::Surplus), 3);
    HeaderFields second = stockHeader();
    second.warehouse = secondWarehouse;
    // The second warehouse holds no P2, so there is no average to join. The fourth line field
    // scales the price: 9 × 0.5 = 4.5 becomes the cost.
    saved(u"Save_KcBy"_s, {{u"P2"_s, 9, 2, 0.5}}, second);
    EXPECT_DOUBLE_EQ(stockOf(u"P2"_s, secondWarehouse), 2);
    EXPECT_EQ(costOf(u"P2"_s, secondWarehouse), *Currency::parse(u"4.5"));
}

// One transfer writes two ledger rows under the same number, one out of the sending and one into
// the receiving warehouse, both at the sender's cost of 5. The receiver then averages that in.
TEST_F(Inventory, transferMovesTheCostOfTheSendingWarehouse)
{
    receive(u"P1"_s, 10, 5);
    receive(u"P1"_s, 10, 8, secondWarehouse);
    HeaderFields h = stockHeader();
    h.receivingWarehouse = secondWarehouse;
    // The price on the bill (retail) does not value the transfer.
    const QString number = saved(u"Save_KcDb"_s, {{u"P1"_s, 20, 5}}, h);
    EXPECT_EQ(number, u"DB202612150001"_s);
    // The sender goes from 10 to 5 with its average untouched. At the bill's price of 20 the
    // receiver would have come to (10×8 + 5×20) / 15 = 12 instead of 7.
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 5);
    EXPECT_EQ(costOf(u"P1"_s), Currency::fromInteger(5));
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s, secondWarehouse), 15);
    EXPECT_EQ(costOf(u"P1"_s, secondWarehouse), Currency::fromInteger(7)); // (10×8 + 5×5) / 15
    EXPECT_DOUBLE_EQ(ledger(u"sl"_s, number, bills::LedgerKind::TransferOut), -5);
    EXPECT_DOUBLE_EQ(ledger(u"cb"_s, number, bills::LedgerKind::TransferOut), 5);
    EXPECT_DOUBLE_EQ(ledger(u"sl"_s, number, bills::LedgerKind::TransferIn), 5);
    EXPECT_DOUBLE_EQ(ledger(u"cb"_s, number, bills::LedgerKind::TransferIn), 5);
    EXPECT_DOUBLE_EQ(ledger(u"KC_sl"_s, number, bills::LedgerKind::TransferIn), 15);
    // The outgoing row names the other warehouse in w_name_kcdb, while the incoming row is itself
    // booked under the receiving warehouse in W_Name.
    EXPECT_EQ(scalar(u"SELECT w_name_kcdb FROM StockChange WHERE id = ? AND zt = ?"_s,
                     {number, int(bills::LedgerKind::TransferOut)})
                  .toString(),
              secondWarehouse);
    EXPECT_EQ(scalar(u"SELECT W_Name FROM StockChange WHERE id = ? AND zt = ?"_s,
                     {number, int(bills::LedgerKind::TransferIn)})
                  .toString(),
              secondWarehouse);
}

// Each case spoils one stock bill; the refusal says why and changes nothing (3).
TEST_F(Inventory, stockBillRefusalsChangeNothing)
{
    // Ten pieces are held, so the cases that ask for 11 go exactly one over.
    receive(u"P1"_s, 10, 5);
    HeaderFields transfer = stockHeader();
    transfer.receivingWarehouse = secondWarehouse;
    HeaderFields sameWarehouse = stockHeader();
    sameWarehouse.receivingWarehouse = mainWarehouse;
    // Its receiving warehouse is left as stockHeader gives it, which the transfer refuses as not
    // chosen.
    HeaderFields noReceiving = stockHeader();
    HeaderFields unknownWarehouse = stockHeader();
    unknownWarehouse.warehouse = u"三号库"_s;
    struct Case
    {
        const char *name;
        QString method;
        QList<LineFields> lines;
        HeaderFields header;
        // May be just a fragment of the refusal text, enough to tell this reason from the others.
        QString message;
    };
    // Each case has a single thing wrong, so its message shows which check refused it. The
    // quantity 0.00004 is above 0 as sent and only fails once rounded, so the check has to look at
    // the rounded value.
    const Case cases[] = {
        {"loss above stock", u"Save_KcBs"_s, {{u"P1"_s, 5, 11}}, stockHeader(), u"库存数量小于出库数量"_s},
        {"transfer above stock", u"Save_KcDb"_s, {{u"P1"_s, 5, 11}}, transfer, u"库存数量小于出库数量"_s},
        {"zero quantity", u"Save_KcBy"_s, {{u"P1"_s, 5, 0}}, stockHeader(), u"数量必须大于0"_s},
        {"negative quantity", u"Save_KcBs"_s, {{u"P1"_s, 5, -2}}, stockHeader(), u"数量必须大于0"_s},
        {"quantity that rounds to 0", u"Save_KcBs"_s, {{u"P1"_s, 5, 0.00004}}, stockHeader(), u"数量必须大于0"_s},
        {"negative price", u"Save_KcBy"_s, {{u"P1"_s, -5, 1}}, stockHeader(), u"配件[P1]的单价不能为负数"_s},
        {"no lines", u"Save_KcBs"_s, {}, stockHeader(), u"没有配件明细"_s},
        {"same warehouse", u"Save_KcDb"_s, {{u"P1"_s, 5, 1}}, sameWarehouse, u"发货仓库与收货仓库不能相同"_s},
        {"no receiving warehouse", u"Save_KcDb"_s, {{u"P1"_s, 5, 1}}, noReceiving, u"请选择收货仓库"_s},
        {"unknown warehouse", u"Save_KcBy"_s, {{u"P1"_s, 5, 1}}, unknownWarehouse, u"仓库[三号库]不存在"_s},
        {"unknown part", u"Save_KcBy"_s, {{u"P9"_s, 5, 1}}, stockHeader(), u"配件[P9]不存在"_s},
        {"part not kept in stock", u"Save_KcBy"_s, {{u"S1"_s, 5, 1}}, stockHeader(), u"不做库存管理"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, so a case that did change something is reported under its own
        // name and does not make the later ones fail too.
        const QString before = booksSnapshot();
        const Reply r = save(c.method, c.lines, c.header);
        expectRefused(r, c.message);
        // On success this place holds the new bill number; a refused bill must not hand one out.
        EXPECT_TRUE(r.text(1).isEmpty());
        EXPECT_EQ(booksSnapshot(), before);
    }
    // The same loss of 11 that was refused in the first case goes through once Fkc is 1, and the
    // stock becomes 10 − 11 = −1.
    execDirect(u"UPDATE Sys_Setup SET Fkc = 1"_s);
    saved(u"Save_KcBs"_s, {{u"P1"_s, 5, 11}}, stockHeader());
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), -1);
}

TEST_F(Inventory, eachScreenRightIsCheckedOnTheServer)
{
    // A stock clerk who may do everything in the inventory except losses (position 2).
    QString rights(30, u'1');
    // The string is indexed from 0, so position 2 is rights[1]; the other 29 characters stay 1.
    rights[1] = u'0';
    execDirect(u"INSERT INTO Users (id, U_Name, u_ht, U_Kc) VALUES ('02', 'clerk', 1, ?)"_s, {rights});
    // The login needs this row too: the password hash is kept apart from the user and his rights.
    execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('clerk', ?)"_s, {passwordHash(u"pw"_s)});
    const QString clerk = u"tamrix-clerk0000000000000000000000000000"_s;
    // The clerk gets a client id of his own, so the calls below can switch between his session and
    // the fixture's default one.
    logIn(clerk, u"clerk"_s, u"pw"_s);
    HeaderFields h = stockHeader();
    h.operatorName = u"clerk"_s;
    // The surplus goes first: it shows that the clerk's session and header are accepted, and it
    // puts 2 P1 in stock. The loss of 1 that follows can then be refused neither for the login nor
    // for lack of stock.
    EXPECT_EQ(save(u"Save_KcBy"_s, {{u"P1"_s, 5, 2}}, h, clerk).code(), 0);
    const QString before = booksSnapshot();
    const Reply refused = save(u"Save_KcBs"_s, {{u"P1"_s, 5, 1}}, h, clerk);
    EXPECT_EQ(refused.code(), 1);
    EXPECT_EQ(refused.text(0), u"您没有权限操作该功能！"_s);
    EXPECT_EQ(booksSnapshot(), before);
    // The sheet of one operator is not overwritten by another.
    expectOk(saveSheet(u"PD1"_s, {{u"P1"_s, 2, 5, 1}}));
    expectRefused(saveSheet(u"PD1"_s, {{u"P1"_s, 2, 5, 2}}, u"clerk"_s, clerk), u"是操作员[admin]正在盘点的单据"_s);
    // Still the first operator's count of 1, not the clerk's 2.
    EXPECT_DOUBLE_EQ(scalar(u"SELECT PD_SL FROM StockPD WHERE PD_ID = 'PD1'"_s).toDouble(), 1);
}

// An opening may be entered again as long as nothing else has happened to the part in that
// warehouse, and the second entry takes the place of the first. Any other movement closes this
// door.
TEST_F(Inventory, Spxx_Qcjz_booksAndReplacesTheOpeningUntilThePartMoves)
{
    // Here the price comes before the quantity, the reverse of receive: 10 pieces at 5.00.
    expectOk(opening(u"P1"_s, 5, 10));
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 10);
    EXPECT_EQ(costOf(u"P1"_s), Currency::fromInteger(5));
    EXPECT_EQ(scalar(u"SELECT id FROM StockChange WHERE zt = ?"_s, {int(bills::LedgerKind::OpeningStock)}).toString(),
              u"QC202612150001"_s);
    expectOk(opening(u"P1"_s, 6, 8));
    // Added to the first opening this would be 18; replaced, it is 8 at 6.00. Stock, Begin_SL and
    // the one ledger row all have to follow, or they would contradict each other.
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 8);
    EXPECT_EQ(costOf(u"P1"_s), Currency::fromInteger(6));
    EXPECT_DOUBLE_EQ(scalar(u"SELECT Begin_SL FROM Stock WHERE P_ID = 'P1'"_s).toDouble(), 8);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM StockChange"_s).toInt(), 1);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT cb FROM StockChange"_s).toDouble(), 6);

    // A single piece written off counts as business done, which is what refuses the next opening
    // of P1 in this warehouse.
    saved(u"Save_KcBs"_s, {{u"P1"_s, 6, 1}}, stockHeader());
    const QString before = booksSnapshot();
    expectRefused(opening(u"P1"_s, 6, 9), u"该配件已经发生过业务，不能期初建帐！"_s);
    expectRefused(opening(u"P2"_s, 6, -1), u"不能为负数"_s);
    expectRefused(opening(u"S1"_s, 6, 1), u"不做库存管理"_s);
    expectRefused(opening(u"P2"_s, 6, 1, u"三号库"_s), u"仓库[三号库]不存在"_s);
    EXPECT_EQ(booksSnapshot(), before);
    // The part has not moved in the second warehouse.
    expectOk(opening(u"P1"_s, 4, 3, secondWarehouse));
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s, secondWarehouse), 3);
}

// A sheet is saved as often as needed while open, then posted once. Posting compares each count
// with the stock of that moment and books the shortfalls as one loss bill and the excesses as one
// surplus bill.
TEST_F(Inventory, stocktakingPostsTheDifferencesOnceDatedToday)
{
    receive(u"P1"_s, 12, 5);
    receive(u"P2"_s, 4, 2);
    expectOk(saveSheet(u"PD1"_s, {{u"P1"_s, 12, 5, 10}, {u"P2"_s, 4, 2, 0, false}}));
    // PDZT is 0 while the sheet is open and 1 once it has corrected the stock.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM StockPD WHERE PD_ID = 'PD1' AND PDZT = 0"_s).toInt(), 2);
    // Saved again, the open sheet is replaced, not added to.
    expectOk(saveSheet(u"PD1"_s, {{u"P1"_s, 12, 5, 10}, {u"P2"_s, 4, 2, 6}}));
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM StockPD WHERE PD_ID = 'PD1'"_s).toInt(), 2);

    // One P1 is written off between the count and the posting: the count is what stays.
    saved(u"Save_KcBs"_s, {{u"P1"_s, 5, 1}}, stockHeader());
    // The sheet still says 12 P1, but 11 are held by now, so a count of 10 gives a loss of 1 and
    // not 2. For P2 the count of 6 against 4 gives a surplus of 2.
    const Reply posted = postSheet(u"PD1"_s, {{u"P1"_s, 12, 5, 10}, {u"P2"_s, 4, 2, 6}});
    expectOk(posted);
    // The loss written just before took 0001, so this is 0002. The reply names the loss bill; the
    // surplus has its own number, read from the ledger below.
    EXPECT_EQ(posted.text(1), u"BS202612150002"_s);
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 10);
    EXPECT_DOUBLE_EQ(stockOf(u"P2"_s), 6);
    EXPECT_EQ(costOf(u"P2"_s), Currency::fromInteger(2));
    EXPECT_DOUBLE_EQ(ledger(u"sl"_s, u"BS202612150002"_s, bills::LedgerKind::Loss), -1);
    EXPECT_DOUBLE_EQ(ledger(u"sl"_s, u"BY202612150001"_s, bills::LedgerKind::Surplus), 2);
    EXPECT_DOUBLE_EQ(ledger(u"cb"_s, u"BY202612150001"_s, bills::LedgerKind::Surplus), 2);
    // The sheet said 2026-12-01; the correction is dated on the day it was made.
    EXPECT_EQ(scalar(u"SELECT Date_Time FROM StockChange WHERE id = 'BY202612150001'"_s).toString(),
              u"2026-12-15 09:30:00"_s);
    EXPECT_EQ(scalar(u"SELECT InvoiceNO FROM StockChange WHERE id = 'BY202612150001'"_s).toString(), u"库存盘点"_s);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM StockPD WHERE PD_ID = 'PD1' AND PDZT = 1"_s).toInt(), 2);
    // Each corrected line of the sheet keeps the number of the bill that corrected it.
    EXPECT_EQ(scalar(u"SELECT PD_Djid FROM StockPD WHERE PD_ID = 'PD1' AND P_ID = 'P2'"_s).toString(),
              u"BY202612150001"_s);

    const QString before = booksSnapshot();
    // A posted sheet is final: posting, saving and deleting it are all refused. The calls on PD2
    // use a number not yet posted, so they can only fail for what the sheet contains.
    expectRefused(postSheet(u"PD1"_s, {{u"P1"_s, 10, 5, 8}}), u"已经修正过库存"_s);
    expectRefused(saveSheet(u"PD1"_s, {{u"P1"_s, 10, 5, 8}}), u"已经修正过库存"_s);
    expectRefused(call(u"Delete_Kcpd_Temp"_s, {u"demo"_s, u""_s, u"PD1"_s}), u"已经修正过库存，不能删除"_s);
    expectRefused(postSheet(u"PD2"_s, {}), u"请选择要盘点的商品信息"_s);
    expectRefused(postSheet(u""_s, {{u"P1"_s, 10, 5, 8}}), u"请先新建盘点单"_s);
    expectRefused(postSheet(u"PD2"_s, {{u"P1"_s, 10, 5, 8}, {u"P1"_s, 10, 5, 7}}), u"重复"_s);
    expectRefused(postSheet(u"PD2"_s, {{u"P1"_s, 10, 5, -1}}), u"不能为负数"_s);
    EXPECT_EQ(booksSnapshot(), before);

    // A sheet counted as it stands posts no bill at all.
    const Reply unchanged = postSheet(u"PD3"_s, {{u"P1"_s, 10, 5, 10}});
    expectOk(unchanged);
    // The count of 10 equals the stock, so there is no difference to book and no number to return.
    EXPECT_TRUE(unchanged.text(1).isEmpty());
    EXPECT_EQ(booksSnapshot(), before);
}

// The second deletion finds no rows left under that number and is refused instead of passing as
// done.
TEST_F(Inventory, Delete_Kcpd_Temp_deletesOnlyAnOpenSheet)
{
    expectOk(saveSheet(u"PD1"_s, {{u"P1"_s, 0, 0, 3}}));
    expectOk(call(u"Delete_Kcpd_Temp"_s, {u"demo"_s, u""_s, u"PD1"_s}));
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM StockPD"_s).toInt(), 0);
    expectRefused(call(u"Delete_Kcpd_Temp"_s, {u"demo"_s, u""_s, u"PD1"_s}), u"盘点单[PD1]不存在"_s);
}

// Follows one part through two closings in a row: what the first ends with is what the second
// opens with. The closings are then deleted in reverse order, which opens the months again.
TEST_F(Inventory, monthEndClosingCarriesTheValueForwardAndClosesThePeriod)
{
    receive(u"P1"_s, 10, 4, mainWarehouse, u"2026-10-05 10:00"_s);
    receive(u"P1"_s, 10, 6, mainWarehouse, u"2026-11-10 10:00"_s);
    // The first closing opens with what the ledger holds before it.
    expectOk(closeMonth(u"2026-11"_s, u"2026-11-01"_s, u"2026-11-30"_s));
    const QString row = u"SELECT %1 FROM Stock_Yj WHERE Yj_Yf = ? AND P_ID = 'P1' AND W_Name = ?"_s;
    auto closing = [&](const QString &column, const QString &month) {
        return scalar(row.arg(column), {month, mainWarehouse}).toDouble();
    };
    // The October receipt lies before the period and becomes the opening. Yj_Qcje and Yj_Qmje hold
    // a cost per piece, while Yj_Rkje holds an amount: 10 × 6 = 60 came in, and the end is 20
    // pieces at (10×4 + 10×6) / 20 = 5.
    EXPECT_DOUBLE_EQ(closing(u"Yj_Qckc"_s, u"2026-11"_s), 10);
    EXPECT_DOUBLE_EQ(closing(u"Yj_Qcje"_s, u"2026-11"_s), 4);
    EXPECT_DOUBLE_EQ(closing(u"Yj_Rksl"_s, u"2026-11"_s), 10);
    EXPECT_DOUBLE_EQ(closing(u"Yj_Rkje"_s, u"2026-11"_s), 60);
    EXPECT_DOUBLE_EQ(closing(u"Yj_Qmkc"_s, u"2026-11"_s), 20);
    EXPECT_DOUBLE_EQ(closing(u"Yj_Qmje"_s, u"2026-11"_s), 5);
    // The moment the closing was made, not the end of the period it covers.
    EXPECT_EQ(scalar(u"SELECT Yj_Rq FROM Stock_Yj"_s).toString(), u"2026-12-15 09:30:00"_s);

    // Nothing posts into the closed month any more.
    const QString before = booksSnapshot();
    expectRefused(save(u"Save_KcBs"_s, {{u"P1"_s, 5, 2}}, stockHeader(u"2026-11-20 10:00"_s)), u"已经月结"_s);
    // The last day belongs to the closed period as a whole: 18:00 on the 30th is refused although
    // the closing was given only the date.
    expectRefused(save(u"Save_PfXs"_s, {{u"P1"_s, 5, 2}},
                       HeaderFields{u"K1"_s, 10, 10, 0, 0, mainWarehouse, cash, {}, {}, u"2026-11-30 18:00"_s}),
                  u"已经月结"_s);
    EXPECT_EQ(booksSnapshot(), before);
    saved(u"Save_KcBs"_s, {{u"P1"_s, 5, 2}}, stockHeader(u"2026-12-05 10:00"_s));

    struct Case
    {
        const char *name;
        QString month, first, last, message;
    };
    // November ended on the 30th, so the next period has to begin on December 1st: a day later
    // leaves a gap, a day earlier overlaps. Today is December 15th for these tests, which makes
    // the 31st too late.
    const Case refusals[] = {
        {"gap", u"2026-12"_s, u"2026-12-02"_s, u"2026-12-15"_s, u"不能有空档或重叠"_s},
        {"overlap", u"2026-12"_s, u"2026-11-30"_s, u"2026-12-15"_s, u"不能有空档或重叠"_s},
        {"closed twice", u"2026-11"_s, u"2026-11-01"_s, u"2026-11-30"_s, u"不能重复月结"_s},
        {"month of another year", u"2025-12"_s, u"2026-12-01"_s, u"2026-12-15"_s, u"所在的月份不符"_s},
        {"ends before it starts", u"2026-12"_s, u"2026-12-10"_s, u"2026-12-01"_s, u"不能早于开始日期"_s},
        {"ends after today", u"2026-12"_s, u"2026-12-01"_s, u"2026-12-31"_s, u"不能晚于今天"_s},
        {"not a date", u"2026-12"_s, u"12/01/2026"_s, u"2026-12-15"_s, u"月结日期不正确"_s},
    };
    for (const Case &c : refusals) {
        SCOPED_TRACE(c.name);
        expectRefused(closeMonth(c.month, c.first, c.last), c.message);
    }
    // None of the refused closings left a row behind.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Stock_Yj"_s).toInt(), 1);

    // Ending on the current day is allowed. The opening of 20 at 5 comes from November's end; the
    // 2 written off on December 5th go out for 2 × 5 = 10, leaving 18.
    expectOk(closeMonth(u"2026-12"_s, u"2026-12-01"_s, u"2026-12-15"_s));
    EXPECT_DOUBLE_EQ(closing(u"Yj_Qckc"_s, u"2026-12"_s), 20);
    EXPECT_DOUBLE_EQ(closing(u"Yj_Qcje"_s, u"2026-12"_s), 5);
    EXPECT_DOUBLE_EQ(closing(u"Yj_Cksl"_s, u"2026-12"_s), 2);
    EXPECT_DOUBLE_EQ(closing(u"Yj_Ckje"_s, u"2026-12"_s), 10);
    EXPECT_DOUBLE_EQ(closing(u"Yj_Qmkc"_s, u"2026-12"_s), 18);
    EXPECT_DOUBLE_EQ(closing(u"Yj_Qmje"_s, u"2026-12"_s), 5);
    // After a closing on the day, the day itself is closed.
    expectRefused(save(u"Save_KcBy"_s, {{u"P1"_s, 5, 2}}, stockHeader()), u"已经月结"_s);
    // An opening is a posting like the others and is refused by the closed day too, though P2 has
    // never moved.
    expectRefused(opening(u"P2"_s, 5, 2), u"已经月结"_s);

    // Only the latest closing is deleted; then the month before it is the latest.
    expectRefused(deleteClosing(u"2026-11"_s), u"[2026-11]不是最近的月结日期，不能删除！"_s);
    expectOk(deleteClosing(u"2026-12"_s));
    // December is already gone, so asking for it again is refused with the same message as a month
    // that is not the latest.
    expectRefused(deleteClosing(u"2026-12"_s), u"不是最近的月结日期"_s);
    expectOk(deleteClosing(u"2026-11"_s));
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Stock_Yj"_s).toInt(), 0);
    // The same kind of bill on the same date as the one refused above; with November's closing
    // deleted it posts.
    saved(u"Save_KcBs"_s, {{u"P1"_s, 5, 2}}, stockHeader(u"2026-11-20 10:00"_s));
}

} // namespace
