// The sale's own short-stock check and the courier change of a settled sale, through the wire.
#include "bill_packets.h"

#include <QJsonArray>
#include <bill_kind.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sales go in through Save_PfXs and are then changed through Update_Kdxx, with the stored header
// read back after each call. A sale's cost is the stock value of its lines plus the courier fee,
// so a change of courier has to move the cost by the difference between the fees. The tests first
// receive stock at a known cost, which makes that sum easy to work out by hand. Refusals are
// checked by their exact message and by unchanged books.
class SaleCourier : public PostingFixture
{
protected:
    // A sale of `lines` to K1, paid in cash, with a courier and its fee on the header.
    Reply saleWithCourier(const QList<LineFields> &lines, const QString &courier, double fee, const QString &waybill)
    {
        // The plain header packet is taken apart and rebuilt with three more columns. Fields and
        // row values match by position, so both must be extended in the same order.
        QJsonObject header = headerPacket({u"K1"_s, dueOf(lines), dueOf(lines)});
        QJsonArray fields = header[u"fields"_s].toArray();
        fields << packetField(u"Kdmc"_s, u"string"_s, 50) << packetField(u"Kdje"_s, u"currency"_s)
               << packetField(u"Kddh"_s, u"string"_s, 20);
        QJsonArray row = header[u"rows"_s].toArray().at(0).toArray();
        row << courier << Currency::fromDouble(fee)->toWire() << waybill;
        header = packetOf(fields, QJsonArray{row});
        return call(u"Save_PfXs"_s, {u"demo"_s, u""_s, u""_s, linesPacket(lines), header});
    }

    Reply changeCourier(const QString &id, const QString &courier, const QString &fee, const QString &waybill,
                        const QString &clientId = defaultClient)
    {
        return call(u"Update_Kdxx"_s, {u"demo"_s, u""_s, id, courier, fee, waybill}, clientId);
    }

    QString courierOf(const QString &id)
    {
        // NULL and an empty string both read as empty here, so a cleared courier gives just "|"
        // whichever of the two is stored.
        return scalar(u"SELECT COALESCE(Kdmc, '') || '|' || COALESCE(Kddh, '') FROM PJ_CK WHERE id = ?"_s, {id})
            .toString();
    }
};

TEST_F(SaleCourier, Save_PfXs_refusesWhatSelect_FkcxsListsBeforeAnyStockMoves)
{
    receive(u"P1"_s, 10, 5);
    receive(u"P2"_s, 2, 5);
    const QString before = booksSnapshot();
    // Each P1 line fits alone; together they do not. P2 is short on its own; S1 is not kept in stock.
    const QList<LineFields> lines{{u"P1"_s, 10, 6}, {u"S1"_s, 30, 9}, {u"P2"_s, 10, 3}, {u"P1"_s, 10, 5}};
    // P1 needs 6 + 5 = 11 of 10 and is listed once with its total; P2 needs 3 of 2. The nine
    // pieces of S1 do not appear in the message.
    const Reply r = save(u"Save_PfXs"_s, lines, {u"K1"_s, dueOf(lines), dueOf(lines)});
    EXPECT_EQ(r.code(), 1);
    EXPECT_EQ(r.text(0), u"以下配件库存数量小于出库数量：\r配件编号[P1]，库存数量[10]，出库数量[11]\r"
                         u"配件编号[P2]，库存数量[2]，出库数量[3]\r"_s);
    EXPECT_EQ(booksSnapshot(), before);
    // 4 + 6 takes exactly the ten in stock: equal is enough, and the stock ends at zero.
    const Reply fits = save(u"Save_PfXs"_s, {{u"P1"_s, 10, 4}, {u"P1"_s, 10, 6}}, {u"K1"_s, 100, 100});
    EXPECT_EQ(fits.code(), 0) << fits.text(0).toStdString();
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 0);
}

TEST_F(SaleCourier, Update_Kdxx_movesTheCostByTheChangeOfTheStoredFee)
{
    receive(u"P1"_s, 10, 9);
    // Cost 10 × 9 = 90 plus the fee 10.
    const Reply sold = saleWithCourier({{u"P1"_s, 20, 10}}, u"顺丰"_s, 10, u"SF001"_s);
    ASSERT_EQ(sold.code(), 0) << sold.text(0).toStdString();
    const QString id = sold.text(1);
    // Both lambdas query the database on each call, so every step sees what was really stored.
    auto cost = [&] { return money(u"SELECT XS_CB FROM PJ_CK WHERE id = ?"_s, {id}); };
    auto fee = [&] { return money(u"SELECT Kdje FROM PJ_CK WHERE id = ?"_s, {id}); };
    ASSERT_EQ(cost(), Currency::fromInteger(100));

    struct Step
    {
        const char *name;
        QString courier;
        QString fee;
        QString waybill;
        double cost;
        double storedFee;
        QString stored;
    };
    // The steps build on each other and must keep their order: 100 - 10 + 15 = 105, then 105 - 15
    // + 12.5 = 102.5, then 102.5 - 12.5 = 90. An empty courier drops the fee of 8 that was sent
    // with it, and the last step shows that blanks around a courier's name are cut off.
    const Step steps[] = {
        {"dearer", u"顺丰"_s, u"15"_s, u"SF002"_s, 105, 15, u"顺丰|SF002"_s},
        {"again from the stored fee, not a remembered one", u"圆通"_s, u"12.5"_s, u"YT9"_s, 102.5, 12.5, u"圆通|YT9"_s},
        {"no courier clears fee and waybill", u""_s, u"8"_s, u"YT9"_s, 90, 0, u"|"_s},
        {"a courier again", u" 中通 "_s, u"0"_s, u"ZT1"_s, 90, 0, u"中通|ZT1"_s},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        const Reply r = changeCourier(id, s.courier, s.fee, s.waybill);
        EXPECT_EQ(r.code(), 0) << r.text(0).toStdString();
        EXPECT_EQ(cost(), *Currency::fromDouble(s.cost));
        EXPECT_EQ(fee(), *Currency::fromDouble(s.storedFee));
        EXPECT_EQ(courierOf(id), s.stored);
    }
}

