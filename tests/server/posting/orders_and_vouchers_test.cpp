// Temporary bills, orders with their deposits, receipt and payment vouchers and the short-stock
// test, through the wire: stored rows against values worked out by hand, refusals that change
// nothing, and the books agreeing afterwards (the fixture checks them after every test).
#include "bill_packets.h"

#include <bill_kind.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Saves temporary bills, orders, bills and vouchers through the server and compares stored rows,
// party balances and cash with figures worked out by hand. SheetFields carries the header of a
// temporary bill or an order into saveTemporary() or saveOrder(); order() wraps the latter for
// orders that must succeed and returns their number. An order or temporary bill turns into a real
// bill when the bill names it in replaced, so several tests chain calls through such numbers.
// Where a call must be refused, a snapshot from before it shows whether anything moved. The
// receipt in SetUp gives every test its start: cash at -50 and ten P1 in stock.
struct SheetFields
{
    // A customer such as K1 or a supplier such as G1; the method or the kind decides which of the
    // two it has to be.
    QString party;
    // Sent by saveOrder() only; saveTemporary() ignores it.
    double deposit = 0;
    QString account = cash;
    // The id of a stored sheet to save again. Left empty, the sheet gets a new number.
    QString replaced;
    int kind = int(bills::TempSheetKind::Sale); // temporary bills only
};

class OrdersAndVouchers : public PostingFixture
{
protected:
    void SetUp() override
    {
        PostingFixture::SetUp();
        if (!IsSkipped()) {
            // Ten P1 at 5, paid in full, so the supplier is owed nothing and starts at zero.
            // Changing this receipt shifts every cash figure and the stock used by the tests
            // below.
            saved(u"Save_cgjh"_s, {{u"P1"_s, 5, 10}}, {u"G1"_s, 50, 50}); // cash −50
        }
    }

    // The fifteen header values match the fifteen fields by position. The tests look up the
    // sheet's id in TempSheet afterwards.
    Reply saveTemporary(const QList<LineFields> &lines, const SheetFields &s)
    {
        const QJsonArray fields{
            packetField(u"Ghs_id"_s, u"string"_s, 20),   packetField(u"Ghs_Name"_s, u"string"_s, 200),
            packetField(u"rq"_s, u"string"_s, 20),       packetField(u"ckmc"_s, u"string"_s, 50),
            packetField(u"ygmc"_s, u"string"_s, 50),     packetField(u"fkfs"_s, u"string"_s, 50),
            packetField(u"bz"_s, u"string"_s, 200),      packetField(u"U_name"_s, u"string"_s, 20),
            packetField(u"Chain_ID"_s, u"string"_s, 20), packetField(u"u_id"_s, u"string"_s, 20),
            packetField(u"Print"_s, u"boolean"_s),       packetField(u"DD_ID"_s, u"string"_s, 20),
            packetField(u"zt"_s, u"integer"_s),          packetField(u"old_id"_s, u"string"_s, 20),
            packetField(u"KhHyZt"_s, u"integer"_s)};
        // Ghs_id takes the party of either side, customer or supplier, and zt, filled from s.kind,
        // says what kind of sheet it is.
        const QJsonArray row{s.party,       u"往来"_s,  u"2026-12-15 09:30"_s,
                             mainWarehouse, u"陈刚"_s,  s.account,
                             u"暂存"_s,     u"admin"_s, u"01"_s,
                             u"01"_s,       false,      u""_s,
                             s.kind,        s.replaced, 0};
        // The explicit QJsonValue makes the row one element of the rows array instead of its
        // content.
        return call(u"Save_Temp_Dj"_s,
                    {u"demo"_s, u""_s, linesPacket(lines), packetOf(fields, QJsonArray{QJsonValue(row)})});
    }

    // Serves both sides with one header: Save_Xsdd for a customer's order, Save_cgdd for a
    // supplier's. Unlike a temporary bill it sends no kind, but a delivery date in JhRQ and the
    // deposit in yfje.
    Reply saveOrder(const QString &method, const QList<LineFields> &lines, const SheetFields &s)
    {
        const QJsonArray fields{
            packetField(u"Ghs_id"_s, u"string"_s, 20),   packetField(u"Ghs_Name"_s, u"string"_s, 200),
            packetField(u"rq"_s, u"string"_s, 20),       packetField(u"ckmc"_s, u"string"_s, 50),
            packetField(u"ygmc"_s, u"string"_s, 50),     packetField(u"fkfs"_s, u"string"_s, 50),
            packetField(u"bz"_s, u"string"_s, 200),      packetField(u"U_name"_s, u"string"_s, 20),
            packetField(u"Chain_ID"_s, u"string"_s, 20), packetField(u"u_id"_s, u"string"_s, 20),
            packetField(u"old_id"_s, u"string"_s, 20),   packetField(u"Print"_s, u"boolean"_s),
            packetField(u"JhRQ"_s, u"string"_s, 20),     packetField(u"yfje"_s, u"currency"_s)};
        // The deposit is dereferenced straight from fromDouble(), so a test may pass only amounts
        // that convert. A negative one goes out as it is, which lets the server refuse it.
        const QJsonArray row{s.party,
                             u"往来"_s,
                             u"2026-12-15 09:30"_s,
                             mainWarehouse,
                             u"陈刚"_s,
                             s.account,
                             u""_s,
                             u"admin"_s,
                             u"01"_s,
                             u"01"_s,
                             s.replaced,
                             false,
                             u"2026-12-20"_s,
                             Currency::fromDouble(s.deposit)->toWire()};
        // The order methods take one more empty parameter before the lines than Save_Temp_Dj does.
        return call(method,
                    {u"demo"_s, u""_s, u""_s, linesPacket(lines), packetOf(fields, QJsonArray{QJsonValue(row)})});
    }

    // For orders that must succeed. A refusal is reported but does not stop the test, which then
    // goes on with whatever text(1) holds; use saveOrder() where the refusal itself is tested.
    QString order(const QString &method, const QList<LineFields> &lines, const SheetFields &s)
    {
        const Reply r = saveOrder(method, lines, s);
        EXPECT_EQ(r.code(), 0) << r.text(0).toStdString() << r.error().toStdString();
        return r.text(1);
    }

    // Positive is what the customer owes, negative a prepayment we hold: a deposit of 30 alone
    // gives -30.
    Currency customerBalance() { return money(u"SELECT C_Money FROM CustomerBasic WHERE C_ID = 'K1'"_s); }
    // Positive is what we owe the supplier, negative what we have paid ahead.
    Currency supplierBalance() { return money(u"SELECT Provide_Money FROM ProvideBasic WHERE Provide_id = 'G1'"_s); }
    Currency cashBalance() { return money(u"SELECT dqje FROM Settlement WHERE Settlement = ?"_s, {cash}); }
    // Extends booksSnapshot() with the number of TempSheet rows and their total, again parted by
    // blanks, because tests cut the text into parts with section(). COALESCE gives 0 for an empty
    // table, where SUM would be NULL.
    QString sheetsSnapshot()
    {
        return booksSnapshot() + u" "_s + scalar(u"SELECT COUNT(*) FROM TempSheet"_s).toString() + u" "_s +
               scalar(u"SELECT COALESCE(SUM(zje), 0) FROM TempSheet"_s).toString();
    }
};

