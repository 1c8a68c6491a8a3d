// Reverse settlement and deletion of sales and receipts: stock, average cost, balances and account
// come back exactly as they were before the bill (invariant 8 of server/posting/posting.h), and what
// cannot be undone cleanly is refused with nothing changed.
#include "bill_packets.h"

#include <bill_kind.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each test saves bills through the fixture, sends the reversal call for one of them and compares
// the stored rows with values worked out by hand. The id that saved() returns is what the reversal
// names, and the receipt supplying the stock has to be saved before a sale draws on it. reversed()
// serves the reversals that must succeed. The refusal test calls reverse() itself, because it
// expects code 1, and compares a snapshot of the books taken before the call with one taken after
// it.
class Reversal : public PostingFixture
{
protected:
    // The packet the queries send; Dj_zt, W_Name and YF_je are deliberately wrong, the server
    // reads the bill itself.
    void reversed(const QString &method, const QString &id, const QString &reason = u"反结账"_s)
    {
        const Reply r = reverse(method, id, reason);
        // A refusal by the server also comes with status 200, so the status and the code are
        // checked apart. The ASSERT leaves only this helper; the calling test goes on with its own
        // checks.
        ASSERT_EQ(r.status, 200) << r.error().toStdString();
        EXPECT_EQ(r.code(), 0) << r.text(0).toStdString();
    }
};

TEST_F(Reversal, Update_Fjz_Ckd_putsTheSaleBackAsATemporaryBill)
{
    // Lines read part, price, quantity and headers read party, due, paid: ten pieces at 5, with 50
    // due and 50 paid.
    saved(u"Save_cgjh"_s, {{u"P1"_s, 5, 10}}, {u"G1"_s, 50, 50});
    // Two pieces at 10 with 15 of the 20 paid leave 5 open on K1, so the reversal has both a cash
    // part and a balance part to take back.
    const QString sale = saved(u"Save_PfXs"_s, {{u"P1"_s, 10, 2}}, {u"K1"_s, 20, 15});
    // A later receipt: its KC_sl must lose the sale's two pieces again (2).
    saved(u"Save_cgjh"_s, {{u"P1"_s, 8, 5}}, {u"G1"_s, 40, 40});
    const QString before = costOf(u"P1"_s).toWire();
    reversed(u"Update_Fjz_Ckd"_s, sale);

    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 15);
    EXPECT_EQ(costOf(u"P1"_s), *Currency::parse(u"6")); // (10×5 + 5×8) / 15
    // With the sale in place the average is (8×5 + 5×8) / 13, about 6.15. This line makes sure
    // that the 6 above came from the reversal and was not there already.
    EXPECT_NE(before, u"6"_s);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT Xssl FROM Stock WHERE P_ID = 'P1'"_s).toDouble(), 0);
    EXPECT_EQ(money(u"SELECT C_Money FROM CustomerBasic WHERE C_ID = 'K1'"_s), Currency());
    // The cash stood at -50 + 15 - 40 = -75; without the sale's 15 it is -90.
    EXPECT_EQ(money(u"SELECT dqje FROM Settlement WHERE Settlement = ?"_s, {cash}), Currency::fromInteger(-90));
    // The later receipt's balance after it no longer counts the sale's 15 (6).
    EXPECT_EQ(money(u"SELECT dqje FROM PJ_RK WHERE sf = 40"_s), Currency::fromInteger(-90));
    // The bill leaves the sales headers and the stock movements and lives on in TempSheet under
    // the same number, which is why the queries below can still look it up by the sale's id.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM PJ_CK"_s).toInt(), 0);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM StockChange WHERE id = ?"_s, {sale}).toInt(), 0);
    EXPECT_EQ(scalar(u"SELECT zt FROM TempSheet WHERE id = ?"_s, {sale}).toInt(), int(bills::TempSheetKind::Sale));
    EXPECT_EQ(scalar(u"SELECT SaveZT FROM TempSheet WHERE id = ?"_s, {sale}).toInt(), bills::tempSheetOpen);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT sl FROM TempSheet WHERE id = ?"_s, {sale}).toDouble(), 2);
    EXPECT_EQ(scalar(u"SELECT W_Name FROM TempSheet WHERE id = ?"_s, {sale}).toString(), mainWarehouse);
}

