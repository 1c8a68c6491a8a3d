// The sales exchange: lines taken back and lines issued in one bill, its difference collected or
// paid back, through the wire. Numbers in brackets are the invariants of server/posting/posting.h.
#include "bill_packets.h"

#include <bill_kind.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class Exchange : public PostingFixture
{
protected:
    // P1: 10 at 5.00, sold 4 at 12.00 (the returned bill), then 6 more at 9.00: 12 left at 7.00.
    // P2: 10 at 3.00. Everything paid in cash: 134 out, 48 in.
    void SetUp() override
    {
        PostingFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        saved(u"Save_cgjh"_s, {{u"P1"_s, 5, 10}, {u"P2"_s, 3, 10}}, {u"G1"_s, 80, 80});
        m_sale = saved(u"Save_PfXs"_s, {{u"P1"_s, 12, 4}}, {u"K1"_s, 48, 48});
        saved(u"Save_cgjh"_s, {{u"P1"_s, 9, 6}}, {u"G1"_s, 54, 54});
    }

    QString m_sale;
};

TEST_F(Exchange, takenBackLinesReturnAtTheSalesCostAndTheShopPaysTheDifferenceBack)
{
    // Back: 4 P1 at 12.00 = 48; out: 3 P2 at 10.00 = 30. The shop owes 18, pays 10 back; the
    // other 8 stays with the customer as a prepayment.
    HeaderFields header{u"K1"_s, -18, -10};
    header.returnedBill = m_sale;
    const Reply r = exchange({{u"P1"_s, 12, 4}}, {{u"P2"_s, 10, 3}}, header);
    ASSERT_EQ(r.status, 200) << r.error().toStdString();
    ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
    const QString number = r.text(1);
    EXPECT_EQ(number, u"HH202612150001"_s);

    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 16);               // (1)
    EXPECT_EQ(costOf(u"P1"_s), *Currency::parse(u"6.5")); // (12×7 + 4×5) / 16
    EXPECT_DOUBLE_EQ(stockOf(u"P2"_s), 7);
    EXPECT_EQ(costOf(u"P2"_s), Currency::fromInteger(3));
    const QString rows = u"SELECT %1 FROM StockChange WHERE id = ? ORDER BY Auto_ID"_s;
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM StockChange WHERE id = ?"_s, {number}).toInt(), 2);
    EXPECT_EQ(scalar(rows.arg(u"zt"_s) + u" LIMIT 1"_s, {number}).toInt(), int(bills::LedgerKind::SalesReturn));
    EXPECT_DOUBLE_EQ(scalar(rows.arg(u"sl"_s) + u" LIMIT 1"_s, {number}).toDouble(), -4);
    EXPECT_EQ(money(rows.arg(u"cb"_s) + u" LIMIT 1"_s, {number}), Currency::fromInteger(5));
    EXPECT_EQ(scalar(rows.arg(u"zt"_s) + u" LIMIT 1 OFFSET 1"_s, {number}).toInt(), int(bills::LedgerKind::Sale));
    EXPECT_DOUBLE_EQ(scalar(rows.arg(u"sl"_s) + u" LIMIT 1 OFFSET 1"_s, {number}).toDouble(), 3);
    EXPECT_DOUBLE_EQ(scalar(rows.arg(u"KC_sl"_s) + u" LIMIT 1 OFFSET 1"_s, {number}).toDouble(), 7); // (2)

    const QString head = u"SELECT %1 FROM PJ_CK WHERE id = ?"_s;
    EXPECT_EQ(money(head.arg(u"YS_je"_s), {number}), Currency::fromInteger(-18));
    EXPECT_EQ(money(head.arg(u"SS_je"_s), {number}), Currency::fromInteger(-10));
    EXPECT_EQ(money(head.arg(u"XS_CB"_s), {number}), Currency::fromInteger(-11)); // 3×3 − 4×5
    EXPECT_EQ(money(head.arg(u"dqje"_s), {number}), Currency::fromInteger(-96));  // −134 + 48 − 10
    EXPECT_EQ(scalar(head.arg(u"TH_ID"_s), {number}).toString(), m_sale);
    EXPECT_EQ(money(u"SELECT C_Money FROM CustomerBasic WHERE C_ID = 'K1'"_s), Currency::fromInteger(-8));       // (5)
    EXPECT_EQ(money(u"SELECT dqje FROM Settlement WHERE Settlement = ?"_s, {cash}), Currency::fromInteger(-96)); // (6)
    EXPECT_EQ(scalar(head.arg(u"th_zt"_s), {m_sale}).toInt(), 1);
}

TEST_F(Exchange, theCustomerPaysTheDifferenceOfAnExchangeWithoutABill)
{
    // Back: 1 P2 at 10.00 (in at the current 3.00); out: 2 P1 at 12.00 = 24. 14 due, 10 paid, 4 owed.
    const Reply r = exchange({{u"P2"_s, 10, 1}}, {{u"P1"_s, 12, 2}}, {u"K1"_s, 14, 10});
    ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 10);
    EXPECT_DOUBLE_EQ(stockOf(u"P2"_s), 11);
    EXPECT_EQ(money(u"SELECT XS_CB FROM PJ_CK WHERE id = ?"_s, {r.text(1)}), Currency::fromInteger(11)); // 2×7 − 3
    EXPECT_EQ(money(u"SELECT C_Money FROM CustomerBasic WHERE C_ID = 'K1'"_s), Currency::fromInteger(4));
    EXPECT_EQ(money(u"SELECT dqje FROM Settlement WHERE Settlement = ?"_s, {cash}), Currency::fromInteger(-76));
}