// Follows one temporary sale from its first save through being overwritten to being settled, after
// which saving under its id must fail.
TEST_F(OrdersAndVouchers, Save_Temp_Dj_storesLinesAndReplacesItsOwnRowsWhenSavedAgain)
{
    const QString before = booksSnapshot();
    // The sent total 99 is not stored: the sheet keeps dj × dzl × sl.
    const Reply first =
        saveTemporary({{u"P1"_s, 10, 2, 1, mainWarehouse, 0, 99}, {u"P2"_s, 4, 3, 0.5, secondWarehouse}}, {u"K1"_s});
    ASSERT_EQ(first.status, 200) << first.error().toStdString();
    ASSERT_EQ(first.code(), 0) << first.text(0).toStdString();
    const QString id = scalar(u"SELECT MAX(id) FROM TempSheet"_s).toString();
    EXPECT_EQ(id, u"ZC202612150001"_s);
    // Both lines are stored as rows of one id. zt 4 is the sale kind that was sent, SaveZT 0 a
    // sheet not yet posted.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM TempSheet WHERE id = ? AND zt = 4 AND SaveZT = 0"_s, {id}).toInt(), 2);
    EXPECT_EQ(money(u"SELECT zje FROM TempSheet WHERE P_ID = 'P1'"_s), Currency::fromInteger(20));
    // Price 4 × factor 0.5 × quantity 3 = 6; without the factor it would be 12.
    EXPECT_EQ(money(u"SELECT zje FROM TempSheet WHERE P_ID = 'P2'"_s), Currency::fromInteger(6));
    EXPECT_EQ(scalar(u"SELECT W_Name FROM TempSheet WHERE P_ID = 'P2'"_s).toString(), secondWarehouse);
    // The time was sent as 09:30 and is stored with seconds.
    EXPECT_EQ(scalar(u"SELECT Temp_DateTime FROM TempSheet WHERE P_ID = 'P2'"_s).toString(), u"2026-12-15 09:30:00"_s);
    EXPECT_EQ(booksSnapshot().section(u' ', 0, 7), before.section(u' ', 0, 7)); // no stock or money moves

    SheetFields again{u"K1"_s};
    again.replaced = id;
    // One line replaces the two stored ones: the old rows go, nothing is added to them, and the id
    // stays.
    ASSERT_EQ(saveTemporary({{u"P1"_s, 10, 5}}, again).code(), 0);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM TempSheet"_s).toInt(), 1);
    EXPECT_EQ(scalar(u"SELECT id FROM TempSheet"_s).toString(), id);

    // Settled from it, the sheet is posted and can no longer be overwritten.
    HeaderFields sale{u"K1"_s, 50, 50};
    // Naming the sheet in replaced is what makes this sale settle it.
    sale.replaced = id;
    saved(u"Save_PfXs"_s, {{u"P1"_s, 10, 5}}, sale);
    const QString settled = sheetsSnapshot();
    // again still carries the id, so this is an attempt to overwrite the posted sheet and not a
    // new one.
    const Reply refused = saveTemporary({{u"P1"_s, 10, 1}}, again);
    EXPECT_EQ(refused.code(), 1);
    EXPECT_TRUE(refused.text(0).contains(u"已经过账"_s)) << refused.text(0).toStdString();
    SheetFields otherKind{u"K1"_s};
    otherKind.replaced = id;
    otherKind.kind = int(bills::TempSheetKind::SalesReturn);
    EXPECT_EQ(saveTemporary({{u"P1"_s, 10, 1}}, otherKind).code(), 1);
    EXPECT_EQ(sheetsSnapshot(), settled);
}

// Cash runs from -50 over -20 to 0 as the deposit goes from 30 to 50. The order is then sold,
// first without touching the deposit, which is refused, and then out of it.
TEST_F(OrdersAndVouchers, Save_Xsdd_booksTheDepositAndTheSaleFromTheOrderConsumesIt)
{
    SheetFields first{u"K1"_s, 30};
    const QString number = order(u"Save_Xsdd"_s, {{u"P1"_s, 10, 2}}, first);
    EXPECT_EQ(number, u"XD202612150001"_s);
    EXPECT_EQ(customerBalance(), Currency::fromInteger(-30)); // (5) a prepayment
    EXPECT_EQ(cashBalance(), Currency::fromInteger(-20));     // (6) −50 + 30
    // The deposit is a voucher in PJ_CK under the order's own number, and like any money row it
    // stores the cash balance after it.
    EXPECT_EQ(money(u"SELECT dqje FROM PJ_CK WHERE id = ?"_s, {number}), Currency::fromInteger(-20));
    // Only the date part is compared, whatever time is stored behind it.
    EXPECT_EQ(scalar(u"SELECT JhRQ FROM TempSheet WHERE id = ?"_s, {number}).toString().left(10), u"2026-12-20"_s);

    // Saved again with 50: one voucher of 50 under the same number.
    SheetFields edited{u"K1"_s, 50};
    edited.replaced = number;
    EXPECT_EQ(order(u"Save_Xsdd"_s, {{u"P1"_s, 10, 2}}, edited), number);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM PJ_CK WHERE id = ?"_s, {number}).toInt(), 1);
    EXPECT_EQ(money(u"SELECT ss FROM PJ_CK WHERE id = ?"_s, {number}), Currency::fromInteger(50));
    // The first deposit of 30 is taken back when the 50 is booked; if both counted, this would be
    // -80 and cash +30.
    EXPECT_EQ(customerBalance(), Currency::fromInteger(-50));
    EXPECT_EQ(cashBalance(), Currency());

    // The sale of 20 from the order must take 20 of the deposit.
    HeaderFields cashSale{u"K1"_s, 20, 20};
    // Total 20 and all 20 paid in cash, with no prepayment set: the server insists on using the
    // deposit the order holds.
    cashSale.replaced = number;
    const QString before = sheetsSnapshot();
    const Reply refused = save(u"Save_PfXs"_s, {{u"P1"_s, 10, 2}}, cashSale);
    EXPECT_EQ(refused.code(), 1);
    EXPECT_TRUE(refused.text(0).contains(u"须从预付款中扣除20.00元"_s)) << refused.text(0).toStdString();
    EXPECT_EQ(sheetsSnapshot(), before);
    // Nothing is paid now, as the prepayment of 20 covers the whole sale. The customer goes from
    // -50 to -30 and cash does not move.
    HeaderFields fromDeposit{u"K1"_s, 20, 0};
    fromDeposit.replaced = number;
    fromDeposit.prepayment = 20;
    saved(u"Save_PfXs"_s, {{u"P1"_s, 10, 2}}, fromDeposit);
    EXPECT_EQ(customerBalance(), Currency::fromInteger(-30));
    // MIN reads the line that is least far on, so a single line left open would show.
    EXPECT_EQ(scalar(u"SELECT MIN(SaveZT) FROM TempSheet WHERE id = ?"_s, {number}).toInt(), bills::tempSheetPosted);

    // edited names the order that has just been sold, so this is a change of a closed order and
    // must be refused.
    const Reply again = saveOrder(u"Save_Xsdd"_s, {{u"P1"_s, 10, 2}}, edited);
    EXPECT_EQ(again.code(), 1);
    EXPECT_TRUE(again.text(0).contains(u"已经转为正式单据"_s)) << again.text(0).toStdString();
}

