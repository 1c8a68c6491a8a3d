// Warehouse moves, average-cost changes and the stock alarm's pair of temporary bills through the
// wire, with stored rows against values worked out by hand. Every test ends with the books check
// clean (PostingFixture).
#include "bill_packets.h"

#include <bill_kind.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The helpers build the packets for a warehouse move, a cost change and the alarm's pair of bills,
// and the tests read the stored rows back through numbers(), texts() and the fixture's queries.
// Several packets carry totals or before-values that are wrong on purpose, so a server that copied
// them would fail the comparison. Stock must be received before it can be moved or revalued.
// clerkWithout() adds a second operator, whose client id and name are passed to the same helpers
// to test the rights.
class StockAdjustments : public PostingFixture
{
protected:
    // The client's totals are deliberately stale: the server records what it moved.
    Reply move(const QString &from, const QString &to, const QString &handler = u"陈刚"_s,
               const QString &clientId = defaultClient, const QString &operatorName = u"admin"_s)
    {
        const QJsonArray fields{packetField(u"W_Name1"_s, u"string"_s, 50), packetField(u"W_Name2"_s, u"string"_s, 50),
                                packetField(u"jbr"_s, u"string"_s, 50),     packetField(u"bz"_s, u"string"_s, 100),
                                packetField(u"U_Name"_s, u"string"_s, 50),  packetField(u"Kcsl"_s, u"currency"_s),
                                packetField(u"Kcje"_s, u"currency"_s)};
        const QJsonArray row{from, to, handler, u"并库"_s, operatorName, u"1"_s, u"1.5"_s};
        // The inner QJsonValue makes the row a single element of the list of rows, not an array to
        // be copied as that list.
        return call(u"Update_Stock_Yk"_s, {u"demo"_s, u""_s, packetOf(fields, QJsonArray{QJsonValue(row)})}, clientId);
    }

    Reply changeCost(const QString &part, const QString &warehouse, const QString &cost,
                     const QString &clientId = defaultClient, const QString &operatorName = u"admin"_s)
    {
        const QJsonArray fields{packetField(u"p_id"_s, u"string"_s, 50),   packetField(u"U_Name"_s, u"string"_s, 50),
                                packetField(u"W_Name"_s, u"string"_s, 50), packetField(u"y_cb"_s, u"currency"_s),
                                packetField(u"cb"_s, u"currency"_s),       packetField(u"sl"_s, u"currency"_s)};
        // Both 99s stand for the old cost and the quantity. They match nothing in stock, so they
        // would show up at once if they were stored.
        const QJsonArray row{part, operatorName, warehouse, u"99"_s, cost, u"99"_s};
        return call(u"Update_ChangeCB"_s, {u"demo"_s, u""_s, packetOf(fields, QJsonArray{QJsonValue(row)})}, clientId);
    }

    struct AlarmLine
    {
        QString part;
        double price = 0;
        double quantity = 0;
    };

    static QJsonObject alarmLines(const QList<AlarmLine> &lines)
    {
        // Each row built below must give its values in exactly this order, as a value is matched
        // to its field by position.
        const QJsonArray fields{packetField(u"P_ID"_s, u"string"_s, 50),
                                packetField(u"P_Name"_s, u"string"_s, 50),
                                packetField(u"T_P_Unit"_s, u"string"_s, 50),
                                packetField(u"T_P_Tm"_s, u"string"_s, 20),
                                packetField(u"dj"_s, u"float"_s),
                                packetField(u"sl"_s, u"float"_s),
                                packetField(u"zje"_s, u"float"_s),
                                packetField(u"bz"_s, u"string"_s, 150),
                                packetField(u"dzl"_s, u"float"_s),
                                packetField(u"P_Type"_s, u"string"_s, 50),
                                packetField(u"P_Brand"_s, u"string"_s, 50),
                                packetField(u"P_Address"_s, u"string"_s, 100),
                                packetField(u"Useful_Life"_s, u"string"_s, 20),
                                packetField(u"Kc_SP"_s, u"integer"_s)};
        QJsonArray rows;
        for (const AlarmLine &l : lines) {
            // The line total zje is always sent as 0, while the stored rows are expected to hold
            // price × quantity. The total therefore has to be worked out on the server.
            rows.append(QJsonArray{l.part, u"名称"_s + l.part, u"个"_s, u""_s, l.price, l.quantity, 0, u""_s, 1, u""_s,
                                   u""_s, u""_s, u""_s, 0});
        }
        return packetOf(fields, rows);
    }