// A return put back among the temporary bills names its original only in the sheet; posted again
// from there it goes against that original once more: no more back than is left, and the original
// reads returned again.
TEST_F(Reversal, aReversedReturnPostedAgainGoesAgainstItsOriginalOnceMore)
{
    struct Case
    {
        const char *name;
        QString original, returned, reverse, party, header, mark;
    };
    const Case cases[] = {
        {"sale", u"Save_PfXs"_s, u"Save_XsTh"_s, u"Update_Fjz_Ckd"_s, u"K1"_s, u"PJ_CK"_s, u"th_zt"_s},
        {"receipt", u"Save_cgjh"_s, u"Save_cgth"_s, u"Update_Fjz_Rkd"_s, u"G1"_s, u"PJ_RK"_s, u"TH_Zt"_s},
    };
    saved(u"Save_cgjh"_s, {{u"P1"_s, 5, 10}}, {u"G1"_s, 50, 50});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Two pieces at 10 are the limit for what may go back later; one of them is returned next
        // and that return is then reversed.
        const QString original = saved(c.original, {{u"P1"_s, 10, 2}}, {c.party, 20, 20});
        HeaderFields back{c.party, 10, 10};
        back.returnedBill = original;
        const QString firstReturn = saved(c.returned, {{u"P1"_s, 10, 1}}, back);
        reversed(c.reverse, firstReturn);
        const QString mark = u"SELECT %1 FROM %2 WHERE id = ?"_s.arg(c.mark, c.header);
        // Undoing the only return must also clear the mark on the original, or the check for 1 at
        // the end of the loop would prove nothing.
        ASSERT_EQ(scalar(mark, {original}).toInt(), 0);

        // Only replaced is set, not returnedBill, so the link to the original has to come from the
        // temporary bill that the reversal left behind.
        HeaderFields again{c.party, 30, 30};
        again.replaced = firstReturn;
        // The reversed return no longer counts, so two pieces are left to return and three are too
        // many. The amounts are 3×10 = 30, in step with the line.
        const Reply refused = save(c.returned, {{u"P1"_s, 10, 3}}, again);
        EXPECT_EQ(refused.code(), 1);
        EXPECT_TRUE(refused.text(0).contains(u"超过原单据可退数量"_s)) << refused.text(0).toStdString();
        // The amounts follow the single piece now sent. The refused attempt must have left the
        // temporary bill in place, as this post names the same one.
        again.due = again.paid = 10;
        const QString posted = saved(c.returned, {{u"P1"_s, 10, 1}}, again);
        EXPECT_EQ(scalar(u"SELECT TH_ID FROM %1 WHERE id = ?"_s.arg(c.header), {posted}).toString(), original);
        EXPECT_EQ(scalar(mark, {original}).toInt(), 1);
    }
}

TEST_F(Reversal, Update_Fjz_Rkd_takesTheReceiptOutOfTheAverage)
{
    saved(u"Save_cgjh"_s, {{u"P1"_s, 5, 10}}, {u"G1"_s, 50, 50});
    const QString second = saved(u"Save_cgjh"_s, {{u"P1"_s, 8, 10}}, {u"G1"_s, 80, 30});
    EXPECT_EQ(costOf(u"P1"_s), *Currency::parse(u"6.5"));
    // Taking out ten pieces at 8 leaves (20×6.5 - 80) / 10 = 5. The supplier's open 80 - 30 = 50
    // goes, and the cash moves from -80 back to -50.
    reversed(u"Update_Fjz_Rkd"_s, second);
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 10);
    EXPECT_EQ(costOf(u"P1"_s), Currency::fromInteger(5));
    EXPECT_EQ(money(u"SELECT Provide_Money FROM ProvideBasic WHERE Provide_id = 'G1'"_s), Currency());
    EXPECT_EQ(money(u"SELECT dqje FROM Settlement WHERE Settlement = ?"_s, {cash}), Currency::fromInteger(-50));
    EXPECT_EQ(scalar(u"SELECT zt FROM TempSheet WHERE id = ?"_s, {second}).toInt(),
              int(bills::TempSheetKind::PurchaseReceipt));
}

TEST_F(Reversal, deletesKeepTheReason)
{
    saved(u"Save_cgjh"_s, {{u"P1"_s, 5, 10}}, {u"G1"_s, 50, 50});
    const QString sale = saved(u"Save_PfXs"_s, {{u"P1"_s, 10, 2}}, {u"K1"_s, 20, 20});
    reversed(u"Update_Delete_Ckd"_s, sale, u"开错了"_s);
    // A deleted sale leaves no temporary bill, so its reason is looked for in UseLog by bill
    // number. A deleted receipt keeps a TempSheet row, and its reason is in dj_bz there.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM TempSheet"_s).toInt(), 0);
    EXPECT_TRUE(scalar(u"SELECT Content FROM UseLog WHERE Content LIKE ?"_s, {u"%"_s + sale + u"%"_s})
                    .toString()
                    .contains(u"开错了"_s));
    const QString receipt = saved(u"Save_cgjh"_s, {{u"P2"_s, 3, 1}}, {u"G1"_s, 3, 3});
    reversed(u"Update_Delete_Rkd"_s, receipt, u"供货商发错货"_s);
    EXPECT_EQ(scalar(u"SELECT dj_bz FROM TempSheet WHERE id = ?"_s, {receipt}).toString(), u"供货商发错货"_s);
    EXPECT_DOUBLE_EQ(stockOf(u"P2"_s), 0);
}