TEST_F(OrdersAndVouchers, Save_cgdd_depositIsASupplierPrepaymentTheReceiptUses)
{
    const QString number = order(u"Save_cgdd"_s, {{u"P2"_s, 4, 10}}, {u"G1"_s, 15});
    EXPECT_EQ(number, u"CD202612150001"_s);
    EXPECT_EQ(supplierBalance(), Currency::fromInteger(-15));
    EXPECT_EQ(cashBalance(), Currency::fromInteger(-65));
    // The deposit voucher of a purchase order stands in PJ_RK under the order's number and also
    // points to the order in DD_ID.
    EXPECT_EQ(scalar(u"SELECT DD_ID FROM PJ_RK WHERE id = ?"_s, {number}).toString(), number);
    // The receipt of 40 is covered by 25 paid now and 15 from the deposit. That uses up the
    // supplier's -15, and cash goes from -65 to -90.
    HeaderFields receipt{u"G1"_s, 40, 25};
    receipt.replaced = number;
    receipt.prepayment = 15;
    saved(u"Save_cgjh"_s, {{u"P2"_s, 4, 10}}, receipt);
    EXPECT_EQ(supplierBalance(), Currency());
    EXPECT_EQ(cashBalance(), Currency::fromInteger(-90));
    EXPECT_EQ(scalar(u"SELECT MIN(SaveZT) FROM TempSheet WHERE id = ?"_s, {number}).toInt(), bills::tempSheetPosted);
}

// An order is sold, the sale reversed, posted again and then deleted. After each way back the
// order must be open and the full deposit of 30 held again, though only 20 of it were used.
TEST_F(OrdersAndVouchers, reversingTheBillOfAnOrderReopensTheOrderWithItsDepositHeld)
{
    const QString number = order(u"Save_Xsdd"_s, {{u"P1"_s, 10, 2}}, {u"K1"_s, 30});
    HeaderFields fromDeposit{u"K1"_s, 20, 0};
    fromDeposit.replaced = number;
    fromDeposit.prepayment = 20;
    const auto orderState = [&] {
        return scalar(u"SELECT MIN(SaveZT) FROM TempSheet WHERE id = ?"_s, {number}).toInt();
    };

    // Reverse settlement: the sale comes back as a temporary sale of the order, which is open again.
    const QString sale = saved(u"Save_PfXs"_s, {{u"P1"_s, 10, 2}}, fromDeposit);
    // The sale remembers its order in DD_ID. The reversal hands this link on to the temporary
    // sheet, which keeps the sale's id, as checked below.
    EXPECT_EQ(scalar(u"SELECT DD_ID FROM PJ_CK WHERE id = ?"_s, {sale}).toString(), number);
    expectOk(reverse(u"Update_Fjz_Ckd"_s, sale));
    EXPECT_EQ(orderState(), bills::tempSheetOpen);
    EXPECT_EQ(scalar(u"SELECT DD_ID FROM TempSheet WHERE id = ?"_s, {sale}).toString(), number);
    // The voucher shows the full 30 all along; using part of a deposit does not change it.
    EXPECT_EQ(money(u"SELECT ss FROM PJ_CK WHERE id = ?"_s, {number}), Currency::fromInteger(30));
    EXPECT_EQ(customerBalance(), Currency::fromInteger(-30)); // the whole deposit is a prepayment again

    // Posting the temporary sale takes the deposit and closes the order once more; deleting that
    // sale reopens it for good.
    HeaderFields again = fromDeposit;
    // replaced now names the temporary sale, not the order, and still the order has to close and
    // give up 20 of its deposit: -30 + 20 = -10.
    again.replaced = sale;
    const QString second = saved(u"Save_PfXs"_s, {{u"P1"_s, 10, 2}}, again);
    EXPECT_EQ(orderState(), bills::tempSheetPosted);
    EXPECT_EQ(customerBalance(), Currency::fromInteger(-10));
    expectOk(reverse(u"Update_Delete_Ckd"_s, second));
    EXPECT_EQ(orderState(), bills::tempSheetOpen);
    EXPECT_EQ(customerBalance(), Currency::fromInteger(-30));

    // The same on the purchase side.
    const QString purchaseOrder = order(u"Save_cgdd"_s, {{u"P2"_s, 4, 10}}, {u"G1"_s, 15});
    HeaderFields receipt{u"G1"_s, 40, 25};
    receipt.replaced = purchaseOrder;
    receipt.prepayment = 15;
    const QString received = saved(u"Save_cgjh"_s, {{u"P2"_s, 4, 10}}, receipt);
    expectOk(reverse(u"Update_Fjz_Rkd"_s, received));
    EXPECT_EQ(scalar(u"SELECT MIN(SaveZT) FROM TempSheet WHERE id = ?"_s, {purchaseOrder}).toInt(),
              bills::tempSheetOpen);
    // The receipt takes its 40 owed, its 25 paid and its use of the 15 back with it, so only the
    // deposit is left.
    EXPECT_EQ(supplierBalance(), Currency::fromInteger(-15));
}

TEST_F(OrdersAndVouchers, orderRefusalsChangeNothing)
{
    // message is a part of the reply's text, matched with contains(), so the wording around it may
    // change.
    struct Case
    {
        const char *name;
        QString method;
        SheetFields sheet;
        QString message;
    };
    // Cases that name no account use cash, so they fail for their own reason alone. The unknown
    // customer comes with a deposit of 0, which shows that the party is checked even when no money
    // is booked.
    const Case cases[] = {
        {"deposit without account", u"Save_Xsdd"_s, {u"K1"_s, 10, u""_s}, u"请选择付款方式"_s},
        {"unknown account", u"Save_Xsdd"_s, {u"K1"_s, 10, u"支票"_s}, u"付款方式[支票]不存在"_s},
        {"negative deposit", u"Save_cgdd"_s, {u"G1"_s, -10}, u"不能为负数"_s},
        {"unknown customer", u"Save_Xsdd"_s, {u"K9"_s, 0}, u"客户[K9]不存在"_s},
        {"unknown supplier", u"Save_cgdd"_s, {u"G9"_s, 10}, u"供货商[G9]不存在"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew in each round, so that a change is blamed on the case that made it.
        const QString before = sheetsSnapshot();
        const Reply r = saveOrder(c.method, {{u"P1"_s, 10, 1}}, c.sheet);
        ASSERT_EQ(r.status, 200) << r.error().toStdString();
        EXPECT_EQ(r.code(), 1);
        EXPECT_TRUE(r.text(0).contains(c.message)) << r.text(0).toStdString();
        EXPECT_EQ(sheetsSnapshot(), before);
    }
}

// Deletes an open order and compares the books with those from before it, then tries ids the
// method must refuse, among them an order whose goods have arrived.
TEST_F(OrdersAndVouchers, Delete_cgdd_takesBackTheDepositOfAnOpenOrderAndRefusesAReceivedOne)
{
    const QString start = sheetsSnapshot();
    const QString open = order(u"Save_cgdd"_s, {{u"P2"_s, 4, 10}, {u"P1"_s, 5, 2}}, {u"G1"_s, 15});
    ASSERT_EQ(supplierBalance(), Currency::fromInteger(-15));
    expectOk(call(u"Delete_cgdd"_s, {u"demo"_s, u""_s, open}));
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM TempSheet WHERE id = ?"_s, {open}).toInt(), 0);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM PJ_RK WHERE id = ?"_s, {open}).toInt(), 0);
    EXPECT_EQ(supplierBalance(), Currency());
    EXPECT_EQ(cashBalance(), Currency::fromInteger(-50));
    // Everything as before the order but its number, which stays taken.
    EXPECT_EQ(sheetsSnapshot().section(u' ', 0, 7), start.section(u' ', 0, 7));
    // Part 8, counted from 0, is left out because it moves on with each number handed out. The
    // parts behind it include the sheet count and total, so a line left over would show here.
    EXPECT_EQ(sheetsSnapshot().section(u' ', 9), start.section(u' ', 9));

    // A received order's deposit has gone into its receipt: the order stays.
    const QString received = order(u"Save_cgdd"_s, {{u"P2"_s, 4, 10}}, {u"G1"_s, 15});
    HeaderFields receipt{u"G1"_s, 40, 25};
    receipt.replaced = received;
    receipt.prepayment = 15;
    saved(u"Save_cgjh"_s, {{u"P2"_s, 4, 10}}, receipt);
    // The fields are party, deposit, account, replaced and kind. Kind 2 is a temporary receipt,
    // which the query finds again by its zt.
    const QString temporary = [&] {
        EXPECT_EQ(saveTemporary({{u"P1"_s, 5, 1}}, {u"G1"_s, 0, cash, u""_s, 2}).code(), 0);
        return scalar(u"SELECT MAX(id) FROM TempSheet WHERE zt = 2"_s).toString();
    }();
    // An order too, but of the sales side, so that the purchase method is shown to tell the two
    // apart.
    const QString salesOrder = order(u"Save_Xsdd"_s, {{u"P1"_s, 10, 1}}, {u"K1"_s, 0});

    struct Case
    {
        const char *name;
        QString id;
        QString message;
    };
    // The last three share one answer, "does not exist": for this method a temporary receipt or a
    // sales order is as unknown as a number that was not given out.
    const Case cases[] = {
        {"received order", received, u"已经入库"_s},
        {"unknown number", u"CD209901010001"_s, u"不存在"_s},
        {"temporary receipt", temporary, u"不存在"_s},
        {"sales order", salesOrder, u"不存在"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = sheetsSnapshot();
        const Reply r = call(u"Delete_cgdd"_s, {u"demo"_s, u""_s, c.id});
        ASSERT_EQ(r.status, 200) << r.error().toStdString();
        EXPECT_EQ(r.code(), 1);
        EXPECT_TRUE(r.text(0).contains(c.message)) << r.text(0).toStdString();
        EXPECT_EQ(sheetsSnapshot(), before);
    }
    // A blank id counts as a malformed call and gets status 400, not the code 1 of a refusal.
    EXPECT_EQ(call(u"Delete_cgdd"_s, {u"demo"_s, u""_s, u"  "_s}).status, 400);
}