    Reply alarmBills(const QList<AlarmLine> &receipt, const QList<AlarmLine> &giveBack,
                     const QString &clientId = defaultClient, const QString &operatorName = u"admin"_s)
    {
        const QJsonArray fields{
            packetField(u"Ghs_id"_s, u"string"_s, 20),   packetField(u"Ghs_Name"_s, u"string"_s, 200),
            packetField(u"rq"_s, u"string"_s, 20),       packetField(u"ckmc"_s, u"string"_s, 50),
            packetField(u"ygmc"_s, u"string"_s, 50),     packetField(u"fkfs"_s, u"string"_s, 50),
            packetField(u"bz"_s, u"string"_s, 200),      packetField(u"U_name"_s, u"string"_s, 20),
            packetField(u"Chain_ID"_s, u"string"_s, 20), packetField(u"u_id"_s, u"string"_s, 20),
            packetField(u"Print"_s, u"boolean"_s),       packetField(u"DD_ID"_s, u"string"_s, 20),
            packetField(u"zt"_s, u"integer"_s),          packetField(u"old_id"_s, u"string"_s, 20)};
        // One header serves both bills. It says zt 2, yet the second bill of the pair is stored
        // with 3, so the kind of that bill does not come from here.
        const QJsonArray row{u""_s,        u""_s,   u"2026-12-15"_s, u""_s, u""_s, u""_s, u"报警生成单据"_s,
                             operatorName, u"01"_s, u"01"_s,         false, u""_s, 2,     u""_s};
        return call(u"Save_Temp_Dj_Bj"_s,
                    {u"demo"_s, u""_s, alarmLines(receipt), alarmLines(giveBack),
                     packetOf(fields, QJsonArray{QJsonValue(row)})},
                    clientId);
    }

    // Numbers compare as numbers: the two backends print REAL and NUMERIC columns differently.
    QList<double> numbers(const QString &sql, const QVariantList &binds = {})
    {
        QList<double> values;
        for (const QVariant &v : column(sql, binds)) {
            values << v.toDouble();
        }
        return values;
    }

    QStringList texts(const QString &sql, const QVariantList &binds = {})
    {
        QStringList values;
        for (const QVariant &v : column(sql, binds)) {
            values << v.toString();
        }
        return values;
    }

    // An operator who holds every position of every group but `group`/`position`.
    QString clerkWithout(int group, int position)
    {
        const QString all(30, u'1');
        QString lacking = all;
        // Positions count from 1, as in the case names such as 5/14; the string index is one less.
        lacking[position - 1] = u'0';
        // Group 5 is read from U_Kc and group 7 from U_Other. The other column gets the full
        // string, so exactly one right is missing. The id and name are fixed, so an earlier clerk
        // must be deleted before this runs again.
        execDirect(u"INSERT INTO Users (id, U_Name, u_ht, U_Kc, U_Other) VALUES ('02', 'clerk', 1, ?, ?)"_s,
                   {group == 5 ? lacking : all, group == 7 ? lacking : all});
        execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('clerk', ?)"_s, {passwordHash(u"pw"_s)});
        const QString clerk = u"tamrix-clerk0000000000000000000000000000"_s;
        // The login checks the password against the rows just inserted, so it has to come last.
        logIn(clerk, u"clerk"_s, u"pw"_s);
        return clerk;
    }
};