// An even exchange was booked with the shop's sign, so money the customer paid in on top became a
// debt of the customer instead of a prepayment.
TEST_F(Exchange, whatACustomerPaysIntoAnEvenExchangeIsAPrepayment)
{
    // Back: 1 P1 at 12.00; out: 4 P2 at 3.00. Nothing is owed; the customer hands over 5.
    const Reply r = exchange({{u"P1"_s, 12, 1}}, {{u"P2"_s, 3, 4}}, {u"K1"_s, 0, 5});
    ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
    EXPECT_EQ(money(u"SELECT C_Money FROM CustomerBasic WHERE C_ID = 'K1'"_s), Currency::fromInteger(-5)); // (5)
    const Reply refused = exchange({{u"P1"_s, 12, 1}}, {{u"P2"_s, 3, 4}}, {u"K1"_s, 0, -5});
    EXPECT_EQ(refused.code(), 1) << "paying out on an even exchange has no sign to follow";
}

TEST_F(Exchange, anExchangeIsNeitherReversedNorDeleted)
{
    const Reply r = exchange({{u"P2"_s, 10, 1}}, {{u"P1"_s, 12, 2}}, {u"K1"_s, 14, 10});
    ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
    const QString before = booksSnapshot();
    QJsonArray rows;
    rows.append(QJsonArray{r.text(1), 1, mainWarehouse, u"admin"_s, u"0"_s, u"反结账"_s});
    const QJsonObject packet =
        packetOf({packetField(u"id"_s, u"string"_s, 20), packetField(u"Dj_zt"_s, u"integer"_s),
                  packetField(u"W_Name"_s, u"string"_s, 50), packetField(u"u_name"_s, u"string"_s, 20),
                  packetField(u"YF_je"_s, u"currency"_s), packetField(u"bz"_s, u"string"_s, 200)},
                 rows);
    for (const QString &method : {u"Update_Fjz_Ckd"_s, u"Update_Delete_Ckd"_s}) {
        SCOPED_TRACE(method.toStdString());
        const Reply refused = call(method, {u"demo"_s, u""_s, packet});
        ASSERT_EQ(refused.status, 200) << refused.error().toStdString();
        EXPECT_EQ(refused.code(), 1);
        EXPECT_EQ(refused.text(0), u"换货单[%1]不能反结账或删除！"_s.arg(r.text(1)));
    }
    EXPECT_EQ(booksSnapshot(), before);
}

TEST_F(Exchange, refusedExchangesWriteNothing)
{
    // One of the four sold is returned already: three are left to take back.
    HeaderFields returned{u"K1"_s, 12, 12};
    returned.returnedBill = m_sale;
    saved(u"Save_XsTh"_s, {{u"P1"_s, 12, 1}}, returned);
    auto against = [this](double due, double paid) {
        HeaderFields h{u"K1"_s, due, paid};
        h.returnedBill = m_sale;
        return h;
    };
    struct Case
    {
        const char *name;
        QList<LineFields> takenBack;
        QList<LineFields> issued;
        HeaderFields header;
        QString message;
    };
    const QList<Case> cases{
        {"more back than sold less returns",
         {{u"P1"_s, 12, 4}},
         {{u"P2"_s, 10, 3}},
         against(-18, -18),
         u"超过原单据可退数量"_s},
        {"a part the bill did not sell", {{u"P2"_s, 3, 1}}, {}, against(-3, -3), u"不在原单据"_s},
        {"issued beyond stock", {{u"P1"_s, 12, 1}}, {{u"P2"_s, 10, 11}}, {u"K1"_s, 98, 98}, u"库存数量小于出库数量"_s},
        {"paid against the difference's sign",
         {{u"P1"_s, 12, 4}},
         {{u"P2"_s, 10, 3}},
         {u"K1"_s, -18, 18},
         u"不能为负数"_s},
        {"due without its sign", {{u"P1"_s, 12, 4}}, {{u"P2"_s, 10, 3}}, {u"K1"_s, 18, 18}, u"与明细合计"_s},
        {"no lines at all", {}, {}, {u"K1"_s, 0, 0}, u"没有配件明细"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = booksSnapshot();
        const Reply r = exchange(c.takenBack, c.issued, c.header);
        ASSERT_EQ(r.status, 200) << r.error().toStdString();
        EXPECT_EQ(r.code(), 1);
        EXPECT_TRUE(r.text(0).contains(c.message)) << r.text(0).toStdString();
        EXPECT_EQ(booksSnapshot(), before);
    }
    // The account set may let stock go below zero; the first number was given back.
    execDirect(u"UPDATE Sys_Setup SET Fkc = 1"_s);
    const Reply allowed = exchange({{u"P1"_s, 12, 1}}, {{u"P2"_s, 10, 11}}, {u"K1"_s, 98, 98});
    ASSERT_EQ(allowed.code(), 0) << allowed.text(0).toStdString();
    EXPECT_EQ(allowed.text(1), u"HH202612150001"_s);
    EXPECT_DOUBLE_EQ(stockOf(u"P2"_s), -1);
}

} // namespace