TEST_F(OrdersAndVouchers, Delete_cgdd_needsTheRightToDeleteOrders)
{
    const QString open = order(u"Save_cgdd"_s, {{u"P2"_s, 4, 10}}, {u"G1"_s, 15});
    QString purchase(30, u'1');
    // Index 19 is position 20 of the purchase rights. Everything else stays on, so the refusal can
    // be put down to this right.
    purchase[19] = u'0';
    execDirect(u"INSERT INTO Users (id, U_Name, u_ht, U_Purchase) VALUES ('02', 'clerk', 1, ?)"_s, {purchase});
    execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('clerk', ?)"_s, {passwordHash(u"pw"_s)});
    const QString clerk = u"tamrix-clerk0000000000000000000000000000"_s;
    // From here on calls with this client id run as the clerk; the ones without it stay with the
    // default user.
    logIn(clerk, u"clerk"_s, u"pw"_s);
    const QString before = sheetsSnapshot();
    const Reply refused = call(u"Delete_cgdd"_s, {u"demo"_s, u""_s, open}, clerk);
    EXPECT_EQ(refused.code(), 1);
    EXPECT_EQ(refused.text(0), u"您没有权限操作该功能！"_s);
    EXPECT_EQ(sheetsSnapshot(), before);
}

// The customer owes 30 + 15 = 45. After the refusals one voucher pays on both bills, then a second
// is booked as a plain prepayment.
TEST_F(OrdersAndVouchers, Update_Khzw_paysOffBillsOrHoldsAPrepayment)
{
    const QString a = saved(u"Save_PfXs"_s, {{u"P1"_s, 10, 3}}, {u"K1"_s, 30, 0}); // owes 30
    const QString b = saved(u"Save_PfXs"_s, {{u"P1"_s, 10, 2}}, {u"K1"_s, 20, 5}); // owes 15
    // A supplier's receipt, which serves below as a bill that is not the customer's.
    const QString other = saved(u"Save_cgjh"_s, {{u"P1"_s, 5, 1}}, {u"G1"_s, 5, 0});
    ASSERT_EQ(customerBalance(), Currency::fromInteger(45));

    // Refusals, each leaving every book as it was.
    struct Case
    {
        const char *name;
        double amount;
        double discount;
        // The values of a VoucherBill are the bill's id, the amount paid on it, the discount, and
        // whether it is ticked; the last two may be left out.
        QList<VoucherBill> bills;
        QString message;
    };
    // 31 agrees with the sum of its bills but is more than the 30 owed. 40 is the other way round:
    // the 30 on the bill is fine, but the voucher's amount does not match it.
    const Case cases[] = {
        {"above the debt", 31, 0, {{a, 31}}, u"还款金额大于欠款金额"_s},
        {"sum unlike the amount", 40, 0, {{a, 30}}, u"不符"_s},
        {"not the customer's bill", 5, 0, {{other, 5}}, u"不是该客户的欠款单据"_s},
        {"nothing ticked", 10, 0, {{a, 10, 0, false}}, u"请选择要还款的单据"_s},
        {"empty voucher", 0, 0, {}, u"不能都为0"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = booksSnapshot();
        const Reply r = saveVoucher(u"Update_Khzw"_s, c.amount, c.discount, false, c.bills, u"K1"_s);
        ASSERT_EQ(r.status, 200) << r.error().toStdString();
        EXPECT_EQ(r.code(), 1);
        EXPECT_TRUE(r.text(0).contains(c.message)) << r.text(0).toStdString();
        EXPECT_EQ(booksSnapshot(), before);
    }

    // 28 paid and 2 off on the first bill, 10 on the second; an unticked row is ignored.
    const Reply paid = saveVoucher(u"Update_Khzw"_s, 38, 2, false, {{a, 28, 2}, {b, 10}, {b, 5, 0, false}}, u"K1"_s);
    ASSERT_EQ(paid.code(), 0) << paid.text(0).toStdString();
    // 28 paid and 2 off add up to the 30 of this bill, which is thereby closed.
    EXPECT_EQ(money(u"SELECT SS_je FROM PJ_CK WHERE id = ?"_s, {a}), Currency::fromInteger(28));
    EXPECT_EQ(money(u"SELECT YH_je FROM PJ_CK WHERE id = ?"_s, {a}), Currency::fromInteger(2));
    // 5 were paid at the sale and 10 come from the voucher, so 5 of the 20 are still owed.
    EXPECT_EQ(money(u"SELECT SS_je FROM PJ_CK WHERE id = ?"_s, {b}), Currency::fromInteger(15));
    // 45 - 38 - 2: the discount lowers the debt as well, but it does not reach the cash account.
    EXPECT_EQ(customerBalance(), Currency::fromInteger(5));
    const QString voucher = u"SK202612150001"_s;
    EXPECT_EQ(money(u"SELECT ss FROM PJ_CK WHERE id = ?"_s, {voucher}), Currency::fromInteger(38));
    // The screen sends the day only; the voucher keeps the time it was saved at, after the day's bills.
    EXPECT_EQ(scalar(u"SELECT Date_Time FROM PJ_CK WHERE id = ?"_s, {voucher}).toString(),
              today.toString(u"yyyy-MM-dd hh:mm:ss"_s));
    // The voucher's own amounts cancel out, so it leaves no debt of its own beside the bills it
    // pays.
    EXPECT_EQ(money(u"SELECT YS_je - SS_je - YH_je FROM PJ_CK WHERE id = ?"_s, {voucher}), Currency());
    // One row for each ticked bill; the second, unticked line for the same bill leaves none.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM KHFk WHERE Fk_ID = ? AND zt = 3"_s, {voucher}).toInt(), 2);
    // Fk_je holds the money alone, 28 + 10, without the discount of 2.
    EXPECT_EQ(money(u"SELECT SUM(Fk_je) FROM KHFk"_s), Currency::fromInteger(38));
    // −50 (the fixture's receipt) + 5 (the second sale) + 38
    EXPECT_EQ(cashBalance(), Currency::fromInteger(-7));

    // Prepayment mode ignores the ticks left from bill mode.
    ASSERT_EQ(saveVoucher(u"Update_Khzw"_s, 20, 0, true, {{b, 5}}, u"K1"_s).code(), 0);
    // 5 - 20 = -15: the debt on the second bill is not paid off by this, the prepayment only
    // outweighs it in the balance.
    EXPECT_EQ(customerBalance(), Currency::fromInteger(-15));
    EXPECT_EQ(money(u"SELECT SS_je FROM PJ_CK WHERE id = 'SK202612150002'"_s), Currency::fromInteger(20));
    // Still the two rows of the first voucher, since a prepayment is not applied to a bill.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM KHFk"_s).toInt(), 2);
    EXPECT_EQ(cashBalance(), Currency::fromInteger(13));
}

TEST_F(OrdersAndVouchers, Update_Ghszw_paysOffReceiptsAndRefusesBillsWithoutDebt)
{
    const QString owed = saved(u"Save_cgjh"_s, {{u"P2"_s, 4, 10}}, {u"G1"_s, 40, 10});    // we owe 30
    const QString overpaid = saved(u"Save_cgjh"_s, {{u"P2"_s, 4, 5}}, {u"G1"_s, 20, 25}); // 5 ahead
    // 30 owed on the first receipt less the 5 paid too much on the second.
    ASSERT_EQ(supplierBalance(), Currency::fromInteger(25));
    const QString before = booksSnapshot();
    // This receipt was paid 25 on 20, so it has no debt left that a voucher could pay.
    const Reply negative = saveVoucher(u"Update_Ghszw"_s, 5, 0, false, {{overpaid, 5}}, u"G1"_s);
    EXPECT_EQ(negative.code(), 1);
    EXPECT_TRUE(negative.text(0).contains(u"没有欠款"_s)) << negative.text(0).toStdString();
    EXPECT_EQ(booksSnapshot(), before);

    ASSERT_EQ(saveVoucher(u"Update_Ghszw"_s, 30, 0, false, {{owed, 30}}, u"G1"_s).code(), 0);
    // 10 at the receipt and 30 by the voucher make the full 40.
    EXPECT_EQ(money(u"SELECT SF_je FROM PJ_RK WHERE id = ?"_s, {owed}), Currency::fromInteger(40));
    // What remains is the 5 overpaid on the other receipt, which the voucher did not touch.
    EXPECT_EQ(supplierBalance(), Currency::fromInteger(-5));
    // The link row in GhsFk records in zt which kind of bill was paid.
    EXPECT_EQ(scalar(u"SELECT zt FROM GhsFk WHERE FkTo_ID = ?"_s, {owed}).toInt(),
              int(bills::PurchaseBillKind::Receipt));
    EXPECT_EQ(money(u"SELECT sf FROM PJ_RK WHERE id = 'FK202612150001'"_s), Currency::fromInteger(30));
    EXPECT_EQ(scalar(u"SELECT Date_Time FROM PJ_RK WHERE id = 'FK202612150001'"_s).toString(),
              today.toString(u"yyyy-MM-dd hh:mm:ss"_s));
    // −50 − 10 − 25 − 30
    EXPECT_EQ(cashBalance(), Currency::fromInteger(-115));
}

TEST_F(OrdersAndVouchers, Select_Fkcxs_listsPartsShortInTheirWarehouse)
{
    // Sends the lines and turns the rows of the reply into short texts, so that a whole answer can
    // be compared at once, order included.
    auto shortages = [this](const QList<LineFields> &lines) {
        const Reply r = call(u"Select_Fkcxs"_s, {u"demo"_s, u""_s, linesPacket(lines), QJsonValue()});
        EXPECT_EQ(r.code(), 0) << r.error().toStdString();
        QStringList rows;
        for (const QJsonValue row : r.result().at(1).toObject().value(u"rows"_s).toArray()) {
            const QJsonArray cells = row.toArray();
            // Part, stock in the warehouse, quantity asked for: "P1 10 11" is ten there and eleven
            // wanted. The lines of one part and warehouse are added up first, here 6 + 5.
            rows << cells[0].toString() + u" "_s + cells[1].toString() + u" "_s + cells[2].toString();
        }
        return rows;
    };
    const QString temporary = bills::temporaryPartId.toString();
    // Ten P1 in the main warehouse: 6 + 5 there is short, 3 in the second warehouse too;
    // a part not kept in stock and a temporary part never are.
    EXPECT_EQ(shortages({{u"P1"_s, 10, 6},
                         {u"S1"_s, 30, 9},
                         {u"P1"_s, 10, 5},
                         {temporary, 1, 50},
                         {u"P1"_s, 10, 3, 1, secondWarehouse}}),
              (QStringList{u"P1 10 11"_s, u"P1 0 3"_s}));
    // Asking for exactly what is there is not a shortage.
    EXPECT_EQ(shortages({{u"P1"_s, 10, 10}}), QStringList());
    // With Fkc at 1 the test is switched off, and even 11 out of 10 is no longer reported.
    execDirect(u"UPDATE Sys_Setup SET Fkc = 1"_s);
    EXPECT_EQ(shortages({{u"P1"_s, 10, 11}}), QStringList());
}

// Delete_Fkd puts back what the voucher did: the bills it paid owe again, the supplier's balance
// and the cash account are as before it (the fixture's books check runs after the test, so a
// newer row of the account must have shifted too), and the deletion is logged.
TEST_F(OrdersAndVouchers, Delete_Fkd_undoesThePaymentAndRefusesWhatIsNoVoucher)
{
    // The operator name is a parameter of its own beside the client id; the call runs for the
    // default client unless another is given.
    const auto deleteVoucher = [this](const QString &id, const QString &clientId = defaultClient) {
        return call(u"Delete_Fkd"_s, {u"demo"_s, u""_s, id, u"admin"_s}, clientId);
    };
    const QString a = saved(u"Save_cgjh"_s, {{u"P2"_s, 4, 10}}, {u"G1"_s, 40, 10}); // we owe 30
    const QString b = saved(u"Save_cgjh"_s, {{u"P2"_s, 4, 5}}, {u"G1"_s, 20, 0});   // we owe 20
    // Packs the number of payment links and the paid and discounted sums of both receipts into one
    // text, so a single comparison shows whether the bills owe as before.
    const auto applications = [this, a, b] {
        return QString::number(scalar(u"SELECT COUNT(*) FROM GhsFk"_s).toInt()) + u" "_s +
               money(u"SELECT SUM(SF_je) FROM PJ_RK WHERE id IN (?, ?)"_s, {a, b}).toWire() + u" "_s +
               money(u"SELECT SUM(YH_je) FROM PJ_RK WHERE id IN (?, ?)"_s, {a, b}).toWire();
    };
    const Currency owed = supplierBalance();
    const QString unpaid = applications();
    ASSERT_EQ(owed, Currency::fromInteger(50));
    // -60 at this point: -50 from the fixture and 10 paid on the first receipt.
    const Currency cashBefore = cashBalance();

    // 28 paid and 2 off close the first bill, 10 go to the second.
    ASSERT_EQ(saveVoucher(u"Update_Ghszw"_s, 38, 2, false, {{a, 28, 2}, {b, 10}}, u"G1"_s).code(), 0);
    const QString voucher = u"FK202612150001"_s;
    // A newer money row of the same account, whose balance after it must shift back.
    saved(u"Save_cgjh"_s, {{u"P2"_s, 4, 1}}, {u"G1"_s, 4, 4});
    // 50 - 38 - 2 = 10. The newer receipt is paid at once and adds nothing to what we owe.
    ASSERT_EQ(supplierBalance(), Currency::fromInteger(10));

    const Reply done = deleteVoucher(voucher);
    ASSERT_EQ(done.status, 200) << done.error().toStdString();
    ASSERT_EQ(done.code(), 0) << done.text(0).toStdString();
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM PJ_RK WHERE id = ?"_s, {voucher}).toInt(), 0);
    EXPECT_EQ(applications(), unpaid);
    // Not zero: the 10 paid with the receipt itself are no part of the voucher and must stay.
    EXPECT_EQ(money(u"SELECT SF_je FROM PJ_RK WHERE id = ?"_s, {a}), Currency::fromInteger(10));
    EXPECT_EQ(money(u"SELECT YH_je FROM PJ_RK WHERE id = ?"_s, {a}), Currency());
    EXPECT_EQ(supplierBalance(), owed);
    // The 38 are back; only the 4 of the newer receipt are still gone.
    EXPECT_EQ(cashBalance(), cashBefore - Currency::fromInteger(4));
    // The log text begins with these words and the voucher's number, and the LIKE pattern allows
    // for whatever follows.
    EXPECT_EQ(
        scalar(u"SELECT COUNT(*) FROM UseLog WHERE Content LIKE ?"_s, {u"删除付款单"_s + voucher + u"%"_s}).toInt(), 1);
    EXPECT_EQ(deleteVoucher(voucher).code(), 1); // gone

    // A prepayment voucher: the supplier no longer holds it.
    ASSERT_EQ(saveVoucher(u"Update_Ghszw"_s, 70, 0, true, {}, u"G1"_s).code(), 0);
    // 50 - 70 = -20, so for the moment we are ahead with the supplier.
    ASSERT_EQ(supplierBalance(), Currency::fromInteger(-20));
    // The second voucher is 0002 although the first is gone: the number of a deleted voucher is
    // not given out again.
    ASSERT_EQ(deleteVoucher(u"FK202612150002"_s).code(), 0);
    EXPECT_EQ(supplierBalance(), owed);
    EXPECT_EQ(cashBalance(), cashBefore - Currency::fromInteger(4));

    // What is not a payment voucher of its own is refused, and nothing moves.
    const QString deposit = order(u"Save_cgdd"_s, {{u"P2"_s, 4, 10}}, {u"G1"_s, 15});
    execDirect(
        u"INSERT INTO PJ_RK (id, Dj_zt, sm, Provide_id, Provide_Name, Date_Time, YF_je, SF_je, YH_je, yfk_je, "
        "sf, yh) VALUES ('QC0001', 3, '期初建账', 'G1', '供货商一', '2026-01-01 00:00:00', 30, 0, 0, 0, 0, 0)"_s);
    // The opening row was written past the server, so the supplier's balance must be raised by the
    // same 30 by hand, or the books check after the test would find them apart.
    execDirect(u"UPDATE ProvideBasic SET Provide_Money = Provide_Money + 30 WHERE Provide_id = 'G1'"_s);
    struct Case
    {
        const char *name;
        QString id;
        QString message;
    };
    // A blank or 21-character number comes back here as status 200 with code 1, unlike in
    // Delete_cgdd, where a blank id gets status 400.
    const Case cases[] = {
        {"a receipt", a, u"非付款单不能删除，请选择付款单！"_s},
        {"an opening balance", u"QC0001"_s, u"期初建账的单据不能删除！"_s},
        {"an order's deposit", deposit, u"是订单的订金"_s},
        {"unknown", u"FK209912310001"_s, u"不存在"_s},
        {"blank", u"  "_s, u"付款单号不正确"_s},
        {"too long", QString(21, u'F'), u"付款单号不正确"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // applications() is added so that a change to the bills' payments counts as a change too.
        const QString before = booksSnapshot() + applications();
        const Reply r = deleteVoucher(c.id);
        ASSERT_EQ(r.status, 200) << r.error().toStdString();
        EXPECT_EQ(r.code(), 1);
        EXPECT_TRUE(r.text(0).contains(c.message)) << r.text(0).toStdString();
        EXPECT_EQ(booksSnapshot() + applications(), before);
    }

    // A clerk who may not pay suppliers may not take a payment back either.
    ASSERT_EQ(saveVoucher(u"Update_Ghszw"_s, 5, 0, false, {{b, 5}}, u"G1"_s).code(), 0);
    QString rights(30, u'1');
    // Index 6 is position 7 of the purchase rights, the one for paying suppliers.
    rights[6] = u'0';
    execDirect(u"INSERT INTO Users (id, U_Name, u_ht, U_Purchase) VALUES ('02', 'clerk', 1, ?)"_s, {rights});
    execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('clerk', ?)"_s, {passwordHash(u"pw"_s)});
    const QString clerk = u"tamrix-clerk0000000000000000000000000000"_s;
    logIn(clerk, u"clerk"_s, u"pw"_s);
    // The third payment voucher of this test; the two deleted ones keep their numbers.
    const Reply refused = call(u"Delete_Fkd"_s, {u"demo"_s, u""_s, u"FK202612150003"_s, u"clerk"_s}, clerk);
    EXPECT_EQ(refused.code(), 1);
    EXPECT_EQ(refused.text(0), u"您没有权限操作该功能！"_s);
    // The link to the paid bill is still there, so the refused call has not begun to undo the
    // payment.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM GhsFk WHERE Fk_ID = 'FK202612150003'"_s).toInt(), 1);
}

} // namespace

TEST_F(OrdersAndVouchers, Delete_xsdd_removesAnOpenOrderWithItsDepositAndRefusesASoldOne)
{
    // Stock, counterparties and accounts as before; numbers once handed out are not taken back.
    const auto books = [this] {
        // Parts 0 to 7 leave out part 8, which moves on with each number given out. The sheet
        // count is added to catch order lines left behind.
        return booksSnapshot().section(u' ', 0, 7) + u" "_s + scalar(u"SELECT COUNT(*) FROM TempSheet"_s).toString();
    };
    const QString before = books();
    // Two lines in two warehouses, so the delete has to remove more than one row.
    const QString open = order(u"Save_Xsdd"_s, {{u"P1"_s, 10, 2}, {u"P2"_s, 4, 1, 1, secondWarehouse}}, {u"K1"_s, 30});
    ASSERT_EQ(customerBalance(), Currency::fromInteger(-30));
    const Reply deleted = call(u"Delete_xsdd"_s, {u"demo"_s, u""_s, open});
    ASSERT_EQ(deleted.status, 200) << deleted.error().toStdString();
    ASSERT_EQ(deleted.code(), 0) << deleted.text(0).toStdString();
    // Every line, the deposit voucher and its effect on the customer and the cash account are gone.
    EXPECT_EQ(books(), before);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM PJ_CK WHERE id = ?"_s, {open}).toInt(), 0);
    EXPECT_EQ(customerBalance(), Currency());

    // An order without deposit goes as well; a sold order, an unknown number and a temporary sale
    // are refused without a change.
    const QString plain = order(u"Save_Xsdd"_s, {{u"P1"_s, 10, 1}}, {u"K1"_s, 0});
    // Here no deposit voucher exists to be taken back, and the delete must work without one.
    EXPECT_EQ(call(u"Delete_xsdd"_s, {u"demo"_s, u""_s, plain}).code(), 0);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM TempSheet WHERE id = ?"_s, {plain}).toInt(), 0);

    const QString sold = order(u"Save_Xsdd"_s, {{u"P1"_s, 10, 2}}, {u"K1"_s, 20});
    // The deposit of 20 pays the whole sale, so nothing is paid now.
    HeaderFields fromDeposit{u"K1"_s, 20, 0};
    fromDeposit.replaced = sold;
    fromDeposit.prepayment = 20;
    saved(u"Save_PfXs"_s, {{u"P1"_s, 10, 2}}, fromDeposit);
    ASSERT_EQ(saveTemporary({{u"P1"_s, 10, 1}}, {u"K1"_s}).code(), 0);
    // The filter on zt 4 keeps the rows of the orders out, which lie in the same table.
    const QString temporary = scalar(u"SELECT MAX(id) FROM TempSheet WHERE zt = 4"_s).toString();
    struct Case
    {
        const char *name;
        QString id;
        QString message;
    };
    // The temporary sale is an existing TempSheet row and is still answered with "does not exist",
    // as the method accepts sales orders only.
    const Case cases[] = {
        {"sold", sold, u"该订单已经销售，不能删除！"_s},
        {"unknown", u"XD209901010001"_s, u"销售订单[XD209901010001]不存在！"_s},
        {"temporary sale", temporary, u"不存在"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString kept = sheetsSnapshot();
        const Reply r = call(u"Delete_xsdd"_s, {u"demo"_s, u""_s, c.id});
        ASSERT_EQ(r.status, 200) << r.error().toStdString();
        EXPECT_EQ(r.code(), 1);
        EXPECT_TRUE(r.text(0).contains(c.message)) << r.text(0).toStdString();
        EXPECT_EQ(sheetsSnapshot(), kept);
    }
}

TEST_F(OrdersAndVouchers, Delete_xsdd_needsTheDeleteOrderRight)
{
    const QString number = order(u"Save_Xsdd"_s, {{u"P1"_s, 10, 2}}, {u"K1"_s, 30});
    QString sales(40, u'1');
    sales[25] = u'0'; // position 26
    // The purchase rights are all on, so the refusal must come from the one position switched off
    // in U_Sale.
    execDirect(u"INSERT INTO Users (id, U_Name, u_ht, U_Purchase, U_Sale) VALUES ('02', 'clerk', 1, ?, ?)"_s,
               {QString(30, u'1'), sales});
    execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('clerk', ?)"_s, {passwordHash(u"pw"_s)});
    const QString clerk = u"tamrix-clerk0000000000000000000000000000"_s;
    logIn(clerk, u"clerk"_s, u"pw"_s);
    const QString before = sheetsSnapshot();
    const Reply refused = call(u"Delete_xsdd"_s, {u"demo"_s, u""_s, number}, clerk);
    EXPECT_EQ(refused.code(), 1);
    EXPECT_EQ(refused.text(0), u"您没有权限操作该功能！"_s);
    EXPECT_EQ(sheetsSnapshot(), before);
}

// Delete_Skd is the receipt side of Delete_Fkd: the sales it paid owe again, the customer's balance
// and the cash account are as before it, a newer row of the account shifts back (the fixture's
// books check), and whatever is no receipt voucher of its own is refused without a change.
TEST_F(OrdersAndVouchers, Delete_Skd_undoesTheReceiptAndRefusesWhatIsNoVoucher)
{
    // Same shape as the lambda for Delete_Fkd: operator name as a parameter, client id for the
    // login.
    const auto deleteVoucher = [this](const QString &id, const QString &clientId = defaultClient) {
        return call(u"Delete_Skd"_s, {u"demo"_s, u""_s, id, u"admin"_s}, clientId);
    };
    const QString a = saved(u"Save_PfXs"_s, {{u"P1"_s, 10, 3}}, {u"K1"_s, 30, 0}); // owes 30
    const QString b = saved(u"Save_PfXs"_s, {{u"P1"_s, 10, 2}}, {u"K1"_s, 20, 5}); // owes 15
    // The counterpart over KHFk and PJ_CK; paid amounts stand in SS_je here instead of SF_je.
    const auto applications = [this, a, b] {
        return scalar(u"SELECT COUNT(*) FROM KHFk"_s).toString() + u" "_s +
               money(u"SELECT SUM(SS_je) FROM PJ_CK WHERE id IN (?, ?)"_s, {a, b}).toWire() + u" "_s +
               money(u"SELECT SUM(YH_je) FROM PJ_CK WHERE id IN (?, ?)"_s, {a, b}).toWire();
    };
    const QString unpaid = applications();
    const Currency owed = customerBalance();
    ASSERT_EQ(owed, Currency::fromInteger(45));
    // -45 at this point: -50 from the fixture and 5 taken in with the second sale.
    const Currency cashBefore = cashBalance();

    ASSERT_EQ(saveVoucher(u"Update_Khzw"_s, 38, 2, false, {{a, 28, 2}, {b, 10}}, u"K1"_s).code(), 0);
    const QString voucher = u"SK202612150001"_s;
    saved(u"Save_cgjh"_s, {{u"P2"_s, 4, 1}}, {u"G1"_s, 4, 4}); // a newer row of the cash account
    // 45 - 38 - 2 = 5; the supplier's receipt in between does not touch the customer.
    ASSERT_EQ(customerBalance(), Currency::fromInteger(5));

    const Reply done = deleteVoucher(voucher);
    ASSERT_EQ(done.status, 200) << done.error().toStdString();
    ASSERT_EQ(done.code(), 0) << done.text(0).toStdString();
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM PJ_CK WHERE id = ?"_s, {voucher}).toInt(), 0);
    EXPECT_EQ(applications(), unpaid);
    // Nothing was paid at this sale, so it goes back to zero. The 5 paid at the other sale have to
    // stay, which applications() covers.
    EXPECT_EQ(money(u"SELECT SS_je FROM PJ_CK WHERE id = ?"_s, {a}), Currency());
    EXPECT_EQ(money(u"SELECT YH_je FROM PJ_CK WHERE id = ?"_s, {a}), Currency());
    EXPECT_EQ(customerBalance(), owed);
    EXPECT_EQ(cashBalance(), cashBefore - Currency::fromInteger(4));
    EXPECT_EQ(
        scalar(u"SELECT COUNT(*) FROM UseLog WHERE Content LIKE ?"_s, {u"删除收款单"_s + voucher + u"%"_s}).toInt(), 1);

    // A prepayment: the customer no longer holds it.
    ASSERT_EQ(saveVoucher(u"Update_Khzw"_s, 70, 0, true, {}, u"K1"_s).code(), 0);
    // 45 - 70 = -25.
    ASSERT_EQ(customerBalance(), Currency::fromInteger(-25));
    ASSERT_EQ(deleteVoucher(u"SK202612150002"_s).code(), 0);
    EXPECT_EQ(customerBalance(), owed);
    EXPECT_EQ(cashBalance(), cashBefore - Currency::fromInteger(4));

    const QString deposit = order(u"Save_Xsdd"_s, {{u"P1"_s, 10, 1}}, {u"K1"_s, 15});
    execDirect(
        u"INSERT INTO PJ_CK (id, Dj_zt, sm, C_id, C_Name, KhHyZt, Date_Time, YS_je, SS_je, YH_je, yfk_je, "
        "ss, yh) VALUES ('QC0001', 3, '期初建账', 'K1', '客户一', 0, '2026-01-01 00:00:00', 30, 0, 0, 0, 0, 0)"_s);
    // Goes with the row inserted above: a debt of 30 in the bill needs 30 more in the customer's
    // balance for the books to agree.
    execDirect(u"UPDATE CustomerBasic SET C_Money = C_Money + 30 WHERE C_ID = 'K1'"_s);
    struct Case
    {
        const char *name;
        QString id;
        QString message;
    };
    // The deposit voucher stands in PJ_CK like a receipt, but it belongs to its order, so it can
    // be removed only together with that and not here.
    const Case cases[] = {
        {"a sale", a, u"非收款单不能删除，请选择收款单！"_s},
        {"an opening balance", u"QC0001"_s, u"期初建账的单据不能删除！"_s},
        {"an order's deposit", deposit, u"是订单的订金"_s},
        {"a supplier's voucher number", u"FK202612150001"_s, u"不存在"_s},
        {"blank", u" "_s, u"收款单号不正确"_s},
        {"too long", QString(21, u'S'), u"收款单号不正确"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = booksSnapshot() + applications();
        const Reply r = deleteVoucher(c.id);
        ASSERT_EQ(r.status, 200) << r.error().toStdString();
        EXPECT_EQ(r.code(), 1);
        EXPECT_TRUE(r.text(0).contains(c.message)) << r.text(0).toStdString();
        EXPECT_EQ(booksSnapshot() + applications(), before);
    }

    // The receipt right of the sales rights (position 7) is the one that takes a receipt back.
    ASSERT_EQ(saveVoucher(u"Update_Khzw"_s, 5, 0, false, {{b, 5}}, u"K1"_s).code(), 0);
    // The deleted vouchers took their links with them, so the one just saved is the only one left
    // and MAX finds it.
    const QString kept = scalar(u"SELECT MAX(Fk_ID) FROM KHFk"_s).toString();
    QString rights(40, u'1');
    rights[6] = u'0';
    execDirect(u"INSERT INTO Users (id, U_Name, u_ht, U_Sale) VALUES ('02', 'clerk', 1, ?)"_s, {rights});
    execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('clerk', ?)"_s, {passwordHash(u"pw"_s)});
    const QString clerk = u"tamrix-clerk0000000000000000000000000000"_s;
    logIn(clerk, u"clerk"_s, u"pw"_s);
    const Reply refused = call(u"Delete_Skd"_s, {u"demo"_s, u""_s, kept, u"clerk"_s}, clerk);
    EXPECT_EQ(refused.code(), 1);
    EXPECT_EQ(refused.text(0), u"您没有权限操作该功能！"_s);
    // The payment is still linked to its bill after the refusal.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM KHFk WHERE Fk_ID = ?"_s, {kept}).toInt(), 1);
}

// Delete_Temp_Dj removes an open temporary bill of either side and nothing else; posted bills and
// orders stay, and each side's bills need that side's delete right.
TEST_F(OrdersAndVouchers, Delete_Temp_Dj_removesAnOpenTemporaryBillAndRefusesPostedOnesAndOrders)
{
    const auto deleteSheet = [this](const QString &id, const QString &clientId = defaultClient) {
        return call(u"Delete_Temp_Dj"_s, {u"demo"_s, u""_s, id}, clientId);
    };
    const auto rowsOf = [this](const QString &id) {
        return scalar(u"SELECT COUNT(*) FROM TempSheet WHERE id = ?"_s, {id}).toInt();
    };
    // MAX compares the ids as text, so this is the newest sheet only as long as newer ids sort
    // behind older ones. Call it right after the save.
    const auto lastSheet = [this] { return scalar(u"SELECT MAX(id) FROM TempSheet"_s).toString(); };

    ASSERT_EQ(saveTemporary({{u"P1"_s, 10, 2}, {u"P2"_s, 4, 1}}, {u"K1"_s}).code(), 0);
    const QString sale = lastSheet();
    SheetFields receiptSheet{u"G1"_s};
    // The same call with the purchase kind makes a sheet of the supplier's side, which falls under
    // the purchase rights.
    receiptSheet.kind = int(bills::TempSheetKind::PurchaseReceipt);
    ASSERT_EQ(saveTemporary({{u"P1"_s, 5, 1}}, receiptSheet).code(), 0);
    const QString receipt = lastSheet();
    ASSERT_EQ(saveTemporary({{u"P1"_s, 10, 1}}, {u"K1"_s}).code(), 0);
    const QString posted = lastSheet();
    HeaderFields fromSheet{u"K1"_s, 10, 10};
    // Posting the sale from this sheet does not remove it; it stays in TempSheet as a posted one,
    // and that is the state the refusal needs.
    fromSheet.replaced = posted;
    const QString settledSale = saved(u"Save_PfXs"_s, {{u"P1"_s, 10, 1}}, fromSheet);
    const QString salesOrder = order(u"Save_Xsdd"_s, {{u"P1"_s, 10, 1}}, {u"K1"_s, 0});

    // A clerk with every right but the sales side's delete right (position 34).
    QString rights(40, u'1');
    rights[33] = u'0';
    // All purchase rights are on, so that the clerk differs from a full user in a single position
    // of the sales rights.
    execDirect(u"INSERT INTO Users (id, U_Name, u_ht, U_Sale, U_Purchase) VALUES ('02', 'clerk', 1, ?, ?)"_s,
               {rights, QString(40, u'1')});
    execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('clerk', ?)"_s, {passwordHash(u"pw"_s)});
    const QString clerk = u"tamrix-clerk0000000000000000000000000000"_s;
    logIn(clerk, u"clerk"_s, u"pw"_s);

    struct Case
    {
        const char *name;
        QString id;
        // Chooses who sends the call: the default client has the rights, the clerk lacks the one
        // for deleting sales sheets.
        QString clientId;
        QString message;
    };
    // The settled sale is looked up by the bill's own number, which is no sheet, hence "does not
    // exist"; the sheet it came from is the posted case.
    const Case cases[] = {
        {"posted", posted, defaultClient, u"已经过账，不能删除"_s},
        {"an order", salesOrder, defaultClient, u"是订单"_s},
        {"a settled sale", settledSale, defaultClient, u"不存在"_s},
        {"without the sales delete right", sale, clerk, u"您没有权限操作该功能！"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = sheetsSnapshot();
        const Reply r = deleteSheet(c.id, c.clientId);
        ASSERT_EQ(r.status, 200) << r.error().toStdString();
        EXPECT_EQ(r.code(), 1);
        EXPECT_TRUE(r.text(0).contains(c.message)) << r.text(0).toStdString();
        EXPECT_EQ(sheetsSnapshot(), before);
    }
    // An empty id is a malformed call, answered with 400 before it comes to a refusal.
    EXPECT_EQ(deleteSheet(u""_s).status, 400);

    // The clerk may still delete the purchase side's; the operator with every right the sale.
    const QString books = booksSnapshot();
    // Same clerk as in the refused case: the side of the sheet decides which rights are asked, so
    // the missing sales right does not matter here.
    const Reply purchaseSide = deleteSheet(receipt, clerk);
    ASSERT_EQ(purchaseSide.code(), 0) << purchaseSide.text(0).toStdString();
    EXPECT_EQ(rowsOf(receipt), 0);
    ASSERT_EQ(deleteSheet(sale).code(), 0);
    EXPECT_EQ(rowsOf(sale), 0);
    // The posted sheet and the order were refused above and must have outlived the two deletes as
    // well.
    EXPECT_EQ(rowsOf(posted), 1);
    EXPECT_EQ(rowsOf(salesOrder), 1);
    EXPECT_EQ(booksSnapshot(), books); // no stock or money moves
    // The sheet is gone by now, so a second delete is a refusal and not a silent success.
    EXPECT_EQ(deleteSheet(sale).code(), 1);
}