TEST_F(StockAdjustments, moveEmptiesTheSourceIntoTheTargetAtTheWeightedAverage)
{
    execDirect(u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit) VALUES ('P3', '名称P3', '个')"_s);
    receive(u"P1"_s, 10, 5);
    receive(u"P1"_s, 10, 8, secondWarehouse);
    // Four pieces come in and the loss on the next line takes all four out, which leaves a P2 row
    // at quantity zero.
    receive(u"P2"_s, 4, 2.5);
    saved(u"Save_KcBs"_s, {{u"P2"_s, 1, 4}}, stockHeader()); // a row at zero has nothing to move
    // P3 is received in the source warehouse only, so the move has to create its target row; P1
    // covers the case where the target already holds some.
    receive(u"P3"_s, 2, 3);
    expectOk(move(mainWarehouse, secondWarehouse));

    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 0);
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s, secondWarehouse), 20);
    EXPECT_EQ(costOf(u"P1"_s, secondWarehouse), *Currency::parse(u"6.5")); // (10×8 + 10×5) / 20
    EXPECT_DOUBLE_EQ(stockOf(u"P3"_s, secondWarehouse), 2);
    EXPECT_EQ(costOf(u"P3"_s, secondWarehouse), Currency::fromInteger(3));
    // The empty P2 row must not cause a row of zero in the target either.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Stock WHERE P_ID = 'P2' AND W_Name = ?"_s, {secondWarehouse}).toInt(), 0);

    // One number for all the pairs, each pair valued at the source's average.
    const QVariantList moveIds = column(u"SELECT DISTINCT id FROM StockChange WHERE zt IN (7, 8)"_s);
    // An ASSERT, because first() on an empty list is not allowed.
    ASSERT_EQ(moveIds.size(), 1);
    const QString number = moveIds.first().toString();
    EXPECT_EQ(number, u"DB202612150001"_s);
    // The three queries below share this ending, so their lists line up entry by entry: out and in
    // for P1, then out and in for P3.
    const QString rows = u" FROM StockChange WHERE id = ? ORDER BY Auto_ID"_s;
    EXPECT_EQ(texts(u"SELECT P_ID || ' ' || zt || ' ' || W_Name"_s + rows, {number}),
              (QStringList{u"P1 7 总仓库"_s, u"P1 8 二号库"_s, u"P3 7 总仓库"_s, u"P3 8 二号库"_s}));
    EXPECT_EQ(numbers(u"SELECT sl"_s + rows, {number}), (QList<double>{-10, 10, -2, 2}));
    // Both halves of a pair carry the source's cost. P1 enters the second warehouse at 5, although
    // the average there was 8 before the move.
    EXPECT_EQ(numbers(u"SELECT cb"_s + rows, {number}), (QList<double>{5, 5, 3, 3}));
    // The balance after each movement is that of its own warehouse: 10 - 10 = 0 at the source and
    // 10 + 10 = 20 at the target.
    EXPECT_EQ(numbers(u"SELECT KC_sl"_s + rows, {number}), (QList<double>{0, 20, 0, 2}));

    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Stock_Yk"_s).toInt(), 1);
    // 10 + 2 pieces were moved; the packet had claimed 1.
    EXPECT_DOUBLE_EQ(scalar(u"SELECT Kcsl FROM Stock_Yk"_s).toDouble(), 12);
    EXPECT_EQ(money(u"SELECT Kcje FROM Stock_Yk"_s), Currency::fromInteger(56)); // 10×5 + 2×3
    EXPECT_EQ(scalar(u"SELECT W_Name1 || '>' || W_Name2 || ' ' || jbr || ' ' || bz || ' ' || U_Name || ' ' || "
                     "Date_Time FROM Stock_Yk"_s)
                  .toString(),
              u"总仓库>二号库 陈刚 并库 admin 2026-12-15 09:30:00"_s);
}

TEST_F(StockAdjustments, moveRefusalsChangeNothing)
{
    receive(u"P1"_s, 10, 5);
    struct Case
    {
        const char *name;
        QString from;
        QString to;
        QString handler;
        QString message;
    };
    // Apart from the last case, P1 lies ready in the main warehouse, so it is the arguments that
    // cause the refusal. The last case moves the other way, out of a warehouse that holds nothing.
    const Case cases[] = {
        {"same warehouse", mainWarehouse, mainWarehouse, u"陈刚"_s, u"移出仓库和移入仓库不能相同！"_s},
        {"no source", u""_s, secondWarehouse, u"陈刚"_s, u"移出仓库不能为空！"_s},
        {"no target", mainWarehouse, u""_s, u"陈刚"_s, u"移入仓库不能为空！"_s},
        {"unknown source", u"三号库"_s, secondWarehouse, u"陈刚"_s, u"仓库[三号库]不存在！"_s},
        {"unknown target", mainWarehouse, u"三号库"_s, u"陈刚"_s, u"仓库[三号库]不存在！"_s},
        {"no handler", mainWarehouse, secondWarehouse, u""_s, u"经办人不能为空！"_s},
        {"nothing in stock", secondWarehouse, mainWarehouse, u"陈刚"_s, u"没有库存"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = booksSnapshot();
        expectRefused(move(c.from, c.to, c.handler), c.message);
        EXPECT_EQ(booksSnapshot(), before);
        // The move record is counted on its own: a refused move must not leave a header without
        // movements.
        EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Stock_Yk"_s).toInt(), 0);
    }
    // Stock below zero cannot be moved out; the parts of the source that could are not moved either.
    execDirect(u"UPDATE Sys_Setup SET Fkc = 1"_s);
    // With Fkc set, a loss may go below zero: P2 was never received, so three pieces lost leave
    // -3.
    saved(u"Save_KcBs"_s, {{u"P2"_s, 1, 3}}, stockHeader());
    const QString before = booksSnapshot();
    expectRefused(move(mainWarehouse, secondWarehouse), u"配件编号[P2]，库存数量[-3]"_s);
    EXPECT_EQ(booksSnapshot(), before);
    // P1 could have moved by itself. It stays because one part below zero refuses the whole move.
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 10);
}