TEST_F(Reversal, refusesWhatCannotBeUndoneCleanly)
{
    const QString receipt = saved(u"Save_cgjh"_s, {{u"P1"_s, 5, 10}}, {u"G1"_s, 50, 50});
    // Of ten pieces eight are sold and one comes back below, which leaves three. Taking the
    // receipt out would need ten and end at -7.
    const QString sale = saved(u"Save_PfXs"_s, {{u"P1"_s, 10, 8}}, {u"K1"_s, 80, 80});
    HeaderFields back{u"K1"_s, 10, 10};
    back.returnedBill = sale;
    saved(u"Save_XsTh"_s, {{u"P1"_s, 10, 1}}, back);
    const QString paidReceipt = saved(u"Save_cgjh"_s, {{u"P2"_s, 5, 1}}, {u"G1"_s, 5, 0});
    // The receipt was saved with 5 due and nothing paid; this voucher settles it, and that is what
    // blocks its deletion.
    ASSERT_EQ(saveVoucher(u"Update_Ghszw"_s, 5, 0, false, {{paidReceipt, 5}}, u"G1"_s).code(), 0);
    // The row is inserted straight into the table, so this bill has a header but no lines or stock
    // movements behind it.
    execDirect(u"INSERT INTO PJ_CK (id, Dj_zt, C_id) VALUES ('LS202612150001', ?, 'K1')"_s,
               {int(bills::SalesBillKind::Sale)});
    struct Case
    {
        const char *name;
        QString method;
        QString id;
        QString message;
    };
    const Case cases[] = {
        {"stock already sold", u"Update_Fjz_Rkd"_s, receipt, u"库存将小于0"_s},
        {"returned against", u"Update_Fjz_Ckd"_s, sale, u"已经有退货"_s},
        {"vouchers applied", u"Update_Delete_Rkd"_s, paidReceipt, u"收付款记录"_s},
        {"front desk", u"Update_Fjz_Ckd"_s, u"LS202612150001"_s, u"前台单据"_s},
        {"unknown", u"Update_Fjz_Ckd"_s, u"CK209912310001"_s, u"不存在"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The snapshot is taken anew for each case, so a change is reported under the case that
        // caused it.
        const QString before = booksSnapshot();
        const Reply r = reverse(c.method, c.id);
        ASSERT_EQ(r.status, 200) << r.error().toStdString();
        EXPECT_EQ(r.code(), 1);
        EXPECT_TRUE(r.text(0).contains(c.message)) << r.text(0).toStdString();
        EXPECT_EQ(booksSnapshot(), before);
    }
    // A closed month: nothing dated in it moves any more, neither back nor forward.
    const QString lastReceipt = saved(u"Save_cgjh"_s, {{u"P2"_s, 5, 1}}, {u"G1"_s, 5, 5});
    // The closing row names P1, yet the bills refused below carry P2: the closed period counts for
    // them too. It must come after the receipt above, since a save dated in the month is refused
    // from here on.
    execDirect(u"INSERT INTO Stock_Yj (Yj_Yf, Yj_Ksrq, Yj_Jzrq, W_Name, P_ID) VALUES ('2026-12', '2026-12-01', "
               "'2026-12-31', ?, 'P1')"_s,
               {mainWarehouse});
    // Taken after the closing row is in, so that the row itself does not count as a difference;
    // one snapshot covers both refusals.
    const QString before = booksSnapshot();
    const Reply closed = reverse(u"Update_Fjz_Rkd"_s, lastReceipt);
    EXPECT_TRUE(closed.text(0).contains(u"已经月结"_s)) << closed.text(0).toStdString();
    const Reply dated = save(u"Save_cgjh"_s, {{u"P2"_s, 5, 1}}, {u"G1"_s, 5, 5});
    EXPECT_TRUE(dated.text(0).contains(u"已经月结"_s)) << dated.text(0).toStdString();
    EXPECT_EQ(booksSnapshot(), before);
}

} // namespace