TEST_F(SaleCourier, Update_Kdxx_refusesWhatIsNotASaleAndChangesNothing)
{
    receive(u"P1"_s, 10, 9);
    const Reply sold = saleWithCourier({{u"P1"_s, 20, 2}}, u"顺丰"_s, 10, u"SF001"_s);
    ASSERT_EQ(sold.code(), 0) << sold.text(0).toStdString();
    const QString sale = sold.text(1);
    // Only one receipt exists at this point, so the query needs no condition.
    const QString receipt = scalar(u"SELECT id FROM PJ_RK"_s).toString();

    // A clerk without the sales query (sales position 5).
    QString rights(35, u'1');
    // Positions count from 1 and the string from 0, so position 5 is index 4.
    rights[4] = u'0';
    execDirect(u"INSERT INTO Users (id, U_Name, u_ht, U_Sale) VALUES ('02', 'clerk', 1, ?)"_s, {rights});
    execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('clerk', ?)"_s, {passwordHash(u"pw"_s)});
    const QString clerk = u"tamrix-clerk0000000000000000000000000000"_s;
    // The login ties this client id to the clerk, so it needs the rows in Users and UserSecret
    // first.
    logIn(clerk, u"clerk"_s, u"pw"_s);

    struct Case
    {
        const char *name;
        QString id;
        QString fee;
        QString client;
        QString message;
    };
    // The last case is an ordinary change of a real sale; only its client id makes it a refusal.
    const Case cases[] = {
        {"negative fee", sale, u"-1"_s, defaultClient, u"快递费用不能为负数！"_s},
        {"unknown bill", u"CK209901010001"_s, u"5"_s, defaultClient, u"销售单[CK209901010001]不存在！"_s},
        {"purchase receipt", receipt, u"5"_s, defaultClient, u"销售单[%1]不存在！"_s.arg(receipt)},
        {"without the right", sale, u"5"_s, clerk, u"您没有权限操作该功能！"_s},
    };
    const QString before = booksSnapshot();
    // The cost here is 2×9 + 10 = 28. It and the courier are compared on their own after the loop,
    // besides the snapshot.
    const Currency cost = money(u"SELECT XS_CB FROM PJ_CK WHERE id = ?"_s, {sale});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Reply r = changeCourier(c.id, u"圆通"_s, c.fee, u"YT1"_s, c.client);
        EXPECT_EQ(r.code(), 1);
        EXPECT_EQ(r.text(0), c.message);
    }
    EXPECT_EQ(booksSnapshot(), before);
    EXPECT_EQ(money(u"SELECT XS_CB FROM PJ_CK WHERE id = ?"_s, {sale}), cost);
    EXPECT_EQ(courierOf(sale), u"顺丰|SF001"_s);

    // A sales return is no sale either.
    HeaderFields back{u"K1"_s, 20, 20};
    back.returnedBill = sale;
    const Reply returned = save(u"Save_XsTh"_s, {{u"P1"_s, 10, 2}}, back);
    ASSERT_EQ(returned.code(), 0) << returned.text(0).toStdString();
    // The return is a saved bill with a number of its own, so the refusal is due to its kind and
    // not to a missing bill.
    EXPECT_EQ(changeCourier(returned.text(1), u"圆通"_s, u"5"_s, u"YT1"_s).code(), 1);

    // A courier sent with a negative fee on the sale itself is refused as well.
    EXPECT_EQ(saleWithCourier({{u"P1"_s, 20, 1}}, u"顺丰"_s, -3, u""_s).text(0), u"快递费用不能为负数！"_s);
}

TEST_F(SaleCourier, theBooksCheckFindsASaleCostThatLostItsCourierFee)
{
    receive(u"P1"_s, 10, 9);
    const Reply sold = saleWithCourier({{u"P1"_s, 20, 3}}, u"顺丰"_s, 10, u"SF001"_s);
    ASSERT_EQ(sold.code(), 0) << sold.text(0).toStdString();
    ASSERT_EQ(changeCourier(sold.text(1), u"圆通"_s, u"4"_s, u""_s).code(), 0);
    // The cost went from 3×9 + 10 = 37 to 27 + 4 = 31 with the new fee. The books must be clean
    // here, so that the violation found below comes from the damage alone.
    EXPECT_EQ(booksViolations(), QStringList());

    // The fixture checks the books at the end of a test, and this one leaves them broken on
    // purpose.
    m_booksBroken = true;
    execDirect(u"UPDATE PJ_CK SET Kdje = 0"_s);
    const QStringList found = booksViolations();
    // An ASSERT, because the next check indexes into the list.
    ASSERT_EQ(found.size(), 1) << found.join(u"\n"_s).toStdString();
    EXPECT_EQ(found[0], u"(13) cost of sale %1 is 31, its lines and courier fee add up to 27"_s.arg(sold.text(1)));
}

} // namespace