TEST_F(StockAdjustments, costChangeKeepsTheServersOwnBeforeValues)
{
    receive(u"P1"_s, 10, 5);
    // The loss brings the quantity to 10 - 4 = 6, so the stored quantity can be told from the ten
    // received as well as from the 99 sent.
    saved(u"Save_KcBs"_s, {{u"P1"_s, 5, 4}}, stockHeader());
    expectOk(changeCost(u"P1"_s, mainWarehouse, u"6.25"_s));
    EXPECT_EQ(costOf(u"P1"_s), *Currency::parse(u"6.25"));
    // A change of cost revalues the stock and does not move it.
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 6);
    // The packet said y_cb 99 and sl 99; the row holds the cost and quantity before the change.
    EXPECT_EQ(scalar(u"SELECT P_ID || ' ' || W_Name || ' ' || U_Name || ' ' || Date_Time FROM CB_Change"_s).toString(),
              u"P1 总仓库 admin 2026-12-15 09:30:00"_s);
    EXPECT_EQ(money(u"SELECT y_cb FROM CB_Change"_s), Currency::fromInteger(5));
    EXPECT_EQ(money(u"SELECT h_cb FROM CB_Change"_s), *Currency::parse(u"6.25"));
    EXPECT_DOUBLE_EQ(scalar(u"SELECT sl FROM CB_Change"_s).toDouble(), 6);
    // The new average carries on: a loss leaves at it.
    const QString loss = saved(u"Save_KcBs"_s, {{u"P1"_s, 5, 1}}, stockHeader());
    EXPECT_DOUBLE_EQ(scalar(u"SELECT cb FROM StockChange WHERE id = ?"_s, {loss}).toDouble(), 6.25);

    struct Case
    {
        const char *name;
        QString part;
        QString warehouse;
        QString cost;
        QString message;
    };
    // The cases run from a bad value to a missing record. P2 is a known part, unlike P9, but has
    // no stock row in this test, so there is no average to change.
    const Case cases[] = {
        {"negative cost", u"P1"_s, mainWarehouse, u"-1"_s, u"成本价不能小于0"_s},
        {"unknown part", u"P9"_s, mainWarehouse, u"1"_s, u"配件[P9]不存在"_s},
        {"part not kept in stock", u"S1"_s, mainWarehouse, u"1"_s, u"不做库存管理"_s},
        {"unknown warehouse", u"P1"_s, u"三号库"_s, u"1"_s, u"仓库[三号库]不存在"_s},
        {"never held there", u"P2"_s, mainWarehouse, u"1"_s, u"没有配件[P2]的库存记录"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectRefused(changeCost(c.part, c.warehouse, c.cost), c.message);
    }
    // The one row is from the accepted change at the top; the refusals added none.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM CB_Change"_s).toInt(), 1);
    // Refusing the part that was never held must not create a stock row for it on the way.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Stock WHERE P_ID = 'P2'"_s).toInt(), 0);
}

TEST_F(StockAdjustments, alarmBillsAreStoredAsOnePair)
{
    // The two lists name the same parts, each with 0 where the other has the quantity.
    expectOk(alarmBills({{u"P1"_s, 4, 7}, {u"P2"_s, 3, 0}}, {{u"P1"_s, 4, 0}, {u"P2"_s, 3, 5}}));
    const QString rows = u" FROM TempSheet ORDER BY id, P_ID"_s;
    // Lines with quantity 0 are stored too, so each bill has both parts. The bills take
    // consecutive numbers, the receipt first, and the header's remark is repeated on every row.
    EXPECT_EQ(texts(u"SELECT id || ' ' || zt || ' ' || P_ID || ' ' || SaveZT || ' ' || dj_bz"_s + rows),
              (QStringList{u"ZC202612150001 2 P1 0 报警生成单据"_s, u"ZC202612150001 2 P2 0 报警生成单据"_s,
                           u"ZC202612150002 3 P1 0 报警生成单据"_s, u"ZC202612150002 3 P2 0 报警生成单据"_s}));
    EXPECT_EQ(numbers(u"SELECT sl"_s + rows), (QList<double>{7, 0, 0, 5}));
    // 4×7 = 28 and 3×5 = 15, although the packet sent 0 for every total. The order is the same as
    // for the quantities above.
    EXPECT_EQ(numbers(u"SELECT zje"_s + rows), (QList<double>{28, 0, 0, 15}));

    // A refusal stores neither bill.
    const QString before = scalar(u"SELECT COUNT(*) FROM TempSheet"_s).toString();
    // The receipt half is valid and only the other half has a negative quantity, so a server that
    // stored the first bill before checking the second would leave a row behind.
    expectRefused(alarmBills({{u"P1"_s, 4, 7}}, {{u"P2"_s, 3, -5}}), u"配件[P2]的数量不能小于0"_s);
    expectRefused(alarmBills({}, {}), u"没有报警的配件"_s);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM TempSheet"_s).toString(), before);
}

// Each method refuses an operator without its screen's right and changes nothing.
TEST_F(StockAdjustments, rightsAreCheckedOnTheServer)
{
    // With stock at hand, the move and the cost change would have something to work on, which
    // leaves the missing right as the reason for the refusal.
    receive(u"P1"_s, 10, 5);
    struct Case
    {
        const char *name;
        int group;
        int position;
    };
    // The cost change appears twice because it needs two rights, one from each group; the lack of
    // either one is enough to refuse it.
    const Case cases[] = {
        {"move without 5/14", 5, 14},
        {"cost change without 7/5", 7, 5},
        {"cost change without 5/12", 5, 12},
        {"alarm bills without 5/8", 5, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // clerkWithout() inserts the same id and name each time, so the clerk of the previous case
        // has to go first.
        execDirect(u"DELETE FROM Users WHERE U_Name = 'clerk'"_s);
        execDirect(u"DELETE FROM UserSecret WHERE U_Name = 'clerk'"_s);
        const QString clerk = clerkWithout(c.group, c.position);
        const QString before = booksSnapshot();
        Reply r;
        // The position alone picks the call: 14 is the move and 8 the alarm bills, while 5 and 12
        // both lead to the cost change.
        if (c.position == 14) {
            r = move(mainWarehouse, secondWarehouse, u"陈刚"_s, clerk, u"clerk"_s);
        } else if (c.position == 8) {
            r = alarmBills({{u"P1"_s, 4, 7}}, {}, clerk, u"clerk"_s);
        } else {
            r = changeCost(u"P1"_s, mainWarehouse, u"6"_s, clerk, u"clerk"_s);
        }
        EXPECT_EQ(r.code(), 1);
        // The text is compared in full, so a refusal for some other reason does not pass as a
        // missing right.
        EXPECT_EQ(r.text(0), u"您没有权限操作该功能！"_s);
        EXPECT_EQ(booksSnapshot(), before);
        // The average and the temporary bills are checked besides the snapshot, as these are what
        // the cost change and the alarm bills would have altered.
        EXPECT_EQ(costOf(u"P1"_s), Currency::fromInteger(5));
        EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM TempSheet"_s).toInt(), 0);
    }
    // With every right the clerk may do all three.
    execDirect(u"UPDATE Users SET U_Kc = ?, U_Other = ? WHERE U_Name = 'clerk'"_s,
               {QString(30, u'1'), QString(30, u'1')});
    const QString clerk = u"tamrix-clerk0000000000000000000000000000"_s;
    // The clerk logs in again after the rights have changed, so the calls below run in a session
    // begun with all of them.
    logIn(clerk, u"clerk"_s, u"pw"_s);
    // The cost is changed while P1 is still in the main warehouse; the move on the next line then
    // empties it.
    expectOk(changeCost(u"P1"_s, mainWarehouse, u"6"_s, clerk, u"clerk"_s));
    expectOk(move(mainWarehouse, secondWarehouse, u"陈刚"_s, clerk, u"clerk"_s));
    expectOk(alarmBills({{u"P1"_s, 4, 7}}, {}, clerk, u"clerk"_s));
}

} // namespace
